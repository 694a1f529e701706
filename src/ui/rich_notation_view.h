// The rich notation view beside the board: the game's formatted text with
// its comments and variations, the seven navigation buttons and the memo
// with the comment of the half-move shown. The text, its ranges, the
// buttons' steps, the click mapping and the positions all come from the
// core (records/rich_view.h); this widget draws them and forwards clicks.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "records/rich_view.h"
#include "shell/interface_texts.h"

class QPlainTextEdit;
class QTextBrowser;
class QToolButton;

namespace velmora::ui {

class RichNotationView : public QWidget {
  Q_OBJECT

 public:
  explicit RichNotationView(const GameRecord& record, QWidget* parent = nullptr);
  // The buttons' hints in the current language.
  void Relabel(const InterfaceTexts& texts);
  ~RichNotationView() override;

  // render_rich_view and the start shown: the view as it opens.
  void Open();
  // The game changed (or may have): the text is rebuilt when it differs,
  // and then the view goes to the game's last half-move.
  void Refresh();
  // The notation variations are written in (for replaying them).
  void SetNotation(Notation notation) { notation_ = notation; }

  // A click at a document position, as the mouse gives it.
  void ClickAt(int position);
  void Press(RichButton button);

  const RichDocument& document() const { return document_; }
  const RichViewState& state() const { return state_; }
  const RichViewShown& shown() const { return shown_; }
  QTextBrowser* text_view() const { return text_; }
  QPlainTextEdit* memo() const { return memo_; }
  // Buttons 1..7 (note_rich_to_1..7).
  QToolButton* button(int number) const { return buttons_[static_cast<std::size_t>(number - 1)]; }

 signals:
  // The board is to show this position while the view is open.
  void positionShown(const BoardSquares& squares, int side_to_move);
  // The seventh button: back to the moves grid.
  void closeRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildButtons();
  void FillTextDocument();
  void ShowState();

  const GameRecord& record_;
  Notation notation_ = kDefaultNotation;
  // Scratch plies for replaying variations, made when first shown.
  std::unique_ptr<WorkerTables> replay_tables_;
  RichDocument document_;
  std::string rendered_text_;  // what the text view holds, to skip needless rebuilds
  RichViewState state_;
  RichViewShown shown_;

  QTextBrowser* text_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  std::array<QToolButton*, 7> buttons_{};
};

}  // namespace velmora::ui

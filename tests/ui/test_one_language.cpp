// One language at a time: in each of the five languages every menu item,
// tool tip, caption, button, tab, column title and window title of the
// main window and its windows is written in that language's script. Names
// and notation aside, a Russian window shows no Latin word and the others
// show no Cyrillic letter.
// The core's headers come before Qt's: Qt's `slots` keyword macro would
// clash with a member of the endgame caches.
#include "shell/program.h"

#include "ui/main_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include <set>

#include "control/end_windows.h"
#include "control/game_session.h"
#include "records/game_header.h"
#include "support/temporary_folder.h"
#include "ui/game_end_windows.h"
#include "ui/games_browser_models.h"
#include "ui/games_browser_window.h"
#include "ui/header_dialog.h"
#include "ui/qt_translations.h"
#include "ui/set_time_dialog.h"
#include "ui/ui_texts.h"
#include "ui/test_window_options.h"

namespace velmora::ui {
namespace {

// Latin words a Russian window may show: the program's and the formats'
// names, key names and unit letters.
const std::set<QString> kLatinNames = {"Velmora", "VELMORA", "PDN", "FEN", "TXT", "PNG", "BMP", "DamExchange",
                                       "Ctrl", "Shift", "Alt", "Esc", "Ins", "Del", "Space", "CPU", "K", "M",
                                       "Word", "RTF", "HTML", "vs", "Damexchange", "vgm", "pdn", "txt", "vpo", "doc", "app"};

struct ShownText {
  QString where;
  QString text;
};

void Collect(std::vector<ShownText>& out, const QString& where, const QString& text) {
  if (!text.trimmed().isEmpty()) out.push_back({where, text});
}

void CollectModelHeaders(std::vector<ShownText>& out, const QString& where, const QAbstractItemModel* model) {
  if (model == nullptr) return;
  for (int column = 0; column < model->columnCount(); ++column)
    Collect(out, where + " column", model->headerData(column, Qt::Horizontal).toString());
}

// Everything a window and its children show as text, hidden children too
// (a panel shown later speaks the same language).
void CollectWindow(std::vector<ShownText>& out, QWidget* window) {
  const QString name = window->objectName().isEmpty() ? window->metaObject()->className() : window->objectName();
  Collect(out, name + " title", window->windowTitle());
  for (QAction* action : window->findChildren<QAction*>()) {
    if (action->isSeparator()) continue;
    Collect(out, "item " + action->objectName(), action->text());
    Collect(out, "tool tip " + action->objectName(), action->toolTip());
  }
  for (QMenu* menu : window->findChildren<QMenu*>()) Collect(out, "menu " + menu->objectName(), menu->title());
  for (QLabel* label : window->findChildren<QLabel*>()) Collect(out, "label " + label->objectName(), label->text());
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    Collect(out, "button " + button->objectName(), button->text());
    Collect(out, "button tip " + button->objectName(), button->toolTip());
  }
  for (QGroupBox* box : window->findChildren<QGroupBox*>()) Collect(out, "group " + box->objectName(), box->title());
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i) Collect(out, "tab " + tabs->objectName(), tabs->tabText(i));
  for (QDockWidget* dock : window->findChildren<QDockWidget*>())
    Collect(out, "dock " + dock->objectName(), dock->windowTitle());
  for (QTableView* view : window->findChildren<QTableView*>())
    CollectModelHeaders(out, "grid " + view->objectName(), view->model());
  for (QWidget* child : window->findChildren<QWidget*>())
    if (child->isWindow() && child != window) Collect(out, "window " + child->objectName(), child->windowTitle());
}

// A word of the other script, or empty.
QString ForeignWord(const QString& text, Language language) {
  static const QRegularExpression latin_word(QStringLiteral("[A-Za-z]{2,}"));
  static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]+"));
  if (language != Language::Russian) {
    const QRegularExpressionMatch match = cyrillic.match(text);
    return match.hasMatch() ? match.captured() : QString();
  }
  QRegularExpressionMatchIterator words = latin_word.globalMatch(text);
  while (words.hasNext()) {
    const QString word = words.next().captured();
    if (!kLatinNames.contains(word)) return word;
  }
  return {};
}

TEST(OneLanguage, EveryWindowTextIsInTheChosenLanguage) {
  velmora::testing::TemporaryFolder home;
  MainWindowOptions options = TestWindowOptions(home.path());
  MainWindow window(options);
  window.StartUp();
  window.show();
  // The windows made at their first use.
  window.GamesBrowser();
  window.ShowBestLinesWindow();

  const std::pair<const char*, Language> languages[] = {{"English", Language::English},
                                                        {"Russian", Language::Russian},
                                                        {"French", Language::French},
                                                        {"litv", Language::Lithuanian},
                                                        {"port", Language::Portuguese}};
  for (const auto& [item, language] : languages) {
    SCOPED_TRACE(item);
    window.findChild<QAction*>(item)->trigger();
    window.GamesBrowser()->Relabel();
    QApplication::processEvents();
    std::vector<ShownText> texts;
    CollectWindow(texts, &window);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window && top->parent() == nullptr) CollectWindow(texts, top);
    // The small windows, made as they are when they open.
    GameSession& session = *window.session();
    SetTimeDialog set_time(session);
    HeaderDialog header(header_dialog_fields(session.record().header), session.texts);
    DrawWindow draw(draw_window_content(1, session.texts), nullptr, &session.texts);
    DrawWindow draw_told(draw_window_content(2, session.texts), nullptr, &session.texts);
    const WinWindowContent won = win_window_content(true, session.texts);
    WinWindow win(won.caption, won.text, nullptr, &session.texts);
    StatisticsDialog statistics(session.stats, session.texts);
    // Qt's own choosers, as the program opens them.
    QFileDialog open_file;
    open_file.setOption(QFileDialog::DontUseNativeDialog);
    LabelFileDialog(open_file, session.texts);
    QFileDialog save_file;
    save_file.setOption(QFileDialog::DontUseNativeDialog);
    save_file.setAcceptMode(QFileDialog::AcceptSave);
    LabelFileDialog(save_file, session.texts);
    QFontDialog font;
    font.setOption(QFontDialog::DontUseNativeDialog);
    NameStandardButtons(&font, &session.texts);
    QColorDialog colour;
    colour.setOption(QColorDialog::DontUseNativeDialog);
    NameStandardButtons(&colour, &session.texts);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&set_time, &header, &draw, &draw_told, &win, &statistics,
                                                           &open_file, &save_file, &font, &colour})
      CollectWindow(texts, dialog);
    std::string faults;
    for (const ShownText& shown : texts) {
      const QString word = ForeignWord(shown.text, language);
      if (!word.isEmpty()) faults += (shown.where + ": \"" + shown.text + "\" (" + word + ")\n").toStdString();
    }
    EXPECT_EQ(faults, "");
    // No two columns of the games list share a title.
    const QAbstractItemModel& list = window.GamesBrowser()->list_model();
    std::set<QString> titles;
    for (int column = 1; column < list.columnCount(); ++column) {
      const QString title = list.headerData(column, Qt::Horizontal).toString();
      EXPECT_TRUE(titles.insert(title).second) << title.toStdString();
    }
  }
}

}  // namespace
}  // namespace velmora::ui

// The forecast label and the search info line.
#include "ui/forecast_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/ui_texts.h"

namespace velmora::ui {

namespace {

constexpr int kMoveCaptionEntry = 60;           // "             Move:"
constexpr int kOnBoardEntry = 1695;             // "On board:"
constexpr int kPaceDifferenceEntry = 1700;      // "Pace difference:"
constexpr int kSearchScoreEntry = 1905;         // "Search score:"
constexpr int kScoreEntry = 1910;               // "Score:"
constexpr int kNodesEntry = 1915;               // "Nodes:"
constexpr int kTimeEntry = 1920;                // "Time:"
// Texts shorter than five characters stand this much to the right.
constexpr int kShortScoreIndent = 8;

void SetColours(QLabel* label, const QColor& text, const QColor& background) {
  // Starting from the label's own palette keeps the colours of its other roles.
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Window, background);
  label->setPalette(palette);
}

}  // namespace

ForecastPanel::ForecastPanel(const InterfaceTexts& texts, QWidget* parent) : QWidget(parent), texts_(texts) {
  forecast_ = PlainLabel(this);
  forecast_->setObjectName("predict");
  forecast_->setWordWrap(true);
  score_caption_ = PlainLabel(this);
  score_ = PlainLabel(this);
  score_->setObjectName("ocen_2");
  move_caption_ = PlainLabel(this);
  current_move_ = PlainLabel(this);
  material_caption_ = PlainLabel(this);
  material_ = PlainLabel(this);
  advancement_caption_ = PlainLabel(this);
  advancement_ = PlainLabel(this);
  panel_score_caption_ = PlainLabel(this);
  panel_score_ = PlainLabel(this);
  outcome_ = PlainLabel(this);
  outcome_->setAutoFillBackground(true);
  outcome_->hide();
  details_caption_ = PlainLabel(this);
  details_ = PlainLabel(this);
  // Captions show with their figures only.
  for (QLabel* caption : {score_caption_, panel_score_caption_, details_caption_}) caption->hide();

  // Every figure stands after its caption: caption, figure, caption, figure.
  auto* line = new QGridLayout;
  line->addWidget(score_caption_, 0, 0);
  line->addWidget(score_, 0, 1);
  line->addWidget(move_caption_, 0, 2, Qt::AlignRight);
  line->addWidget(current_move_, 0, 3);
  line->addWidget(material_caption_, 1, 0);
  line->addWidget(material_, 1, 1);
  line->addWidget(advancement_caption_, 1, 2, Qt::AlignRight);
  line->addWidget(advancement_, 1, 3);
  // A proven result names itself ("Win after:") where the caption stands.
  line->addWidget(panel_score_caption_, 2, 0);
  line->addWidget(outcome_, 2, 0);
  line->addWidget(panel_score_, 2, 1);
  // The search's figures take a line of their own: beside the score they
  // ran past the edge of a narrow panel.
  line->addWidget(details_caption_, 3, 0);
  line->addWidget(details_, 3, 1, 1, 3);
  line->setColumnStretch(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(forecast_);
  layout->addLayout(line);
  Relabel();
}

void ForecastPanel::ShowForecast(const DisplayState& display) {
  forecast_->setText(Utf8(display.forecast_label));
  // An empty text hides the label even when it is switched on, so no blank line is left in the
  // layout.
  forecast_->setVisible(display.forecast_label_shown && !display.forecast_label.empty());
}

void ForecastPanel::ShowScore(const ScoreLabel& score) {
  score_->setText(Utf8(score.text));
  score_->setIndent(score.shifted_right ? kShortScoreIndent : 0);
  score_caption_->setVisible(!score.text.empty());
}

void ForecastPanel::ShowCurrentMove(std::string_view move_text) { current_move_->setText(Utf8(move_text)); }

void ForecastPanel::ShowInfoPanel(const InfoPanel& panel) {
  material_->setText(Utf8(panel.material));
  advancement_->setText(Utf8(panel.advancement));
  panel_score_->setText(Utf8(panel.score));
  // A proven win reads in white, a loss in red; both on a dark ground so
  // that the white one stays legible.
  outcome_->setText(Utf8(panel.outcome_text));
  const bool proven = panel.outcome != PanelOutcome::None && !panel.outcome_text.empty() && !panel.score.empty();
  outcome_->setVisible(proven);
  panel_score_caption_->setVisible(!proven && !panel.score.empty());
  SetColours(outcome_, panel.outcome == PanelOutcome::Loss ? QColor(Qt::red) : QColor(Qt::white), QColor(40, 40, 40));
  QString details = Utf8(panel.nodes);
  if (!panel.elapsed.empty()) details += QStringLiteral("  ") + TextOf(texts_, kTimeEntry) + ' ' + Utf8(panel.elapsed);
  details_->setText(details);
  details_->setVisible(!details.isEmpty());
  details_caption_->setVisible(!details.isEmpty());
}

void ForecastPanel::Relabel() {
  move_caption_->setText(TextOf(texts_, kMoveCaptionEntry).trimmed());
  material_caption_->setText(TextOf(texts_, kOnBoardEntry));
  advancement_caption_->setText(TextOf(texts_, kPaceDifferenceEntry));
  score_caption_->setText(TextOf(texts_, kSearchScoreEntry));
  panel_score_caption_->setText(TextOf(texts_, kScoreEntry));
  details_caption_->setText(TextOf(texts_, kNodesEntry));
}

void ForecastDisplay::OnProgress(const ProgressReport& report) {
  if (next_ != nullptr) next_->OnProgress(report);
}

void ForecastDisplay::OnScore(const ScoreLabel& label) {
  // The panel comes first, so the label already holds the new text if next_ processes window
  // events during its call.
  panel_.ShowScore(label);
  if (next_ != nullptr) next_->OnScore(label);
}

void ForecastDisplay::OnBusy() {
  if (next_ != nullptr) next_->OnBusy();
}

void ForecastDisplay::OnCurrentMove(const std::string& move_text) {
  panel_.ShowCurrentMove(move_text);
  if (next_ != nullptr) next_->OnCurrentMove(move_text);
}

void ForecastDisplay::OnInfoPanel(const InfoPanel& panel) {
  panel_.ShowInfoPanel(panel);
  if (next_ != nullptr) next_->OnInfoPanel(panel);
}

void ForecastDisplay::OnIteration(const IterationReport& report) {
  if (next_ != nullptr) next_->OnIteration(report);
}

void ForecastDisplay::OnTableFill(std::uint64_t used, std::uint64_t capacity) {
  if (next_ != nullptr) next_->OnTableFill(used, capacity);
}

}  // namespace velmora::ui

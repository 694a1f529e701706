#include "control/game_score.h"

namespace velmora {

namespace {

// Texts shorter than this stand a little to the right (as during a search).
constexpr std::size_t kShortScoreText = 5;

}  // namespace

GameScore game_score(const GameSession& session) {
  GameScore score;
  if (!session.last_report) return score;
  score.known = true;
  score.value = session.last_report->value;
  score.root_side = session.last_report->forecast.root_side;
  score.moves_to_end = MovesToEnd(score.value);
  return score;
}

InfoPanel board_info_panel(const GameSession& session) {
  const GameScore score = game_score(session);
  InfoPanelInput input;
  input.position = session.board();
  input.panel_side = session.engine().settings().report.panel_side;
  input.ocen = score.value;
  input.language = session.texts.language();
  InfoPanel panel = BuildInfoPanel(input);
  if (!score.known) {
    // Nothing decided yet: no number that nobody computed.
    panel.score.clear();
    panel.outcome = PanelOutcome::None;
    panel.outcome_text.clear();
  }
  return panel;
}

InfoPanel viewed_position_panel(const GameSession& session, const BoardSquares& squares) {
  InfoPanelInput input;
  input.position = Position::FromSquares(squares);
  input.panel_side = session.engine().settings().report.panel_side;
  input.language = session.texts.language();
  InfoPanel panel = BuildInfoPanel(input);
  panel.score.clear();
  panel.outcome = PanelOutcome::None;
  panel.outcome_text.clear();
  return panel;
}

ScoreLabel board_score_label(const GameSession& session) {
  const GameScore score = game_score(session);
  if (!score.known) return {};
  ScoreLabel label;
  label.text = ScoreText(score.value, score.root_side);
  label.shifted_right = label.text.size() < kShortScoreText;
  return label;
}

}  // namespace velmora

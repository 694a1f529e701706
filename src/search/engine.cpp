// The engine context: construction, settings that rebuild state, and the
// statistics lines.
#include "search/engine.h"

#include <cstdio>

namespace velmora {

Engine::Engine(ProtocolSink& protocol, EngineOptions options)
    : protocol_(protocol), tables_(WorkerTables::Create()), state_(std::make_unique<SearchState>()) {
  // The byte budget becomes an entry count first; the outcome is kept so that callers can query it
  // through table_allocation().
  table_allocation_ = table_.Allocate(TranspositionTable::EntriesForBudget(options.table_bytes), protocol_,
                                      MemoryFigures{options.table_bytes, 0, 0});
}

void Engine::SetVariant(Variant variant) {
  evaluator_.Build(evaluator_.mode(), variant);
  // Stored scores were computed with the former variant's weights and would mislead the next
  // search.
  ClearTable();
}

void Engine::SetLevel(Level level) {
  level_ = level;
  table_.SetEnabled(level != Level::Easy);
}

// Only Original, Previous and Variational set a mode; Old and New rebuild with the current one.
// The mode reaches just the auxiliary tables, so Evaluate's stage weights stay the same.
void Engine::ChooseEvaluation(EvaluationChoice choice) {
  EvaluationMode mode = evaluator_.mode();
  bool clear_table = false;
  std::string line;
  switch (choice) {
    case EvaluationChoice::Original:
      mode = EvaluationMode::Original;
      line = " используется первоначальная (очень старая) позиционная оценка";
      break;
    case EvaluationChoice::Previous:
      mode = EvaluationMode::Standard;
      clear_table = true;
      line = " используется прежняя оценка";
      break;
    case EvaluationChoice::Old:
      line = " используется стандартная (прежняя) оценка";
      break;
    case EvaluationChoice::New:
      clear_table = true;
      line = " используется новая оценка t_calc=4";
      break;
    case EvaluationChoice::Variational:
      mode = EvaluationMode::Variational;
      line = " используется вариационная оценка";
      break;
  }
  evaluator_.Build(mode, variant());
  if (clear_table) ClearTable();
  protocol_.WriteLine(line);
  if (choice == EvaluationChoice::Variational) {
    // The men's weights in use, square by square, four characters each.
    std::string weights;
    for (int s = 1; s <= kSquareCount; ++s) {
      char field[16];
      // Stage 1 stands for all three, as men weigh the same in each: square 1 of the ordinary game
      // prints 200 - 4 as " 196".
      std::snprintf(field, sizeof field, "%4d", evaluator_.tables().StageWeight(1, kWhiteMan, s));
      weights += field;
    }
    protocol_.WriteLine(weights);
  }
}

void Engine::LoadPatterns(const std::filesystem::path& folder) {
  // The qualifier is needed because this member hides the free function. The file depends on
  // variant(), so set the variant before loading.
  evaluator_.SetPatterns(velmora::LoadPatterns(folder, variant(), protocol_));
  evaluator_.Build(evaluator_.mode(), variant());
}

// Level, settings, evaluation and the stop flag carry over into the new game.
void Engine::NewGame() {
  ClearTable();
  last_score = 0;
  last_best_index = 0;
  shown_from = 0;
  shown_to = 0;
  extensions = TimeExtensions{};
}

void Engine::ClearTable() {
  table_.Clear();
  state_->table_ply_limit = 0;
  // Restarted with the table, because its statistics line is given this count.
  total_nodes = 0;
}

void Engine::WriteStatistics() {
  // Needs no null check: SetEndgameDatabases swaps nullptr for the built-in default.
  protocol_.WriteLine(endgames_->StatisticsLine());
  protocol_.WriteLine(table_.StatisticsLine(total_nodes));
}

}  // namespace velmora

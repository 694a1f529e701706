// The main window's menu items that change with the game: check marks,
// radio groups and enabled states follow the session after every command.
// Each item carries the name the program's menus know it by as its
// object name (tests and the tool bar find it by that name).
#pragma once

#include <array>

class QAction;

namespace velmora::ui {

struct MainMenuActions {
  QAction* new_game = nullptr;
  QAction* setup = nullptr;
  QAction* offer_draw = nullptr;
  QAction* resign = nullptr;
  QAction* undo = nullptr;
  QAction* repeat = nullptr;
  QAction* stop = nullptr;
  // Player - Computer, Computer - Player, Player - Player, Computer - Computer.
  std::array<QAction*, 4> modes{};
  QAction* autocapture = nullptr;
  QAction* giveaway = nullptr;
  std::array<QAction*, 3> levels{};  // easy, medium, hard
  std::array<QAction*, 3> models{};  // analytic, usual, tournament
  std::array<QAction*, 5> languages{};
  QAction* sound = nullptr;
  QAction* selfteaching = nullptr;
  QAction* search_in_db = nullptr;
  QAction* adv_search_in_db = nullptr;
  QAction* endgames_db = nullptr;
  QAction* save_on_exit = nullptr;
  QAction* left_right = nullptr;
  QAction* ins_del = nullptr;
  QAction* hand_input = nullptr;
  QAction* chess_notation = nullptr;
  QAction* rotated = nullptr;
  QAction* change_images = nullptr;
  QAction* change_fons = nullptr;
  std::array<QAction*, 6> square_numbers{};  // no1..no6
  QAction* edge_labels = nullptr;            // no7
  QAction* tool_bar = nullptr;
  QAction* forecast = nullptr;
  QAction* details = nullptr;
  QAction* moves_history = nullptr;
  QAction* forecast_chart = nullptr;
  QAction* best_lines = nullptr;
  QAction* full_protocol = nullptr;
};

}  // namespace velmora::ui

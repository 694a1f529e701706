// The tool bar's icons, drawn by the program itself so that they look the
// same whatever icon theme the desktop has.
#pragma once

#include <QIcon>

namespace velmora::ui {

enum class ToolIcon { NewGame, Undo, Repeat, Stop, OfferDraw, Rotate, PlayerComputer, ComputerPlayer, PlayerPlayer,
                      ComputerComputer, Load, Save,
                      LoadPosition, SavePosition };

QIcon DrawToolIcon(ToolIcon icon);

}  // namespace velmora::ui

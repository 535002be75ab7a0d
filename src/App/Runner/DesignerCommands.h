// The runner's `designer` command: the player's level designer driven by a script, as a
// finger would drive it. Reached by `press OpenDesigner` from the menu. Listed in the command
// table (Commands.cpp).
//
//   designer size W H                  the board's size (4 to 24 cells a side)
//   designer tool wall|enemy|piece|erase
//   designer tap X Y                   a finger's tap on cell (X, Y); a cell off the board is
//                                      refused with the designer's message
//   designer drag X1 Y1 X2 Y2          a finger drawn from one cell to the other
//   designer undo | redo | clear
//   designer test                      plays the board in the Game scene
//   designer leave                     leaves the test by the game's MENU button
//   designer share                     proves the board (a frame a slice) and prints
//                                      "link=TEXT par=N", or "refused: REASON"
//   designer boards                    prints the saved boards, one a line: N, name, size
//   designer new | open N | delete N | rename N NAME...   the list of boards (N from 1)
//
// Taps and drags go through the input as touches at the cells' places on screen, so they take
// the scene's own path. A bad word or number is a usage error; an edit the designer refuses is
// an error line with its message, and the script goes on; so is any of these outside the
// designer (or, for leave, outside a test).
#pragma once

#include <string>
#include <vector>

#include "Engine/Json.h"

namespace App {

class ScriptRunner;

bool DesignerCommand(ScriptRunner& runner, const std::vector<std::string>& args);
extern const char* const DesignerUsage;

// Adds "designer" to the state line in the designer scene: size, tool, the board's rows (top
// first, '.' free, 'X' wall, 'E' enemy, 'P' the piece), the message, undo/redo, the grid's
// place on screen in pixels, the last SHARE's link or reason, the number of saved boards.
void DescribeDesigner(Engine::Json::Document& state);

} // namespace App

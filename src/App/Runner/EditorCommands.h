// The runner's `editor` command: the level editor's edits and its save, so that a level can be
// made and saved by a script, without a window. Listed in the command table (Commands.cpp).
//
//   editor wall X Y [ANGLE] [SX SY]   a wall centred at (X, Y), turned ANGLE degrees about z,
//                                     SX by SY cells (default 0 degrees, 1 by 1)
//   editor enemy X Y                  an enemy on cell (X, Y)
//   editor remove X Y                 the enemies on cell (X, Y) and the walls over it
//   editor move X Y TO_X TO_Y         the wall or enemy at (X, Y) to (TO_X, TO_Y)
//   editor snap X Y                   the wall at (X, Y): squared, whole size, edges on cell
//                                     borders
//   editor piece X Y                  the piece to (X, Y) (saved rounded to a cell)
//   editor camera X Y Z [FOV]         the camera rig to (X, Y, Z), the field of view in degrees
//   editor paint X Y [on|off]         paints (or clears) cell (X, Y)
//   editor drag DX DY                 a mouse drag by (DX, DY) pixels, which steers the piece
//                                     (test steering: the next edit or save puts the design back)
//   editor level N                    edits level file N (builds its board; the saved progress
//                                     stays as it is)
//   editor next | previous            the editor's arrow buttons
//   editor save                       the I key: the save, then "Saved!" once written
//
// Coordinates are world units (cell (x, y) at (x, y)). An edit the board cannot take (no wall
// or enemy there, no cell) is an error line and the script goes on; so is any edit outside the
// editor scene. Each edit then runs one frame.
#pragma once

#include <string>
#include <vector>

namespace App {

class ScriptRunner;

bool EditorCommand(ScriptRunner& runner, const std::vector<std::string>& args);
extern const char* const EditorUsage;

} // namespace App

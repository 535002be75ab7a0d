// The runner's `board` command: the solver and the endless run's board maker on their own,
// without playing, so that a script (and the browser's measurement page, which times the very
// same lines as bench/RunnerCommandBench does natively) can make and prove boards.
//
//   board prove TEXT        proves the board of a level link to the end (the game's budget);
//                           prints "proof verdict=... par=N swipes=LETTERS" or the reason
//   board endless SEED STEP makes board STEP of the endless run SEED (no earlier boards) and
//                           proves its fewest swipes, as the game does while the board before
//                           it is played; prints "endless seed=S step=N par=P shortest=0|1
//                           link=TEXT"
//
// A link that does not decode is an error line and the script goes on; bad numbers are usage
// errors. Listed in the command table (Commands.cpp).
#pragma once

#include <string>
#include <vector>

namespace App {

class ScriptRunner;

bool BoardCommand(ScriptRunner& runner, const std::vector<std::string>& args);
extern const char* const BoardUsage;

} // namespace App

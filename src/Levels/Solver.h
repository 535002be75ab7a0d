// Finds a sequence of swipes that wins a level on the board rules (BoardRules.h). A swipe whose
// capture would leave the choice between equally large regions to the game's random seeds is
// used only when every choice wins at once, and a swipe that ends against an enemy exploding
// during the slide is never used; so a solution wins whatever the seeds pick, and the piece
// always rests on a cell centre between swipes.
//
// The search is breadth first over (piece, painted cells), which gives the fewest swipes;
// when the states it may keep run out, it goes on best first (fewest unpainted cells, then
// fewest swipes), which still finds a solution on large boards, though not always the
// shortest. Deterministic: the same board always gives the same solution.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Levels/BoardRules.h"

namespace Levels {

struct SolveLimits {
    size_t breadthFirstStates = 150000; // states kept by the exact search before it gives up
    size_t bestFirstStates = 400000;    // states the fallback may visit in all
};

struct Solution {
    bool found = false;
    bool shortest = false; // found by the exact search: no shorter solution exists
    std::vector<Direction> swipes;
    size_t states = 0; // states visited in all
    std::string Letters() const;
};

Solution Solve(const Board& board, const SolveLimits& limits = {});

// Plays `swipes` from the start on the board rules; true when the last one wins and none before
// it met a tie or an unsafe end. Every state on the way goes to `states` (start first) when
// given.
bool Verify(const Board& board, const std::vector<Direction>& swipes, std::vector<State>* states = nullptr,
            std::string* why = nullptr);

} // namespace Levels

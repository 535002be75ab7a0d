/*
 * Solve hands the board to a ProofTask and runs it to the end in one call, while Verify replays a
 * given list of swipes one by one. Verify puts each swipe through detail::Judge, the rule shared
 * with the search, and carries the resulting state into the next swipe.
 */
#include "Levels/Solver.h"

#include <limits>

#include "Levels/ProofTask.h"
#include "Levels/SearchParts.h"

namespace Levels {

std::string Solution::Letters() const {
    std::string letters;
    for (Direction swipe : swipes) letters += SwipeLetter(swipe);
    return letters;
}

Solution Solve(const Board& board, const SolveLimits& limits) {
    // The tools want the exact answer however long it takes: no budget of seconds.
    ProofTask task(board, {std::numeric_limits<double>::infinity(), limits});
    task.Run();
    return task.Result();
}

bool Verify(const Board& board, const std::vector<Direction>& swipes, std::vector<State>* states, std::string* why) {
    State state = StartState(board);
    // Drops whatever the vector held, so entry i is the state before swipe i; after a failure the
    // states reached so far stay in it.
    if (states) states->assign(1, state);
    for (size_t i = 0; i < swipes.size(); ++i) {
        const std::string which = "swipe " + std::to_string(i + 1) + " (" + SwipeWord(swipes[i]) + ")";
        State next;
        const SwipeResult result = Play(board, state, swipes[i]);
        const detail::Step step = detail::Judge(result, next);
        if (step == detail::Step::Unusable) {
            if (why)
                *why = which + (!result.moved  ? " does not move the piece"
                                : result.Tie() ? " leaves the capture to the random seeds"
                                               : " ends against an enemy that explodes during the slide");
            return false;
        }
        if (step == detail::Step::Win) {
            // With three swipes, a win at i = 1 gives 2 != 3 and is refused.
            if (i + 1 != swipes.size()) {
                if (why) *why = which + " already wins";
                return false;
            }
            // Judge fills `next` only for Step::Next, so the winning state is taken from the first
            // outcome; in a tie the others win too.
            if (states) states->push_back(result.outcomes.front().after);
            return true;
        }
        state = next;
        if (states) states->push_back(state);
    }
    // An empty list of swipes also ends here.
    if (why) *why = "the board is not full after the last swipe";
    return false;
}

} // namespace Levels

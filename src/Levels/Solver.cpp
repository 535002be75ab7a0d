#include "Levels/Solver.h"

#include <algorithm>
#include <cstdint>
#include <queue>
#include <span>
#include <tuple>

namespace Levels {

std::string Solution::Letters() const {
    std::string letters;
    for (Direction swipe : swipes) letters += SwipeLetter(swipe);
    return letters;
}

namespace {

// Every state seen, packed: the painted words, then the piece. A flat arena with an open
// addressing table over it keeps a few hundred thousand states in a few megabytes.
class StateStore {
public:
    explicit StateStore(size_t words) : _words(words), _stride(words + 1) { _slots.assign(1 << 16, 0); }

    size_t Count() const { return _parent.size(); }
    std::span<const uint64_t> Painted(size_t index) const { return {&_arena[index * _stride], _words}; }
    int Piece(size_t index) const { return static_cast<int>(_arena[index * _stride + _words]); }
    State Get(size_t index) const {
        State state{Piece(index), Bits()};
        state.painted.Words().assign(_arena.begin() + static_cast<std::ptrdiff_t>(index * _stride),
                                     _arena.begin() + static_cast<std::ptrdiff_t>(index * _stride + _words));
        return state;
    }
    size_t Parent(size_t index) const { return _parent[index]; }
    Direction Move(size_t index) const { return _move[index]; }
    int Depth(size_t index) const { return _depth[index]; }

    // Adds the state unless it was seen; returns whether it was new.
    bool Add(const State& state, size_t parent, Direction move, int depth) {
        if ((Count() + 1) * 2 > _slots.size()) Grow();
        const uint64_t hash = Hash(state.painted.Words().data(), static_cast<uint64_t>(state.piece));
        size_t slot = hash & (_slots.size() - 1);
        while (_slots[slot] != 0) {
            if (Equal(_slots[slot] - 1, state)) return false;
            slot = (slot + 1) & (_slots.size() - 1);
        }
        _slots[slot] = static_cast<uint32_t>(Count() + 1);
        _arena.insert(_arena.end(), state.painted.Words().begin(), state.painted.Words().end());
        _arena.push_back(static_cast<uint64_t>(state.piece));
        _parent.push_back(parent);
        _move.push_back(move);
        _depth.push_back(depth);
        return true;
    }

private:
    uint64_t Hash(const uint64_t* words, uint64_t piece) const {
        uint64_t h = 0x9e3779b97f4a7c15ull ^ piece;
        for (size_t i = 0; i < _words; ++i) {
            h ^= words[i] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        return h ^ (h >> 29);
    }
    bool Equal(size_t index, const State& state) const {
        if (Piece(index) != state.piece) return false;
        return std::equal(state.painted.Words().begin(), state.painted.Words().end(), Painted(index).begin());
    }
    void Grow() {
        _slots.assign(_slots.size() * 2, 0);
        for (size_t index = 0; index < Count(); ++index) {
            size_t slot = Hash(&_arena[index * _stride], static_cast<uint64_t>(Piece(index))) & (_slots.size() - 1);
            while (_slots[slot] != 0) slot = (slot + 1) & (_slots.size() - 1);
            _slots[slot] = static_cast<uint32_t>(index + 1);
        }
    }

    size_t _words;
    size_t _stride;
    std::vector<uint64_t> _arena;
    std::vector<uint32_t> _slots; // index + 1 of a state, 0 for an empty slot
    std::vector<size_t> _parent;
    std::vector<Direction> _move;
    std::vector<int> _depth;
};

// What a swipe leads to for the search: a usable next state, a win, or nothing usable.
enum class Step { Unusable, Next, Win };

Step Judge(const SwipeResult& result, State& next) {
    if (!result.moved) return Step::Unusable;
    bool allWon = true;
    for (const Outcome& outcome : result.outcomes) allWon &= outcome.won && !outcome.unsafe;
    if (allWon) return Step::Win; // a tie is harmless when every way it falls wins
    if (result.Tie()) return Step::Unusable;
    const Outcome& outcome = result.outcomes.front();
    if (outcome.unsafe) return Step::Unusable;
    next = outcome.after;
    return Step::Next;
}

std::vector<Direction> PathTo(const StateStore& store, size_t index, Direction last) {
    std::vector<Direction> swipes{last};
    for (size_t at = index; at != 0; at = store.Parent(at)) swipes.push_back(store.Move(at));
    std::reverse(swipes.begin(), swipes.end());
    return swipes;
}

} // namespace

Solution Solve(const Board& board, const SolveLimits& limits) {
    Solution solution;
    const State start = StartState(board);
    StateStore store(start.painted.Words().size());
    store.Add(start, 0, Direction::None, 0);

    // Expands one state; true when a winning swipe was found.
    auto expand = [&](size_t index, auto&& onNew) {
        const State state = store.Get(index);
        for (Direction swipe : Swipes) {
            State next;
            switch (Judge(Play(board, state, swipe), next)) {
            case Step::Win:
                solution.found = true;
                solution.swipes = PathTo(store, index, swipe);
                return true;
            case Step::Next:
                if (next == state) break;
                if (store.Add(next, index, swipe, store.Depth(index) + 1)) onNew(store.Count() - 1);
                break;
            case Step::Unusable: break;
            }
        }
        return false;
    };

    // Breadth first: the arena is the queue.
    size_t head = 0;
    for (; head < store.Count() && store.Count() < limits.breadthFirstStates; ++head) {
        if (expand(head, [](size_t) {})) {
            solution.shortest = true;
            solution.states = store.Count();
            return solution;
        }
    }
    if (head >= store.Count()) { // every reachable state seen: no solution at all
        solution.states = store.Count();
        return solution;
    }

    // Best first from what is left unexpanded.
    using Entry = std::tuple<int, int, size_t>; // unpainted, swipes, index
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    auto push = [&](size_t index) {
        const State state = store.Get(index);
        const int left = board.cellCount - state.painted.Count() - AliveEnemies(board, state.painted);
        open.emplace(left, store.Depth(index), index);
    };
    for (size_t index = head; index < store.Count(); ++index) push(index);
    while (!open.empty() && store.Count() < limits.bestFirstStates) {
        const size_t index = std::get<2>(open.top());
        open.pop();
        if (expand(index, push)) break;
    }
    solution.states = store.Count();
    return solution;
}

bool Verify(const Board& board, const std::vector<Direction>& swipes, std::vector<State>* states, std::string* why) {
    State state = StartState(board);
    if (states) states->assign(1, state);
    for (size_t i = 0; i < swipes.size(); ++i) {
        const std::string which = "swipe " + std::to_string(i + 1) + " (" + SwipeWord(swipes[i]) + ")";
        State next;
        const SwipeResult result = Play(board, state, swipes[i]);
        const Step step = Judge(result, next);
        if (step == Step::Unusable) {
            if (why)
                *why = which + (!result.moved  ? " does not move the piece"
                                : result.Tie() ? " leaves the capture to the random seeds"
                                               : " ends against an enemy that explodes during the slide");
            return false;
        }
        if (step == Step::Win) {
            if (i + 1 != swipes.size()) {
                if (why) *why = which + " already wins";
                return false;
            }
            if (states) states->push_back(result.outcomes.front().after);
            return true;
        }
        state = next;
        if (states) states->push_back(state);
    }
    if (why) *why = "the board is not full after the last swipe";
    return false;
}

} // namespace Levels

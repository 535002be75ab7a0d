// What the solver's search (ProofTask) and the check of a solution (Verify) share: the store of
// every state seen, and what a swipe leads to for a solution that must win whatever the game's
// random seeds pick. Internal to src/Levels; the game and the tools use ProofTask and Solver.h.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "Levels/BoardRules.h"

namespace Levels::detail {

// Every state seen, packed: the painted words, then the piece. A flat arena with an open
// addressing table over it keeps a few hundred thousand states in a few megabytes. Each slot
// holds the state's hash beside its index, so a probe rarely touches the arena and growing
// the table never hashes a state again.
class StateStore {
public:
    explicit StateStore(size_t words) : _words(words), _stride(words + 1) { _slots.assign(1 << 12, 0); }

    size_t Count() const { return _parent.size(); }
    std::span<const uint64_t> Painted(size_t index) const { return {&_arena[index * _stride], _words}; }
    int Piece(size_t index) const { return static_cast<int>(_arena[index * _stride + _words]); }
    void Get(size_t index, State& state) const {
        state.piece = Piece(index);
        state.painted.Words().assign(_arena.begin() + static_cast<std::ptrdiff_t>(index * _stride),
                                     _arena.begin() + static_cast<std::ptrdiff_t>(index * _stride + _words));
    }
    size_t Parent(size_t index) const { return _parent[index]; }
    Direction Move(size_t index) const { return _move[index]; }
    int Depth(size_t index) const { return _depth[index]; }

    // Whether adding `states` more states may grow a table: the hash table is rebuilt or the
    // arena moved, a pause that grows with the search (milliseconds on a large one).
    bool WouldGrow(size_t states) const {
        return (Count() + states + 1) * 2 > _slots.size() || _arena.size() + states * _stride > _arena.capacity() ||
               _parent.size() + states > _parent.capacity();
    }

    // Adds the state unless it was seen; returns whether it was new.
    bool Add(const State& state, size_t parent, Direction move, int depth) {
        if ((Count() + 1) * 2 > _slots.size()) Grow();
        const uint64_t* words = state.painted.Words().data();
        const uint32_t hash = Hash(words, static_cast<uint64_t>(state.piece));
        const size_t mask = _slots.size() - 1;
        size_t slot = hash & mask;
        while (_slots[slot] != 0) {
            if (static_cast<uint32_t>(_slots[slot] >> 32) == hash && Equal((_slots[slot] & 0xffffffffu) - 1, state))
                return false;
            slot = (slot + 1) & mask;
        }
        _slots[slot] = (static_cast<uint64_t>(hash) << 32) | static_cast<uint64_t>(Count() + 1);
        _arena.insert(_arena.end(), words, words + _words);
        _arena.push_back(static_cast<uint64_t>(state.piece));
        _parent.push_back(static_cast<uint32_t>(parent));
        _move.push_back(move);
        _depth.push_back(depth);
        return true;
    }

private:
    uint32_t Hash(const uint64_t* words, uint64_t piece) const {
        uint64_t h = 0x9e3779b97f4a7c15ull ^ piece;
        for (size_t i = 0; i < _words; ++i) {
            h ^= words[i] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdull;
        }
        h ^= h >> 29;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    bool Equal(size_t index, const State& state) const {
        if (Piece(index) != state.piece) return false;
        return std::equal(state.painted.Words().begin(), state.painted.Words().end(), Painted(index).begin());
    }
    void Grow() {
        std::vector<uint64_t> old(_slots.size() * 2, 0);
        old.swap(_slots);
        const size_t mask = _slots.size() - 1;
        for (uint64_t entry : old) {
            if (entry == 0) continue;
            size_t slot = (entry >> 32) & mask;
            while (_slots[slot] != 0) slot = (slot + 1) & mask;
            _slots[slot] = entry;
        }
    }

    size_t _words;
    size_t _stride;
    std::vector<uint64_t> _arena;
    std::vector<uint64_t> _slots; // hash << 32 | index + 1 of a state; 0 for an empty slot
    std::vector<uint32_t> _parent;
    std::vector<Direction> _move;
    std::vector<int> _depth;
};

// What a swipe leads to for the search: a usable next state, a win, or nothing usable.
enum class Step { Unusable, Next, Win };

inline Step Judge(const SwipeResult& result, State& next) {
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

} // namespace Levels::detail

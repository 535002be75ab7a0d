// The rules of play on a plain board, for the level tools: where a swipe takes the piece, what
// its trail paints and what the capture takes, as the game plays a level (Board/PlayerActor,
// Board/PlayerController, Board/AreaCapture), but on bit sets instead of scene objects, so the
// solver can try millions of swipes. The checker replays every solution through the real game
// and compares the board after each swipe, so a difference between the two shows up at once.
//
// Positions are x * height + y, the game's own cell order. Walls, the border and enemies that
// have not exploded stop the piece; an enemy explodes when the cell under it is captured, so
// "alive" is simply "its cell is unpainted".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board/Direction.h"
#include "Board/LevelModel.h"

namespace Levels {

// The four swipes in the order the tools try and print them.
inline constexpr Direction Swipes[4] = {Direction::Top, Direction::Bottom, Direction::Left, Direction::Right};
// "up", "down", "left", "right": the runner's words for a swipe.
const char* SwipeWord(Direction direction);
// One letter per swipe for compact solutions: U, D, L, R.
char SwipeLetter(Direction direction);
// The swipes of such letters (Solution::Letters, the runner's `proof` and `board` lines); a
// letter that is none of the four reads as Direction::None.
std::vector<Direction> SwipesOfLetters(std::string_view letters);

// A set of board positions.
class Bits {
public:
    Bits() = default;
    explicit Bits(int size) : _words(static_cast<size_t>((size + 63) / 64), 0) {}
    bool Test(int i) const { return (_words[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1u; }
    void Set(int i) { _words[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63); }
    int Count() const;
    const std::vector<uint64_t>& Words() const { return _words; }
    std::vector<uint64_t>& Words() { return _words; }
    friend bool operator==(const Bits&, const Bits&) = default;

private:
    std::vector<uint64_t> _words;
};

// A level as play sees it once built: which positions have a cell, where enemies stand, where
// the piece starts.
struct Board {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> isCell;      // per position: a cell (no wall covers it)
    std::vector<uint8_t> touchesWall; // per cell: some neighbour is the board's edge or a wall
    std::vector<int> enemyAt;         // per position: index of the enemy standing there, or -1
    std::vector<int> enemyCells;      // per enemy: its position
    int start = 0;                    // the piece's start position
    int cellCount = 0;
    // Per column x (boards up to 64 cells tall): bit y set where (x, y) is a cell, and where
    // that cell touches a wall; the capture floods whole columns at once with them.
    std::vector<uint64_t> cellColumns, wallColumns;

    int Position(int x, int y) const { return x * height + y; }
    int X(int position) const { return position / height; }
    int Y(int position) const { return position % height; }
    int Size() const { return width * height; }

    // The board the game builds from a level, or nothing with the reason in `problem` when the
    // level breaks the board rules, which the board's own level reader applies too
    // (LevelFile::BoardProblem: a wall whose block does not match the cells it removes, an
    // enemy off the cells, two enemies on one cell, the piece on an enemy).
    static std::optional<Board> FromLevel(const LevelModel& level, std::string& problem);
};

// The state between swipes: where the piece rests and what is painted.
struct State {
    int piece = 0;
    Bits painted;
    friend bool operator==(const State&, const State&) = default;
};

State StartState(const Board& board);

// What one swipe may lead to. More than one outcome means the capture met equally large
// regions and the game's random seeds choose which one stays unpainted.
struct Outcome {
    State after;
    bool won = false;
    // The enemy that ends this slide explodes during it (a capture on the way, or the one its
    // own trail makes when the piece runs into it): nothing holds the piece any more, and the
    // game lets it run on past the cell it was aimed at and stop off a cell centre. The tools
    // never use such a swipe.
    bool unsafe = false;
};

struct SwipeResult {
    bool moved = false; // false: something stands right next to the piece that way
    std::vector<Outcome> outcomes;
    bool Tie() const { return outcomes.size() > 1; }
};

SwipeResult Play(const Board& board, const State& state, Direction direction);

// Enemies still on the board in `state` (their cells are unpainted).
int AliveEnemies(const Board& board, const Bits& painted);
// True when the painted share is 1: painted cells + enemies still standing = cells.
bool IsWon(const Board& board, const Bits& painted);

// The capture alone, for tests against the game's own: paints every unpainted region that
// touches neither the edge nor a wall, and of those that touch all but the largest. Returns one
// painted set per possible outcome (several on a tie).
std::vector<Bits> Capture(const Board& board, const Bits& painted);

// The board as text, top row first: '#' painted, '.' unpainted, 'X' no cell, 'E' an enemy
// still standing, 'P' the piece (the characters of the runner's `dump board`).
std::string Picture(const Board& board, const State& state);

} // namespace Levels

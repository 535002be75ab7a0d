// Level files on disk: reading "Levels/<id>" through the resource loader, checking that a
// level can be played, writing one back, and the wall footprint that decides which positions
// have no cell. A bad file is bad data, not a programmer's mistake: Read says what is wrong and
// LevelManager logs it and plays level 0 instead.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Board/LevelModel.h"

namespace LevelFile {

// Largest board side accepted from a file, in cells.
inline constexpr int MaxSide = 128;

struct ReadResult {
    std::optional<LevelModel> level; // set when the file was found, parsed and playable
    std::string error;               // what was wrong otherwise, e.g. "no file Levels/7"
    bool missing = false;            // there is no file of that id at all
};

// Loads, parses and checks the level with that id ("3" reads Levels/3.txt).
ReadResult Read(const std::string& levelId);
// Parses and checks level text.
ReadResult Parse(const std::string& text);
// Empty when the level can be played; otherwise what is wrong with it: a record that is not
// sound (sizes, numbers, camera), then BoardProblem.
std::string Check(const LevelModel& level);
// The rules of a board that plays as it is drawn, one cell a unit: every wall a block of whole
// cells whose edges lie on cell borders, squarely turned (so the block the piece meets is the
// cells the builder takes away); the piece's start and every enemy on the centre of a cell, no
// two enemies on one cell and none on the start. Empty when the board keeps them; otherwise
// the first one broken, naming the record. The reader, the level editor's save, the level tools
// (Levels::Board) and the link format all refuse a board by these rules.
std::string BoardProblem(const LevelModel& level);
// Compact JSON with the keys in declaration order, as the level editor writes it.
std::string Write(const LevelModel& level);
// A small open board, played when not even level 0 can be read.
LevelModel Fallback();

// Whether the wall covers cell (x, y): along each axis the cells whose centre lies in
// [lower edge + 0.4, upper edge + 0.4), computed in double precision. The wall's rotation and
// depth are not considered, so a wall rotated by 90 degrees covers what it would unrotated.
bool Covers(const WallModel& wall, int x, int y);
// Whether any wall of the level covers cell (x, y).
bool IsCovered(const LevelModel& level, int x, int y);
// IsCovered for every cell of the board at once, into covered[x * height + y] (the list is
// resized and reused): each wall visits only the cells near its own extent.
void CoveredCells(const LevelModel& level, std::vector<char>& covered);

} // namespace LevelFile

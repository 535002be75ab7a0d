// A level as a link: a compact, versioned, URL-safe text form of a board that a player can
// send. It holds what play needs of a board: its size, the walls (whole cells on cell
// borders), the enemies, the piece's start; the camera is not in it, the framing code places
// it on decoding as the generator does. The text uses only letters, digits, '-' and '_', so it
// survives in a web address ("…/#level=TEXT"), a chat message and a command line.
//
// Decoding trusts nothing: every rule of the level tool's check is applied (whole cells,
// everything on the board, no enemy on a wall or on another enemy, the piece on a free cell,
// sides within MinSide..MaxSide), the text is at most MaxTextBytes long, and a bad text is
// refused with one line saying what is wrong. It never throws and never allocates more than a
// board of the largest size needs.
//
// The text: one character for the version, the body, two characters of check.
//   version   the version number as one base64url digit (version 1 is 'B')
//   body      base64url (A-Z a-z 0-9 - _, six bits a character, first bit highest) of the bits
//               width, height        numbers (below)
//               piece                its cell x * height + y, in Bits(width * height) bits
//               1 bit                0: the walls as rectangles, 1: the walls as one bit a cell
//               rectangles           a number n, then n times x, y (Bits(width), Bits(height)),
//                                    width - 1, height - 1 (Bits(width), Bits(height))
//               or cells             width * height bits, cell x * height + y in turn, 1 a wall
//               enemies              a number n, then n cells as the piece's
//             with zero bits up to the end of the last character. A number is groups of six
//             bits, five of value (highest first) and a leading bit that says another group
//             follows, at most four groups.
//   check     CRC-12 of the version and body characters, as two base64url digits
// Bits(n) is the fewest bits that hold 0 .. n - 1 (0 for n <= 1).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Board/LevelModel.h"

namespace Levels::LevelLink {

inline constexpr int Version = 1;
// The smallest board side a link may carry, in cells: a board smaller than 3 x 3 has no room
// for a closed trail.
inline constexpr int MinSide = 3;
// The largest: the shipped boards reach 14 x 20; 24 leaves room for bigger made boards while the
// camera still frames every cell legibly on a phone, and keeps the longest possible link (a
// 24 x 24 board full of enemies) under MaxTextBytes.
inline constexpr int MaxSide = 24;
inline constexpr size_t MaxTextBytes = 4096;

struct Decoded {
    std::optional<LevelModel> level; // set when the text is a sound board
    std::string error;               // otherwise what is wrong, one line ("the link is cut short")
};

// The link text of a level, or nothing (with the reason in `error`) when the level cannot
// travel as a link: a wall off cell borders or not a whole number of cells, something off the
// board, a side outside MinSide..MaxSide.
std::optional<std::string> Encode(const LevelModel& level, std::string* error = nullptr);
// The board of a link text, with its camera record placed by the framing code, its walls as
// few blocks as the cells allow, unturned, and its enemies in the link's order.
Decoded Decode(std::string_view text);
// Empty when the level is a sound board a link can carry; otherwise what is wrong with it.
std::string Problem(const LevelModel& level);

// The text layer beneath Encode and Decode: what a text holds, as numbers, before any board
// rule is applied. Write packs any contents, even a board no decoder accepts (the tests and
// the fuzz target make bad links with it); Read unpacks a text whose form is sound (alphabet,
// version, length, sides within MinSide..MaxSide, counts the board can hold, check, no stray
// bits) and refuses any other, so that for every text Read accepts, Write of what it read gives
// the same text back. The board rules (on the board, not on a wall, not stacked) are Decode's.
struct Cell {
    int x = 0, y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};
struct Rect {
    int x = 0, y = 0, width = 1, height = 1; // lower left cell and size, in cells
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct Contents {
    int width = 0, height = 0;
    Cell piece;
    bool wallsAsCells = false;      // the walls as one bit a cell rather than as rectangles
    std::vector<Rect> walls;        // when !wallsAsCells
    std::vector<uint8_t> wallCells; // when wallsAsCells: 1 for a wall, cell x * height + y
    std::vector<Cell> enemies;
    friend bool operator==(const Contents&, const Contents&) = default;
};
struct ReadResult {
    std::optional<Contents> contents;
    std::string error;
};
// Numbers (sides, counts) are written up to 2^20 - 1, larger ones cut to that; a cell is
// written as its number x * height + y in the bits the board's cells take, so a cell off the
// board reads back as one past the board's last cell only while that number fits in them.
std::string Write(const Contents& contents);
ReadResult Read(std::string_view text);
// The board of link contents under every rule Decode applies (Decode is Read, then Open): its
// walls as few unturned blocks on cell borders, its enemies, the piece, the camera placed by
// the framing code. The designer makes its boards' levels through it, so that a designed board
// and its link are one board.
Decoded Open(const Contents& contents);

} // namespace Levels::LevelLink

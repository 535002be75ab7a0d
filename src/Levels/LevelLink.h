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
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Board/LevelModel.h"

namespace Levels::LevelLink {

inline constexpr int Version = 1;
inline constexpr int MinSide = 3;        // the smallest board side a link may carry, in cells
inline constexpr int MaxSide = 24;       // the largest
inline constexpr size_t MaxTextBytes = 4096;

struct Decoded {
    std::optional<LevelModel> level; // set when the text is a sound board
    std::string error;               // otherwise what is wrong, one line ("the link is cut short")
};

// The link text of a level, or nothing (with the reason in `error`) when the level cannot
// travel as a link: a wall off cell borders or not a whole number of cells, something off the
// board, a side outside MinSide..MaxSide.
std::optional<std::string> Encode(const LevelModel& level, std::string* error = nullptr);
// The board of a link text, with its camera record placed by the framing code.
Decoded Decode(std::string_view text);
// Empty when the level is a sound board a link can carry; otherwise what is wrong with it.
std::string Problem(const LevelModel& level);

} // namespace Levels::LevelLink

// The designers' contact sheet: one PNG with a small drawing of every level found in
// <resources>/Levels, read through the game's reader, in id order, ten to a row, each with its
// id written under it. Cells are light squares, walls dark, enemies red dots, the piece's start
// a blue dot; every board is drawn at the same scale, so sizes compare at a glance.
#pragma once

#include <filesystem>
#include <string>

namespace Levels {

// Returns how many levels were drawn, or -1 when the picture could not be written (`error`
// says why). Levels that cannot be read are drawn as a crossed tile and listed in `error`.
// `from` and `to` limit the sheet to those ids (-1: up to the last level found).
int WriteContactSheet(const std::filesystem::path& resources, const std::filesystem::path& out, std::string& error,
                      int from = 0, int to = -1);

} // namespace Levels

// Sections:
//   [Bits]      the base64url digits, the bit writer and reader, the numbers, the check
//   [Text]      Write and Read: contents to text and back, with every refusal of a bad form
//   [Walls]     wall cells as few rectangles, and the rectangles as the level's wall records
//   [Board]     Problem, Encode and Decode: the board rules on both sides of the text
#include "Levels/LevelLink.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Board/LevelFile.h"
#include "Levels/BoardRules.h"
#include "Levels/Framing.h"

namespace Levels::LevelLink {

// [Bits] -----------------------------------------------------------------------------------------

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int NumberGroups = 4;                    // a number is at most four groups of six bits
constexpr uint64_t LargestNumber = (1u << 20) - 1; // five bits of value a group
constexpr int CheckCharacters = 2;                 // the CRC-12, two digits

// The value of a base64url digit, or -1.
int Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// The fewest bits that hold 0 .. n - 1.
int BitsFor(uint64_t n) {
    int bits = 0;
    while (bits < 63 && (uint64_t{1} << bits) < n) ++bits;
    return bits;
}

// CRC-12 (polynomial x^12 + x^11 + x^3 + x^2 + x + 1): it catches every burst of up to twelve
// wrong bits, so every single mistyped character and most swapped pairs.
unsigned Check(std::string_view text) {
    unsigned crc = 0;
    for (char c : text)
        for (int bit = 7; bit >= 0; --bit) {
            const unsigned in = (static_cast<unsigned char>(c) >> bit) & 1u;
            const unsigned top = (crc >> 11) & 1u;
            crc = (crc << 1) & 0xfffu;
            if (top ^ in) crc ^= 0x80fu;
        }
    return crc;
}

class BitWriter {
public:
    void Put(uint64_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) _bits.push_back(static_cast<uint8_t>((value >> i) & 1u));
    }
    void Number(uint64_t value) {
        value = std::min(value, LargestNumber);
        int groups = 1;
        while (groups < NumberGroups && (value >> (5 * groups)) != 0) ++groups;
        for (int g = groups - 1; g >= 0; --g) {
            Put(g > 0 ? 1 : 0, 1);
            Put((value >> (5 * g)) & 31u, 5);
        }
    }
    // The bits as digits, zero bits filling the last one.
    std::string Digits() const {
        std::string text;
        for (size_t i = 0; i < _bits.size(); i += 6) {
            int value = 0;
            for (size_t j = i; j < i + 6; ++j) value = value * 2 + (j < _bits.size() ? _bits[j] : 0);
            text += Alphabet[value];
        }
        return text;
    }

private:
    std::vector<uint8_t> _bits;
};

// Reads bits from digits already known to be base64url. A read past the end fails and every
// read after it fails too, so a parse can check once at the end of a step.
class BitReader {
public:
    explicit BitReader(std::string_view digits) : _digits(digits) {}
    size_t Left() const { return _digits.size() * 6 - _at; }
    size_t Used() const { return _at; }
    bool Failed() const { return _short || _tooLarge; }
    bool Short() const { return _short; }
    bool TooLarge() const { return _tooLarge; }
    uint64_t Get(int bits) {
        uint64_t value = 0;
        if (Failed()) return 0;
        if (static_cast<size_t>(bits) > Left()) {
            _short = true;
            return 0;
        }
        for (int i = 0; i < bits; ++i, ++_at)
            value = value * 2 + ((static_cast<unsigned>(Digit(_digits[_at / 6])) >> (5 - _at % 6)) & 1u);
        return value;
    }
    uint64_t Number() {
        uint64_t value = 0;
        for (int g = 0; g < NumberGroups; ++g) {
            const bool more = Get(1) != 0;
            value = value * 32 + Get(5);
            if (!more) return value;
        }
        if (!Failed()) _tooLarge = true; // a fifth group would follow
        return 0;
    }

private:
    std::string_view _digits;
    size_t _at = 0;
    bool _short = false, _tooLarge = false;
};

std::string CellText(const Cell& cell) { return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")"; }

// How a character that no link holds is named in a message.
std::string CharacterText(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7f) return std::string("'") + c + "'";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, byte == ' ' ? "a space" : "byte 0x%02x", byte);
    return buffer;
}

} // namespace

// [Text] -----------------------------------------------------------------------------------------

std::string Write(const Contents& contents) {
    const auto width = static_cast<uint64_t>(std::max(contents.width, 0));
    const auto height = static_cast<uint64_t>(std::max(contents.height, 0));
    const int cellBits = BitsFor(width * height), xBits = BitsFor(width), yBits = BitsFor(height);
    auto cellNumber = [&](const Cell& cell) {
        return static_cast<uint64_t>(std::max(cell.x, 0)) * height + static_cast<uint64_t>(std::max(cell.y, 0));
    };
    auto clamped = [](int value) { return static_cast<uint64_t>(std::max(value, 0)); };
    BitWriter body;
    body.Number(width);
    body.Number(height);
    body.Put(cellNumber(contents.piece), cellBits);
    body.Put(contents.wallsAsCells ? 1 : 0, 1);
    if (contents.wallsAsCells) {
        for (uint64_t i = 0; i < width * height; ++i)
            body.Put(i < contents.wallCells.size() && contents.wallCells[i] ? 1 : 0, 1);
    } else {
        body.Number(contents.walls.size());
        for (const Rect& rect : contents.walls) {
            body.Put(clamped(rect.x), xBits);
            body.Put(clamped(rect.y), yBits);
            body.Put(clamped(rect.width - 1), xBits);
            body.Put(clamped(rect.height - 1), yBits);
        }
    }
    body.Number(contents.enemies.size());
    for (const Cell& enemy : contents.enemies) body.Put(cellNumber(enemy), cellBits);
    std::string text = std::string(1, Alphabet[Version]) + body.Digits();
    const unsigned check = Check(text);
    text += Alphabet[check >> 6];
    text += Alphabet[check & 63u];
    return text;
}

ReadResult Read(std::string_view text) {
    auto refuse = [](std::string error) { return ReadResult{std::nullopt, std::move(error)}; };
    if (text.empty()) return refuse("the link is empty");
    if (text.size() > MaxTextBytes)
        return refuse("the link is too long: " + std::to_string(text.size()) + " characters, at most " +
                      std::to_string(MaxTextBytes));
    for (size_t i = 0; i < text.size(); ++i)
        if (Digit(text[i]) < 0)
            return refuse("the link holds " + CharacterText(text[i]) + " at character " + std::to_string(i + 1) +
                          "; a link has only letters, digits, '-' and '_'");
    const int version = Digit(text[0]);
    if (version > Version)
        return refuse("this link is from a newer version of the game (version " + std::to_string(version) + ")");
    if (version < 1) return refuse("this is not a level link (it starts with '" + std::string(1, text[0]) + "')");
    if (text.size() < 1 + CheckCharacters + 1) return refuse("the link is cut short");

    const std::string_view digits = text.substr(1, text.size() - 1 - CheckCharacters);
    BitReader bits(digits);
    auto failed = [&]() -> std::optional<ReadResult> {
        if (bits.TooLarge()) return refuse("the link is damaged: a number in it runs on too long");
        if (bits.Short()) return refuse("the link is cut short");
        return std::nullopt;
    };
    Contents contents;
    const uint64_t width = bits.Number(), height = bits.Number();
    if (auto error = failed()) return *error;
    for (const uint64_t side : {width, height}) {
        if (side > static_cast<uint64_t>(MaxSide))
            return refuse("the board's side " + std::to_string(side) + " is over the largest, " +
                          std::to_string(MaxSide));
        if (side < static_cast<uint64_t>(MinSide))
            return refuse("the board's side " + std::to_string(side) + " is under the smallest, " +
                          std::to_string(MinSide));
    }
    // From here every number is small: the sides are at most MaxSide.
    contents.width = static_cast<int>(width);
    contents.height = static_cast<int>(height);
    const int cells = contents.width * contents.height;
    const int cellBits = BitsFor(static_cast<uint64_t>(cells)), xBits = BitsFor(width), yBits = BitsFor(height);
    // A cell number past the board reads as a cell off it, which the board rules refuse.
    auto cellOf = [&](uint64_t number) {
        return Cell{static_cast<int>(number / height), static_cast<int>(number % height)};
    };
    contents.piece = cellOf(bits.Get(cellBits));
    contents.wallsAsCells = bits.Get(1) != 0;
    if (auto error = failed()) return *error;
    if (contents.wallsAsCells) {
        if (bits.Left() < static_cast<size_t>(cells)) return refuse("the link is cut short");
        contents.wallCells.resize(static_cast<size_t>(cells));
        for (uint8_t& cell : contents.wallCells) cell = static_cast<uint8_t>(bits.Get(1));
    } else {
        const uint64_t count = bits.Number();
        if (auto error = failed()) return *error;
        const size_t rectBits = static_cast<size_t>(2 * (xBits + yBits));
        if (count > static_cast<uint64_t>(cells))
            return refuse("the link holds " + std::to_string(count) + " walls, more than the board has cells");
        if (count * rectBits > bits.Left()) return refuse("the link is cut short");
        for (uint64_t i = 0; i < count; ++i) {
            Rect rect;
            rect.x = static_cast<int>(bits.Get(xBits));
            rect.y = static_cast<int>(bits.Get(yBits));
            rect.width = static_cast<int>(bits.Get(xBits)) + 1;
            rect.height = static_cast<int>(bits.Get(yBits)) + 1;
            contents.walls.push_back(rect);
        }
    }
    const uint64_t enemies = bits.Number();
    if (auto error = failed()) return *error;
    if (enemies > static_cast<uint64_t>(cells))
        return refuse("the link holds " + std::to_string(enemies) + " enemies, more than the board has cells");
    if (enemies * static_cast<size_t>(cellBits) > bits.Left()) return refuse("the link is cut short");
    for (uint64_t i = 0; i < enemies; ++i) contents.enemies.push_back(cellOf(bits.Get(cellBits)));

    // The body ends in its last digit: nothing after it but the check, no stray bits in it.
    const size_t used = (bits.Used() + 5) / 6, expected = 1 + used + CheckCharacters;
    if (text.size() > expected)
        return refuse("the link goes on past its end (" + std::to_string(text.size() - expected) +
                      " characters too many)");
    if (bits.Get(static_cast<int>(used * 6 - bits.Used())) != 0) return refuse("the link has stray bits at its end");
    const unsigned check = static_cast<unsigned>(Digit(text[text.size() - 2]) * 64 + Digit(text.back()));
    if (check != Check(text.substr(0, text.size() - CheckCharacters)))
        return refuse("the link is damaged: its check does not match (a character is wrong or missing)");
    return {std::move(contents), {}};
}

// [Walls] ----------------------------------------------------------------------------------------

namespace {

// The wall cells (x * height + y) as few rectangles: each run of wall cells along x, grown
// upward while the rows above repeat it; along y first as well, and the shorter list is kept.
std::vector<Rect> RectsOf(const std::vector<uint8_t>& walls, int width, int height) {
    auto cover = [&](bool rowsFirst) {
        std::vector<uint8_t> used(walls.size(), 0);
        auto free = [&](int x, int y) {
            const size_t at = static_cast<size_t>(x * height + y);
            return walls[at] && !used[at];
        };
        std::vector<Rect> rects;
        const int outer = rowsFirst ? height : width, inner = rowsFirst ? width : height;
        for (int o = 0; o < outer; ++o)
            for (int i = 0; i < inner; ++i) {
                const int x = rowsFirst ? i : o, y = rowsFirst ? o : i;
                if (!free(x, y)) continue;
                int w = 1, h = 1;
                if (rowsFirst) {
                    while (x + w < width && free(x + w, y)) ++w;
                    for (bool grows = true; grows && y + h < height; h += grows)
                        for (int k = x; k < x + w && grows; ++k) grows = free(k, y + h);
                } else {
                    while (y + h < height && free(x, y + h)) ++h;
                    for (bool grows = true; grows && x + w < width; w += grows)
                        for (int k = y; k < y + h && grows; ++k) grows = free(x + w, k);
                }
                for (int a = x; a < x + w; ++a)
                    for (int b = y; b < y + h; ++b) used[static_cast<size_t>(a * height + b)] = 1;
                rects.push_back({x, y, w, h});
            }
        return rects;
    };
    std::vector<Rect> rows = cover(true), columns = cover(false);
    return columns.size() < rows.size() ? columns : rows;
}

// A wall record that covers exactly the rectangle's cells, unturned, as the generator writes it.
WallModel WallOf(const Rect& rect) {
    WallModel wall;
    wall.Position = {static_cast<float>(rect.x) + static_cast<float>(rect.width - 1) * 0.5f,
                     static_cast<float>(rect.y) + static_cast<float>(rect.height - 1) * 0.5f, 0.0f};
    wall.Scale = {static_cast<float>(rect.width), static_cast<float>(rect.height), 1.0f};
    return wall;
}

std::string SideProblem(int side) {
    if (side > MaxSide)
        return "the board's side " + std::to_string(side) + " is over the largest a link can carry, " +
               std::to_string(MaxSide);
    if (side < MinSide)
        return "the board's side " + std::to_string(side) + " is under the smallest a link can carry, " +
               std::to_string(MinSide);
    return {};
}

} // namespace

// [Board] ----------------------------------------------------------------------------------------

std::string Problem(const LevelModel& level) {
    for (const int side : {level.Dimensions.x, level.Dimensions.y})
        if (std::string problem = SideProblem(side); !problem.empty()) return problem;
    if (std::string problem = LevelFile::Check(level); !problem.empty()) return problem;
    std::string problem;
    if (!Board::FromLevel(level, problem)) return problem;
    // A block standing partly off the board would not travel: the link carries the board's
    // cells only. FromLevel has made sure each wall sits on cell borders.
    const double right = level.Dimensions.x - 0.5, top = level.Dimensions.y - 0.5;
    for (size_t i = 0; i < level.WallModels.size(); ++i) {
        const WallModel& wall = level.WallModels[i];
        const double sx = wall.Scale.x / 2.0, sy = wall.Scale.y / 2.0, px = wall.Position.x, py = wall.Position.y;
        if (px - sx < -0.5 - 1e-3 || py - sy < -0.5 - 1e-3 || px + sx > right + 1e-3 || py + sy > top + 1e-3) {
            char at[64];
            std::snprintf(at, sizeof at, "(%g, %g)", px, py);
            return "WallModels[" + std::to_string(i) + "] at " + at + " reaches off the board";
        }
    }
    return {};
}

std::optional<std::string> Encode(const LevelModel& level, std::string* error) {
    if (std::string problem = Problem(level); !problem.empty()) {
        if (error) *error = "this level cannot be a link: " + problem;
        return std::nullopt;
    }
    std::string ignored;
    const Board board = *Board::FromLevel(level, ignored);
    Contents contents;
    contents.width = board.width;
    contents.height = board.height;
    contents.piece = {board.X(board.start), board.Y(board.start)};
    for (const int position : board.enemyCells) contents.enemies.push_back({board.X(position), board.Y(position)});
    std::vector<uint8_t> walls(board.isCell.size());
    for (size_t i = 0; i < walls.size(); ++i) walls[i] = board.isCell[i] ? 0 : 1;
    // Whichever form of the walls is shorter: rectangles for a few blocks, a bit a cell for many
    // scattered ones.
    contents.walls = RectsOf(walls, board.width, board.height);
    std::string text = Write(contents);
    Contents asCells = contents;
    asCells.walls.clear();
    asCells.wallsAsCells = true;
    asCells.wallCells = std::move(walls);
    if (std::string other = Write(asCells); other.size() < text.size()) text = std::move(other);
    return text;
}

Decoded Decode(std::string_view text) {
    ReadResult read = Read(text);
    if (!read.contents) return {std::nullopt, std::move(read.error)};
    return Open(*read.contents);
}

Decoded Open(const Contents& contents) {
    const int width = contents.width, height = contents.height;
    auto refuse = [](std::string error) { return Decoded{std::nullopt, std::move(error)}; };
    const std::string board = " the " + std::to_string(width) + " x " + std::to_string(height) + " board";
    auto on = [&](const Cell& cell) { return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height; };
    auto at = [&](const Cell& cell) { return static_cast<size_t>(cell.x * height + cell.y); };

    std::vector<uint8_t> walls(static_cast<size_t>(width * height), 0);
    if (contents.wallsAsCells) walls = contents.wallCells;
    for (const Rect& rect : contents.walls) {
        if (rect.x + rect.width > width || rect.y + rect.height > height)
            return refuse("a wall at " + CellText({rect.x, rect.y}) + ", " + std::to_string(rect.width) + " x " +
                          std::to_string(rect.height) + " cells, reaches off" + board);
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            for (int y = rect.y; y < rect.y + rect.height; ++y) walls[static_cast<size_t>(x * height + y)] = 1;
    }
    if (!on(contents.piece)) return refuse("the piece at " + CellText(contents.piece) + " is off" + board);
    if (walls[at(contents.piece)]) return refuse("the piece starts on a wall, at " + CellText(contents.piece));
    std::vector<int> enemyAt(walls.size(), -1);
    for (size_t i = 0; i < contents.enemies.size(); ++i) {
        const Cell& enemy = contents.enemies[i];
        if (!on(enemy)) return refuse("an enemy at " + CellText(enemy) + " is off" + board);
        if (walls[at(enemy)]) return refuse("an enemy at " + CellText(enemy) + " stands on a wall");
        if (enemyAt[at(enemy)] >= 0) return refuse("two enemies stand on one cell, " + CellText(enemy));
        if (enemy == contents.piece) return refuse("the piece starts on an enemy, at " + CellText(enemy));
        enemyAt[at(enemy)] = static_cast<int>(i);
    }

    LevelModel level;
    level.Dimensions = {width, height};
    for (const Rect& rect : RectsOf(walls, width, height)) level.WallModels.push_back(WallOf(rect));
    for (const Cell& cell : contents.enemies) {
        EnemyModel enemy;
        enemy.IsSpheric = true;
        enemy.Scale = {1.0f, 1.0f, 1.0f};
        enemy.StartPosition = {static_cast<float>(cell.x), static_cast<float>(cell.y), -1.0f};
        level.EnemyModels.push_back(enemy);
    }
    level.PlayerModel =
        ::PlayerModel({static_cast<float>(contents.piece.x), static_cast<float>(contents.piece.y), -1.0f});
    level.CameraModel = FrameBoard(width, height);
    // The rules above are the level check's own; a board they pass that the check still refused
    // would be a fault here, and is refused all the same rather than played.
    if (std::string problem = Problem(level); !problem.empty())
        return refuse("the link's board cannot be played: " + problem);
    return {std::move(level), {}};
}

} // namespace Levels::LevelLink

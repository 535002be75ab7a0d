/*
 * Lays out a grid of fixed-size tiles on one in-memory RGB image and encodes it as a PNG at the
 * end. WriteContactSheet settles the id range, sizes the Canvas from it, then reads each id and
 * hands the level to DrawLevel, or draws a cross when there is none. All drawing ends in
 * Canvas::Put, which clips to the image. The reader depends on the global resource root, so that
 * root is switched for the loop and put back afterwards.
 */
#include "Levels/ContactSheet.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Board/LevelFile.h"
#include "Engine/Resources.h"
#include "Levels/Checker.h"

namespace Levels {
namespace {

struct Rgb {
    uint8_t r, g, b;
};

constexpr Rgb Background{0x26, 0x2a, 0x35};
constexpr Rgb Floor{0x33, 0x38, 0x46}; // the board's area, walls included
constexpr Rgb Wall{0x5c, 0x64, 0x7a};
constexpr Rgb Cell{0xe9, 0xed, 0xf4};
constexpr Rgb Enemy{0xee, 0x45, 0x52};
constexpr Rgb Start{0x3f, 0x8f, 0xff};
constexpr Rgb Label{0xc8, 0xcf, 0xdc};
constexpr Rgb Broken{0xee, 0x45, 0x52};

constexpr int Pitch = 6; // pixels per cell
constexpr int Columns = 10;
// A tile is 100 x 150 pixels: room for 14 x 20 cells plus margins, with the id in the lower one.
constexpr int TileWidth = 14 * Pitch + 16;
constexpr int TileHeight = 20 * Pitch + 30;
constexpr int Scale = 2; // pixels per dot of the digit font

// Digits 0-9 in a 3 x 5 dot font, one row per byte, bit 2 on the left.
constexpr uint8_t Digits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

class Canvas {
public:
    Canvas(int width, int height) : width(width), height(height), _pixels(static_cast<size_t>(width * height * 3)) {
        Fill(0, 0, width, height, Background);
    }
    const int width, height;
    void Put(int x, int y, Rgb colour) {
        // Clipping here lets the shapes run past the image's edge without writing outside the
        // buffer.
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* p = &_pixels[static_cast<size_t>((y * width + x) * 3)];
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
    }
    void Fill(int x, int y, int w, int h, Rgb colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, colour);
    }
    void Dot(int cx, int cy, float radius, Rgb colour) {
        // Distances are measured from pixel centres, hence the 0.5. The loop reaches 4 pixels out,
        // so a radius of 5 would be cut off.
        for (int j = cy - 4; j <= cy + 4; ++j)
            for (int i = cx - 4; i <= cx + 4; ++i)
                if (std::hypot(i + 0.5f - cx, j + 0.5f - cy) <= radius) Put(i, j, colour);
    }
    // The value must not be negative: each character indexes Digits, which has no entry for a
    // minus sign.
    void Number(int centreX, int top, int value, Rgb colour) {
        const std::string text = std::to_string(value);
        // A digit takes 6 pixels plus a gap of 2, and the last gap is dropped: "123" is 22 wide
        // and starts 11 left of centreX.
        const int advance = 4 * Scale, textWidth = static_cast<int>(text.size()) * advance - Scale;
        int x = centreX - textWidth / 2;
        for (char c : text) {
            for (int row = 0; row < 5; ++row)
                for (int col = 0; col < 3; ++col)
                    if (Digits[c - '0'][row] & (4 >> col))
                        Fill(x + col * Scale, top + row * Scale, Scale, Scale, colour);
            x += advance;
        }
    }
    bool Save(const std::filesystem::path& file) const {
        return stbi_write_png(file.string().c_str(), width, height, 3, _pixels.data(), width * 3) != 0;
    }

private:
    std::vector<uint8_t> _pixels;
};

void DrawLevel(Canvas& canvas, int left, int top, const LevelModel& level) {
    // A 10 x 12 board starts 20 pixels in and 56 down, so it ends at 128, just above the id at
    // 132.
    const int w = level.Dimensions.x, h = level.Dimensions.y;
    // Bottom-aligned and centred in the tile, top row of the board at the top.
    const int boardLeft = left + (TileWidth - w * Pitch) / 2, boardTop = top + 8 + (20 - std::min(h, 20)) * Pitch;
    canvas.Fill(boardLeft - 1, boardTop - 1, w * Pitch + 1, h * Pitch + 1, Floor);
    // Board y grows upwards but image rows grow downwards: with h = 12, y = 0 lands in row 11.
    auto corner = [&](int x, int y) { return std::pair{boardLeft + x * Pitch, boardTop + (h - 1 - y) * Pitch}; };
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const auto [px, py] = corner(x, y);
            canvas.Fill(px, py, Pitch - 1, Pitch - 1, LevelFile::IsCovered(level, x, y) ? Wall : Cell);
        }
    auto dot = [&](const Engine::Vector3& at, Rgb colour) {
        const auto [px, py] = corner(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
        canvas.Dot(px + Pitch / 2, py + Pitch / 2, Pitch * 0.5f, colour);
    };
    for (const EnemyModel& enemy : level.EnemyModels) dot(enemy.StartPosition, Enemy);
    // Drawn last, so the start stays visible over an enemy on the same cell.
    dot(level.PlayerModel.Position, Start);
}

} // namespace

int WriteContactSheet(const std::filesystem::path& resources, const std::filesystem::path& out, std::string& error,
                      int from, int to) {
    const std::vector<int> ids = LevelIds(resources);
    if (ids.empty()) {
        error = "no level files in " + (resources / "Levels").string();
        return -1;
    }
    // The ids ascend, so back() is the highest. The floor of 0 keeps negative ids away from
    // Number.
    const int first = std::max(0, from), last = to < 0 ? ids.back() : to;
    if (last < first) {
        error = "no ids between " + std::to_string(first) + " and " + std::to_string(last);
        return -1;
    }
    // Counts the whole range, not the files, so a gap in the ids still takes up a tile.
    const int count = last - first + 1;
    // Rounds up: 25 ids need 3 rows.
    const int rows = (count + Columns - 1) / Columns;
    Canvas canvas(Columns * TileWidth, rows * TileHeight);
    const std::filesystem::path previous = Engine::Resources::Root();
    Engine::Resources::SetRoot(resources);
    int drawn = 0;
    for (int id = first; id <= last; ++id) {
        const int left = ((id - first) % Columns) * TileWidth, top = ((id - first) / Columns) * TileHeight;
        const LevelFile::ReadResult read = LevelFile::Read(std::to_string(id));
        if (read.level) {
            DrawLevel(canvas, left, top, *read.level);
            ++drawn;
        } else {
            for (int i = 0; i < 40; ++i) {
                canvas.Fill(left + TileWidth / 2 - 20 + i, top + 50 + i, 2, 2, Broken);
                canvas.Fill(left + TileWidth / 2 + 20 - i, top + 50 + i, 2, 2, Broken);
            }
            // An unreadable level does not stop the sheet. Text is appended, so the caller should
            // pass in an empty string.
            error += "level " + std::to_string(id) + " not drawn: " + read.error + "\n";
        }
        canvas.Number(left + TileWidth / 2, top + TileHeight - 18, id, Label);
    }
    // Restored before saving, so a failed write also leaves the caller's root in place.
    Engine::Resources::SetRoot(previous);
    if (!canvas.Save(out)) {
        error = "cannot write " + out.string();
        return -1;
    }
    return drawn;
}

} // namespace Levels

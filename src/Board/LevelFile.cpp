#include "Board/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Engine/Json.h"
#include "Engine/Resources.h"
#include "Vorl/Rounding.h"

namespace LevelFile {
namespace {

bool Finite(const Engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(const Engine::Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::string NotFinite(const char* list, size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "] has a number that is not finite";
}

std::string Vec(const Engine::Vector3& v) {
    auto text = [](float f) {
        std::string s = std::to_string(f);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}

bool Whole(double value) { return std::fabs(value - std::round(value)) < 1e-3; }

// Why a wall's solid block would not be exactly the cells the builder removes under it, or
// empty. The builder removes cells by the unturned footprint (Covers); the physics turns the
// block by its rotation. Both agree when the block's edges lie on cell borders, it is turned
// about z only (a half turn about x or y flips it in place), and a quarter turn only ever
// turns a square.
std::string WallProblem(const WallModel& wall) {
    const double sx = wall.Scale.x, sy = wall.Scale.y;
    if (!(sx > 0.0) || !(sy > 0.0)) return "has a scale that is not positive";
    if (!Whole(sx) || !Whole(sy)) return "is not a whole number of cells wide and tall";
    if (!Whole(wall.Rotation.x / 180.0) || !Whole(wall.Rotation.y / 180.0))
        return "is turned about x or y, so its block stands across the rows it does not remove";
    const double turns = wall.Rotation.z / 90.0;
    if (!Whole(turns)) return "is turned by an angle that is not a multiple of 90 degrees";
    if ((static_cast<long long>(std::llround(turns)) % 2 != 0) && std::fabs(sx - sy) > 1e-3)
        return "is turned a quarter, so its block lies across the cells it removes";
    // Edges on cell borders: lower edge = position - scale / 2 must be a half-whole number.
    if (!Whole(wall.Position.x - sx / 2 + 0.5) || !Whole(wall.Position.y - sy / 2 + 0.5))
        return "does not sit on cell borders";
    return {};
}

// A position as the rules' messages print it: "(2.5, 3, -1)".
std::string Short(const Engine::Vector3& v) {
    auto text = [](float f) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
        return std::string(buffer);
    };
    return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}

} // namespace

ReadResult Read(const std::string& levelId) {
    const std::string path = "Levels/" + levelId;
    const std::optional<std::string> text = Engine::Resources::LoadText(path);
    if (!text) return {std::nullopt, "no file " + path + " in the resources", true};
    return Parse(*text);
}

ReadResult Parse(const std::string& text) {
    LevelModel level;
    if (auto result = Engine::Json::Read(text, level); !result) return {std::nullopt, "unreadable: " + result.Error()};
    if (std::string problem = Check(level); !problem.empty()) return {std::nullopt, problem};
    return {std::move(level), {}};
}

std::string Check(const LevelModel& level) {
    const int width = level.Dimensions.x, height = level.Dimensions.y;
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide)
        return "Dimensions " + std::to_string(width) + " x " + std::to_string(height) + " are outside 1 to " +
               std::to_string(MaxSide) + " cells";
    // Walls far outside the board, or huge, are still played: physics keeps them apart from its
    // grid. Only numbers that are not numbers at all are refused.
    for (size_t i = 0; i < level.WallModels.size(); ++i) {
        const WallModel& wall = level.WallModels[i];
        if (!Finite(wall.Position) || !Finite(wall.Rotation) || !Finite(wall.Scale)) return NotFinite("WallModels", i);
    }
    for (size_t i = 0; i < level.EnemyModels.size(); ++i) {
        const EnemyModel& enemy = level.EnemyModels[i];
        bool pathFinite = true;
        for (const Engine::Vector2& point : enemy.Path) pathFinite = pathFinite && Finite(point);
        if (!Finite(enemy.StartPosition) || !Finite(enemy.StartRotation) || !Finite(enemy.Scale) || !pathFinite ||
            !std::isfinite(enemy.Speed))
            return NotFinite("EnemyModels", i);
        // An enemy counts toward the painted share as a cell of the board: one off the board
        // would let a level be won with a cell unpainted.
        const double ex = Vorl::detail::RoundHalfEven(enemy.StartPosition.x);
        const double ey = Vorl::detail::RoundHalfEven(enemy.StartPosition.y);
        if (!(ex >= 0 && ey >= 0 && ex < width && ey < height))
            return "EnemyModels[" + std::to_string(i) + "] starts at " + Vec(enemy.StartPosition) +
                   ", which is not on the board";
    }
    if (!Finite(level.CameraModel.Position) || !(level.CameraModel.Size > 0.0f && level.CameraModel.Size < 180.0f))
        return "CameraModel needs a finite position and a field of view between 0 and 180 degrees";
    bool anyCell = false;
    for (int x = 0; x < width && !anyCell; ++x)
        for (int y = 0; y < height && !anyCell; ++y) anyCell = !IsCovered(level, x, y);
    if (!anyCell) return "the walls leave no cell on the board";
    const Engine::Vector3 start = level.PlayerModel.Position;
    if (!Finite(start)) return "PlayerModel.Position is not finite";
    const double sx = Vorl::detail::RoundHalfEven(start.x), sy = Vorl::detail::RoundHalfEven(start.y);
    if (sx < 0 || sy < 0 || sx >= width || sy >= height || IsCovered(level, static_cast<int>(sx), static_cast<int>(sy)))
        return "the piece starts at " + Vec(start) + ", which is not a cell of the board";
    return BoardProblem(level);
}

std::string BoardProblem(const LevelModel& level) {
    const int width = level.Dimensions.x, height = level.Dimensions.y;
    if (width < 1 || height < 1) return "the board has no cells";
    // A block that lies wholly outside the board's outline, however turned, never meets the
    // piece and takes no cell: it is left to stand as it is.
    auto offTheBoard = [&](const WallModel& wall) {
        // Half the block's extent along world x and y: each of its turned axes, projected.
        const glm::mat3 turn = glm::mat3_cast(Engine::Math::Euler(wall.Rotation));
        double reachX = 0.0, reachY = 0.0;
        for (int axis = 0; axis < 3; ++axis) {
            const double half = std::fabs(static_cast<double>(wall.Scale[axis])) / 2;
            reachX += std::fabs(static_cast<double>(turn[axis].x)) * half;
            reachY += std::fabs(static_cast<double>(turn[axis].y)) * half;
        }
        const double x = wall.Position.x, y = wall.Position.y;
        return x + reachX <= -0.5 || y + reachY <= -0.5 || x - reachX >= width - 0.5 || y - reachY >= height - 0.5;
    };
    for (size_t i = 0; i < level.WallModels.size(); ++i) {
        const WallModel& wall = level.WallModels[i];
        if (offTheBoard(wall)) continue;
        if (std::string why = WallProblem(wall); !why.empty())
            return "WallModels[" + std::to_string(i) + "] at " + Short(wall.Position) + " " + why;
    }
    // The cell whose centre `at` is, as x * height + y; -1 off the centres of the cells.
    auto cellAt = [&](const Engine::Vector3& at) -> long long {
        if (!Whole(at.x) || !Whole(at.y)) return -1;
        const long x = std::lround(at.x), y = std::lround(at.y);
        if (x < 0 || y < 0 || x >= width || y >= height || IsCovered(level, static_cast<int>(x), static_cast<int>(y)))
            return -1;
        return static_cast<long long>(x) * height + y;
    };
    const long long start = cellAt(level.PlayerModel.Position);
    if (start < 0)
        return "the piece starts at " + Short(level.PlayerModel.Position) + ", which is not the centre of a cell";
    std::vector<uint8_t> taken(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    for (size_t i = 0; i < level.EnemyModels.size(); ++i) {
        const Engine::Vector3 at = level.EnemyModels[i].StartPosition;
        const std::string name = "EnemyModels[" + std::to_string(i) + "] at " + Short(at);
        const long long cell = cellAt(at);
        if (cell < 0) return name + " does not stand on the centre of a cell";
        if (cell == start) return name + " stands on the piece's start";
        if (taken[static_cast<size_t>(cell)]) return name + " shares its cell with another enemy";
        taken[static_cast<size_t>(cell)] = 1;
    }
    return {};
}

std::string Write(const LevelModel& level) { return Engine::Json::Write(level); }

LevelModel Fallback() {
    LevelModel level;
    level.Dimensions = {6, 8};
    level.CameraModel = ::CameraModel({2.5f, -10.0f, -37.0f}, 20.6f);
    level.PlayerModel = ::PlayerModel({0.0f, 0.0f, -1.0f});
    return level;
}

bool Covers(const WallModel& wall, int x, int y) {
    const double px = wall.Position.x, py = wall.Position.y;
    const double sx = wall.Scale.x, sy = wall.Scale.y;
    return px - (sx - 0.8) / 2 <= x && x < px + (sx + 0.8) / 2 && py - (sy - 0.8) / 2 <= y && y < py + (sy + 0.8) / 2;
}

bool IsCovered(const LevelModel& level, int x, int y) {
    for (const WallModel& wall : level.WallModels)
        if (Covers(wall, x, y)) return true;
    return false;
}

void CoveredCells(const LevelModel& level, std::vector<char>& covered) {
    const int width = std::max(level.Dimensions.x, 0), height = std::max(level.Dimensions.y, 0);
    covered.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // The cells a wall may cover along one axis, a cell wider than Covers' bounds on each side
    // and clamped to the board (walls may be huge or far off it); Covers decides each one.
    auto span = [](double position, double scale, int cells, int& from, int& to) {
        const double low = std::floor(position - (scale - 0.8) / 2) - 1,
                     high = std::ceil(position + (scale + 0.8) / 2) + 1;
        from = std::isnan(low) ? 0 : static_cast<int>(std::clamp(low, 0.0, static_cast<double>(cells)));
        to = std::isnan(high) ? cells - 1 : static_cast<int>(std::clamp(high, -1.0, static_cast<double>(cells - 1)));
    };
    for (const WallModel& wall : level.WallModels) {
        int x0, x1, y0, y1;
        span(wall.Position.x, wall.Scale.x, width, x0, x1);
        span(wall.Position.y, wall.Scale.y, height, y0, y1);
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                if (Covers(wall, x, y)) covered[static_cast<size_t>(x) * height + y] = 1;
    }
}

} // namespace LevelFile

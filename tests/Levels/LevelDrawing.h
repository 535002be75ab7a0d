// Boards drawn as text for the level tools' tests, top row first:
//   '.' an unpainted cell      '#' a painted cell        'X' a one-cell wall
//   'E' an enemy standing      'e' an enemy's cell already captured (the enemy is gone)
//   'p' the piece's start on an unpainted cell (nothing played yet)
//   'P' the piece resting on a painted cell
// Draw() gives the level and the state the drawing shows; the rules' Picture() draws a state
// back with the same characters ('#', '.', 'X', 'E', 'P').
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Board/LevelModel.h"
#include "Levels/BoardRules.h"

namespace LevelDrawing {

struct Drawn {
    LevelModel level;
    Levels::Board board;
    Levels::State state;
};

inline LevelModel LevelOf(const std::vector<std::string>& rows) {
    LevelModel level;
    const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows.front().size());
    level.Dimensions = {width, height};
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(height - 1 - row);
            switch (rows[static_cast<size_t>(row)][static_cast<size_t>(x)]) {
            case 'X': level.WallModels.push_back({{fx, fy, 0}, {0, 0, 0}, {1, 1, 1}}); break;
            case 'E':
            case 'e': {
                EnemyModel enemy;
                enemy.StartPosition = {fx, fy, -1};
                level.EnemyModels.push_back(enemy);
                break;
            }
            case 'p':
            case 'P': level.PlayerModel.Position = {fx, fy, -1}; break;
            default: break;
            }
        }
    }
    return level;
}

inline Drawn Draw(const std::vector<std::string>& rows) {
    Drawn drawn;
    drawn.level = LevelOf(rows);
    std::string problem;
    drawn.board = *Levels::Board::FromLevel(drawn.level, problem);
    drawn.state = Levels::StartState(drawn.board);
    const int height = static_cast<int>(rows.size());
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(row)].size()); ++x) {
            const char c = rows[static_cast<size_t>(row)][static_cast<size_t>(x)];
            if (c == '#' || c == 'e' || c == 'P') drawn.state.painted.Set(drawn.board.Position(x, height - 1 - row));
        }
    return drawn;
}

inline std::string Join(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + '\n';
    return text;
}

} // namespace LevelDrawing

// What the board looks like from outside, for the headless runner and tests: a picture of
// the board, one character per cell, and the board's part of the runner's state line.
// Reads the game scene's LevelManager, PlayerActor, PlayerController and GameManager; with
// no board loaded the picture is empty and the state keys are null.
#pragma once

#include <string>

#include "Engine/Json.h"

namespace BoardView {

// H rows, top row first, one character per x: '#' painted, 'o' trail, '.' unpainted, 'X' no
// cell (a wall), 'E' an enemy still on the board, 'P' the piece's cell (rounded position);
// 'P' over 'E' over the cell. Then "share=<painted share> level=<CurrentLevelId>".
std::string Picture();

// Adds levelId, share, isGameStarted, isGameEnded, isOver, inputDisabled, piece {x, y} and
// panels {startPrompt, restartButton, levelComplete, levelFailed, settings} (shown or not).
void Describe(Engine::Json::Document& state);

} // namespace BoardView

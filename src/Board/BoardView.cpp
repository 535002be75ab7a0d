/*
 * Turns the live board into text and JSON without changing the game. Picture layers cells, enemies
 * and the piece into a grid of characters, while Describe writes the same moment as keys. Both go
 * through Board, which counts a manager without a current level as no board, and share Round and
 * ShortText, so positions and the painted share agree between the two.
 */
#include "Board/BoardView.h"

#include <charconv>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/JsonInstances.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/SceneObject.h"
#include "Flow/GameManager.h"
#include "Vorl/Rounding.h"

namespace BoardView {
namespace {

int Round(float value) { return Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(value)); }

// Gives the shortest digits that read back as the same float, so 0.1f prints as 0.1; 32 characters
// are ample for that.
std::string ShortText(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc{} ? std::string(buffer, end) : std::string("nan");
}

// A panel counts as hidden when it is missing or when any parent of it is inactive.
bool Shown(const Engine::Ref<Engine::SceneObject>& panel) { return panel && panel->ActiveInHierarchy(); }

// The board's manager in the active game, or nullptr before a board was built.
const LevelManager* Board() {
    const LevelManager* board = LevelManager::instance.Get();
    return board && board->CurrentLevel ? board : nullptr;
}

} // namespace

std::string Picture() {
    const LevelManager* board = Board();
    if (!board) return "no board\n";
    const int width = board->Width(), height = board->Height();
    // Starts as all walls, so a position no cell claims stays 'X'.
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), 'X'));
    auto put = [&](int x, int y, char c) {
        // Flips y, since row 0 is the top: with height 5, y = 0 lands in row 4. Anything outside
        // the board is dropped, so an enemy or piece beyond the edge is simply not shown.
        if (x >= 0 && y >= 0 && x < width && y < height) rows[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)] = c;
    };
    // Later writes win, so cells must come before enemies and enemies before the piece. A cell
    // with both flags set shows as painted.
    for (const Engine::Ref<CellActor>& cell : board->CellActors)
        if (cell) put(cell->GridPosition.x, cell->GridPosition.y, cell->IsDrawn ? '#' : cell->IsDrawing ? 'o' : '.');
    for (const Engine::Ref<EnemyActor>& enemy : board->EnemyActors) {
        if (!enemy || !enemy->Object().ActiveInHierarchy()) continue;
        const Engine::Vector3 at = enemy->Transform().Position();
        put(Round(at.x), Round(at.y), 'E');
    }
    if (const PlayerActor* piece = PlayerActor::instance.Get()) {
        const Engine::Vector3 at = piece->Transform().Position();
        put(Round(at.x), Round(at.y), 'P');
    }
    std::string picture;
    for (const std::string& row : rows) picture += row + '\n';
    picture += "share=" + ShortText(board->GetDrawnPercentage()) + " level=" + std::to_string(LevelManager::CurrentLevelId()) + '\n';
    return picture;
}

void Describe(Engine::Json::Document& state) {
    const LevelManager* board = Board();
    // Looked up only with a board, so the game flags and panels are null without one; the piece
    // and controller are looked up regardless.
    const GameManager* manager = board ? GameManager::Instance() : nullptr;
    const PlayerActor* piece = PlayerActor::instance.Get();
    const PlayerController* controller = PlayerController::instance.Get();
    state["levelId"] = LevelManager::CurrentLevelId();
    // Goes through the short text because widening the float directly would turn 0.1f into
    // 0.10000000149 in the JSON.
    state["share"] = board ? Engine::Json::Document(std::stod(ShortText(board->GetDrawnPercentage()))) : Engine::Json::Document();
    state["isGameStarted"] = manager ? Engine::Json::Document(manager->IsGameStarted) : Engine::Json::Document();
    state["isGameEnded"] = manager ? Engine::Json::Document(manager->IsGameEnded) : Engine::Json::Document();
    state["isOver"] = manager ? Engine::Json::Document(manager->isOver) : Engine::Json::Document();
    state["inputDisabled"] = controller ? Engine::Json::Document(controller->IsInputDisabled) : Engine::Json::Document();
    if (piece) {
        const Engine::Vector3 at = piece->Transform().Position();
        // Rounded to the nearest cell, as in Picture; between cells this is not the exact
        // position.
        state["piece"] = {{"x", Round(at.x)}, {"y", Round(at.y)}};
        // Where the piece is drawn, in screen pixels from the bottom left (for pictures).
        if (const Engine::Camera* camera = Engine::Camera::Main()) {
            const Engine::Vector3 screen = camera->WorldToScreenPoint(at);
            // Written only when there is both a piece and a main camera. Unlike "piece", it is not
            // set to null otherwise, so a reader must allow for the key being absent.
            state["pieceScreen"] = {{"x", Round(screen.x)}, {"y", Round(screen.y)}};
        }
    } else {
        state["piece"] = nullptr;
    }
    if (manager) {
        state["panels"] = {{"startPrompt", Shown(manager->touchStartUI)},
                           {"restartButton", Shown(manager->restartBtn)},
                           {"levelComplete", Shown(manager->levelcomplteui)},
                           {"levelFailed", Shown(manager->levelfailui)},
                           {"settings", Shown(manager->settingUI)}};
    } else {
        state["panels"] = nullptr;
    }
}

} // namespace BoardView

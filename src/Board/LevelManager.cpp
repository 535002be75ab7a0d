// Board building and board queries. Sections:
//   [Level reading]  the saved progress' level id and the level file
//   [Building]       LoadNextLevel and its steps
//   [Queries]        neighbours, shares, cornered enemies, the staggered explosion
#include "Board/LevelManager.h"

#include <algorithm>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/GameConfig.h"
#include "Board/LevelFile.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/Log.h"
#include "Engine/ObjectPool.h"
#include "Engine/Random.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Resources.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Text.h"
#include "Flow/CameraController.h"
#include "Flow/GameData.h"
#include "Flow/GameManager.h"
#include "Flow/LevelProgression.h"
#include "Flow/UIContext.h"
#include "Flow/UiIngame.h"
#include "Vorl/Delegate.h"
#include "Vorl/Rounding.h"

// [Level reading] --------------------------------------------------------------------------------

int LevelManager::GetRawLevel() { return LevelProgression::GetRawLevel(*GameData::instance()); }
int LevelManager::GetLevel() { return LevelProgression::GetLevel(*GameData::instance()); }
int LevelManager::CurrentLevelId() {
    return LevelProgression::CurrentLevelId(*GameData::instance(), GameConfig::instance()->data.maxLevel);
}

LevelModel LevelManager::GetLevelData(const std::string& levelId, LevelRead* read) {
    LevelRead how;
    LevelFile::ReadResult own = LevelFile::Read(levelId);
    if (own.level) {
        if (read) *read = how;
        return std::move(*own.level);
    }
    how.standIn = true;
    how.missing = own.missing;
    how.problem = own.error;
    // The line says what is really played.
    const std::string failed = "Level " + levelId + " cannot be played (" + own.error + "); ";
    LevelModel level = LevelFile::Fallback();
    how.playedInstead = "a plain board";
    if (levelId == "0") {
        Engine::Log::Error(failed + "playing a plain board instead.");
    } else if (LevelFile::ReadResult zero = LevelFile::Read("0"); zero.level) {
        Engine::Log::Error(failed + "playing level 0 instead.");
        level = std::move(*zero.level);
        how.playedInstead = "level 0";
    } else {
        Engine::Log::Error(failed + "level 0 cannot be played either (" + zero.error +
                           "); playing a plain board instead.");
    }
    if (read) *read = how;
    return level;
}

void LevelManager::ReadLevel(const std::string& levelId, LevelRead* how, LevelModel& into) {
    if (how) *how = LevelRead{};
    const bool found = Engine::Resources::LoadTextInto("Levels/" + levelId, _textRead);
    // The text alone decides the level it reads as: levels of other ids with the same text (a
    // board copied under several numbers) are not parsed again either.
    if (found && _readKept && _textRead == _readText) {
        into = _readLevel;
        return;
    }
    // A file that cannot be played is left to GetLevelData each time, which says so each time.
    LevelFile::ReadResult read = found ? LevelFile::Parse(_textRead) : LevelFile::ReadResult{};
    if (!read.level) {
        _readKept = false;
        into = GetLevelData(levelId, how);
        return;
    }
    _readKept = true;
    _readText = _textRead;
    _readLevel = *read.level;
    into = std::move(*read.level);
}

std::shared_ptr<LevelModel> LevelManager::FreshLevel() {
    // Only its slot holds a level that is neither this board's nor viewed by anyone.
    for (const std::shared_ptr<LevelModel>& kept : _levels)
        if (kept && kept.use_count() == 1) return kept;
    std::shared_ptr<LevelModel>& slot = _levels[0] && _levels[0] == CurrentLevel ? _levels[1] : _levels[0];
    slot = std::make_shared<LevelModel>();
    return slot;
}

// [Building] -------------------------------------------------------------------------------------

std::string LevelManager::LevelLabel() const {
    if (!BoardLabel.empty()) return BoardLabel;
    return "LEVEL " + std::to_string(static_cast<long long>(GetRawLevel()) + 1);
}

void LevelManager::OnStart() {
    LoadNextLevel(0);
    if (leveltext) leveltext->text = LevelLabel();
}

void LevelManager::LoadNextLevel(int /*preLevel*/) {
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    // 1. The old board goes back; stopping the host's routines first cancels pending explosions.
    if (pool && !PooledActors.empty()) {
        pool->StopHostRoutines();
        for (const Engine::Ref<Engine::SceneObject>& object : PooledActors)
            if (object) pool->Return(object.Get());
    }
    // 2. No steering until the start prompt is pressed; the piece forgets the old board.
    if (PlayerController* controller = PlayerController::instance.Get()) controller->IsInputDisabled = true;
    GameManager* manager = GameManager::Instance();
    if (manager)
        if (PlayerActor* piece = PlayerActor::instance.Get()) piece->ResetActor();
    // 3.
    CellActors.clear();
    PooledActors.clear();
    EnemyActors.clear();
    // 4.
    if (leveltext) leveltext->text = LevelLabel();
    // 5. The start prompt comes once the board has had time to appear.
    ++Builds;
    Vorl::Delegate::Schedule(this, GameConfig::instance()->data.drawCellDuration, [] {
        if (GameManager* gameManager = GameManager::Instance()) gameManager->ResetAfterBuild();
    });
    // Random level order: once the authored order is used up, the board would pick among the
    // levels at random. The pick is drawn but the board still plays CurrentLevelId().
    if (manager && manager->LevelProgress > static_cast<int>(manager->LevelOrders.size()) - 1) {
        if (!IsRandomLevels) {
            manager->LoadAllLevelsToCache();
            IsRandomLevels = true;
        }
        (void)Engine::Random::Range(0, 100);
    }
    // 6.
    const int levelId = EditedLevelId >= 0 ? EditedLevelId : CurrentLevelId();
    std::shared_ptr<LevelModel> level = FreshLevel();
    if (BoardToBuild) {
        *level = *BoardToBuild;
        CurrentLevelRead = LevelRead{};
    } else {
        ReadLevel(std::to_string(levelId), &CurrentLevelRead, *level);
    }
    CurrentLevel = std::move(level);
    model = CurrentLevel;
    _width = CurrentLevel->Dimensions.x;
    _height = CurrentLevel->Dimensions.y;
    // 7.
    CellMap.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), nullptr);
    _spots.assign(CellMap.size(), Spot::None);
    _painted = _paintedOrTrail = 0;
    // 8, 9. Camera and piece.
    if (Engine::Camera* camera = Engine::Camera::Main()) camera->fieldOfView = CurrentLevel->CameraModel.Size;
    CameraController* rig = CameraController::instance.Get();
    if (rig) {
        rig->Transform().SetPosition(CurrentLevel->CameraModel.Position);
        if (PlayerActor* piece = PlayerActor::instance.Get()) {
            piece->Transform().SetPosition(CurrentLevel->PlayerModel.Start());
            piece->CurrentGrid = {-1, -1};
        }
    }
    // 10 - 12.
    BuildWalls(*CurrentLevel);
    BuildCells(*CurrentLevel);
    BuildBorder();
    // 13. Integer halves, truncated toward zero.
    if (rig) {
        if (rig->Target) rig->Target->Transform().SetPosition({(_width - 1) / 2, (_height - 1) / 2 + 1, 0});
        rig->BottomPos = {-0.5f, -0.5f, 0.0f};
    }
    // 15.
    BuildEnemies(CurrentLevel);
    // 14, once the enemies stand: they count as painted, so the share of a new board is
    // enemies / cells, not 0.
    if (UiIngame* ingame = UIContext::GetElement<UiIngame>()) ingame->UpdateLevelFill(GetDrawnPercentage());
}

Engine::SceneObject* LevelManager::BorrowWall(const Engine::Vector3& position, const Engine::Vector3& euler,
                                              const Engine::Vector3& scale, bool visible) {
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    Engine::SceneObject* wall = pool ? pool->Borrow("WallActor", position, Engine::Math::Euler(euler)) : nullptr;
    if (!wall) return nullptr;
    if (auto* mesh = wall->GetComponent<Engine::MeshRenderer>()) mesh->isVisible = visible;
    wall->Transform().SetLocalScale(scale);
    PooledActors.emplace_back(wall);
    return wall;
}

void LevelManager::BuildWalls(const LevelModel& level) {
    for (const WallModel& wall : level.WallModels) BorrowWall(wall.Position, wall.Rotation, wall.Scale, true);
}

void LevelManager::BuildCells(const LevelModel& level) {
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    if (!pool) return;
    CellActors.reserve(CellMap.size());
    LevelFile::CoveredCells(level, _covered);
    static const std::string cellPool = "CellActor"; // named once, not once a cell
    for (int x = 0; x < _width; ++x) {
        for (int y = 0; y < _height; ++y) {
            if (_covered[static_cast<size_t>(x) * _height + y]) continue;
            Engine::SceneObject* object = pool->Borrow(cellPool, Engine::Vector3(x, y, 0), Engine::Math::Identity());
            CellActor* cell = object ? object->GetComponent<CellActor>() : nullptr;
            if (!cell) continue;
            cell->GridPosition = {x, y};
            cell->ResetActor();
            CellActors.emplace_back(cell);
            PooledActors.emplace_back(object);
            CellMap[static_cast<size_t>(x) * _height + y] = cell;
            _spots[static_cast<size_t>(x) * _height + y] = Spot::Unpainted;
        }
    }
}

void LevelManager::BuildBorder() {
    const float w = static_cast<float>(_width), h = static_cast<float>(_height);
    // Rotated by -90 degrees about z, a wall's local x runs along world -y and its local y
    // along world x. The wall below is a floor 25 units deep under the whole board; it stands
    // in front of the bottom row as seen from the camera, so it is only as deep as a level wall:
    // its top lies level with the tiles' faces and hides nothing of the row.
    BorrowWall({(w - 1) * 0.5f, -13.0f, 0.0f}, {0, 0, -90}, {25.0f, w + 1, -2.0f * CellActor::TileFace}, true);
    BorrowWall({(w - 1) * 0.5f, h, 0.0f}, {0, 0, -90}, {1.0f, w, 3.0f}, true);
    BorrowWall({-1.0f, (h - 1) * 0.5f, 0.0f}, {0, 0, 0}, {1.0f, h + 1, 3.0f}, false);
    BorrowWall({w, (h - 1) * 0.5f, 0.0f}, {0, 0, 0}, {1.0f, h + 1, 3.0f}, false);
}

void LevelManager::BuildEnemies(const std::shared_ptr<LevelModel>& level) {
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    if (!pool) return;
    for (EnemyModel& record : level->EnemyModels) {
        Engine::SceneObject* object =
            pool->Borrow("EnemyActor", record.StartPosition, Engine::Math::Identity()); // ApplyModel turns the look
        EnemyActor* enemy = object ? object->GetComponent<EnemyActor>() : nullptr;
        if (!enemy) continue;
        enemy->ApplyModel(std::shared_ptr<EnemyModel>(level, &record));
        EnemyActors.emplace_back(enemy);
        PooledActors.emplace_back(object);
    }
}

// [Queries] --------------------------------------------------------------------------------------

CellActor* LevelManager::CellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return nullptr;
    return CellMap[static_cast<size_t>(x) * _height + y].Get();
}

CellActor* LevelManager::GetCellNeighbour(const CellActor& cell, Direction direction) const {
    const GridPosition at = cell.GridPosition;
    switch (direction) {
    case Direction::Top: return CellAt(at.x, at.y + 1);
    case Direction::Bottom: return CellAt(at.x, at.y - 1);
    case Direction::Left: return CellAt(at.x - 1, at.y);
    case Direction::Right:
    case Direction::None: break;
    }
    return CellAt(at.x + 1, at.y);
}

float LevelManager::GetDrawnPercentage() const {
    const int painted = _painted + EnemyCells(false);
    return static_cast<float>(painted) / static_cast<float>(CellActors.size());
}

float LevelManager::GetMovingPercentage() const {
    const int painted = _paintedOrTrail + EnemyCells(true);
    return static_cast<float>(painted) / static_cast<float>(CellActors.size());
}

int LevelManager::EnemyCells(bool trailCounts) const {
    if (EnemyActors.empty()) return 0;
    if (_seen.size() != CellMap.size()) _seen.assign(CellMap.size(), 0);
    if (++_pass == 0) { // the pass numbers wrapped: start them again
        std::fill(_seen.begin(), _seen.end(), 0u);
        _pass = 1;
    }
    int standing = 0;
    for (const Engine::Ref<EnemyActor>& enemy : EnemyActors) {
        if (!enemy) continue;
        const Engine::Vector3 at = enemy->Transform().Position();
        const int x = Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(at.x));
        const int y = Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(at.y));
        const CellActor* cell = CellAt(x, y);
        if (!cell || cell->IsDrawn || (trailCounts && cell->IsDrawing)) continue;
        unsigned& seen = _seen[static_cast<size_t>(x) * _height + y];
        if (seen == _pass) continue;
        seen = _pass;
        ++standing;
    }
    return standing;
}

void LevelManager::RecountCells() {
    _spots.assign(CellMap.size(), Spot::None);
    _painted = _paintedOrTrail = 0;
    for (size_t p = 0; p < CellMap.size(); ++p) {
        const CellActor* cell = CellMap[p].Get();
        if (!cell) continue;
        _spots[p] = cell->IsDrawn ? Spot::Painted : Spot::Unpainted;
        _painted += cell->IsDrawn;
        _paintedOrTrail += cell->IsDrawn || cell->IsDrawing;
    }
}

void LevelManager::CellIsDrawn(const CellActor& cell) {
    for (const Engine::Ref<EnemyActor>& enemy : EnemyActors)
        if (enemy) enemy->CheckIfCornered(cell);
}

void LevelManager::StartExplosion() {
    std::vector<EnemyActor*> marked;
    for (const Engine::Ref<EnemyActor>& enemy : EnemyActors)
        if (enemy && enemy->IsExploded) marked.push_back(enemy.Get());
    std::stable_sort(marked.begin(), marked.end(), [](const EnemyActor* a, const EnemyActor* b) {
        return a->Transform().Position().y < b->Transform().Position().y;
    });
    const float step = 0.8f / static_cast<float>(std::max<size_t>(15, marked.size()));
    float delay = 0.0f;
    for (EnemyActor* enemy : marked) {
        delay += step;
        enemy->Explode(delay);
    }
    std::erase_if(EnemyActors, [](const Engine::Ref<EnemyActor>& enemy) { return enemy && enemy->IsExploded; });
}

void LevelManager::ReturnEarly(Engine::SceneObject& object) {
    std::erase_if(PooledActors,
                  [&object](const Engine::Ref<Engine::SceneObject>& lent) { return lent.Get() == &object; });
    if (Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get()) pool->Return(&object);
}

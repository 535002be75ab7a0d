// The level editor. Sections:
//   [Frame]    the I key and mouse steering
//   [Saving]   SaveLevel, the board as a level record, the file
//   [Buttons]  next, previous, load
//   [Editing]  walls, enemies, piece, camera, paint, and keeping the cells in step
//   [Test steering]  the design kept at the first slide, and put back
//   [Reading]  the board's walls and enemies, the border walls
#include "Flow/LevelEditor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Board/CellActor.h"
#include "Board/EnemyActor.h"
#include "Board/GameConfig.h"
#include "Board/LevelFile.h"
#include "Board/LevelManager.h"
#include "Board/PlayerActor.h"
#include "Board/PlayerController.h"
#include "Engine/Find.h"
#include "Engine/Input.h"
#include "Engine/Log.h"
#include "Engine/ObjectPool.h"
#include "Engine/Physics.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Resources.h"
#include "Engine/SafeFile.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Flow/CameraController.h"
#include "Flow/GameData.h"
#include "Flow/GameManager.h"
#include "Flow/IntInputField.h"
#include "Vorl/Rounding.h"
#include "Vorl/Vec3.h"

namespace {

constexpr const char* WallTag = "Wall";
constexpr size_t BorderWallCount = 4;

int RoundToCell(float value) { return Vorl::detail::SaturateToInt(Vorl::detail::RoundHalfEven(value)); }

// Euler angles as a designer typed them: the trip through a rotation leaves float noise
// (89.99999, -0) that would make every save of an unchanged board differ from the last.
Engine::Vector3 CleanAngles(Engine::Vector3 degrees) {
    for (int axis = 0; axis < 3; ++axis) degrees[axis] = std::round(degrees[axis] * 1000.0f) / 1000.0f + 0.0f;
    return degrees;
}

WallModel WallOf(const Engine::SceneObject& wall) {
    const Engine::Transform& at = wall.Transform();
    return WallModel{at.Position(), CleanAngles(at.EulerAngles()), at.LocalScale()};
}

std::string ShortNumber(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

template <class T>
void EraseRef(std::vector<Engine::Ref<T>>& list, const T* target) {
    std::erase_if(list, [target](const Engine::Ref<T>& entry) { return entry.Get() == target; });
}

int MaxLevel() { return GameConfig::instance()->data.maxLevel; }

} // namespace

LevelEditor* LevelEditor::Current() { return Engine::FindObjectOfType<LevelEditor>(); }

// [Frame] ----------------------------------------------------------------------------------------

void LevelEditor::OnCreate() {
    if (GameManager* manager = GameManager::Instance()) manager->IsEditing = true;
    if (LevelManager* board = Board(); board && board->EditedLevelId < 0)
        board->EditedLevelId = LevelManager::CurrentLevelId();
}

void LevelEditor::OnStart() {
    NoteBuild();
    if (PlayerController* controller = PlayerController::instance.Get()) {
        Engine::Ref<LevelEditor> self(this);
        controller->BeforeSlide = [self] {
            if (self) self->KeepDesign();
        };
    }
    IntInputField* field = levelField.Get();
    if (!field) return;
    field->minValue = 0;
    field->maxValue = std::max(0, MaxLevel() - 1);
    if (auto* input = field->GetComponent<Engine::InputField>()) input->SetText(std::to_string(EditedLevel()));
}

void LevelEditor::OnUpdate() {
    NoteBuild();
    if (Engine::Text* notice = noticeText.Get()) notice->text = Notice();
    if (Engine::Input::GetKeyDown(Engine::KeyCode::I)) SaveLevel();
    // Steering by mouse, one slide at a time: a drag during a slide would turn the piece
    // half-way, which the touch steering of the game never does either.
    PlayerController* controller = PlayerController::instance.Get();
    if (controller && !controller->isMoving) controller->EditorMove();
}

// [Saving] ---------------------------------------------------------------------------------------

bool LevelEditor::SaveLevel() {
    if (LevelManager::GetRawLevel() >= MaxLevel()) {
        Engine::Log::Error("This is repeat circle level, unable to save!");
        return false;
    }
    const int levelId = EditedLevel();
    // The board on show stands in for a file the reader refused: saving it would replace the
    // designer's level (perhaps one typo away from good) with level 0.
    if (const LevelManager* board = Board();
        board && board->CurrentLevelRead.standIn && !board->CurrentLevelRead.missing) {
        Engine::Log::Error("Level " + std::to_string(levelId) + " cannot be read (" + board->CurrentLevelRead.problem +
                           "); saving over it is refused. Mend the file by hand, or remove it to make the level anew.");
        return false;
    }
    // The board as designed, not as test steering left it: the design kept at the first slide
    // (read while it stood whole), and the board on show goes back to it.
    NoteBuild();
    std::string error;
    const std::optional<LevelModel> level = _design ? _design : ReadBoard(&error);
    RestoreDesign();
    if (!level) {
        Engine::Log::Error("The level cannot be saved: " + error + ".");
        return false;
    }
    // The game would refuse such a file and play another level in its place: keep the file
    // that can be played.
    if (const std::string problem = LevelFile::Check(*level); !problem.empty()) {
        Engine::Log::Error("The level is not saved, the game could not play it: " + problem + ".");
        return false;
    }
    // Replaced whole and flushed to disk (a temporary file beside it, renamed over it): a failed
    // write never leaves the level file cut short, and a saved level survives a power cut.
    const std::string path = LevelPath(levelId);
    if (std::string why; !Engine::SafeFile::Replace(path, LevelFile::Write(*level), why)) {
        Engine::Log::Error("Level " + std::to_string(levelId) + " could not be written to " + path + " (" + why + ")");
        return false;
    }
    Engine::Log::Info("Save level " + std::to_string(levelId) + " successful!");
    Engine::Log::Error("Saved!");
    return true;
}

std::optional<LevelModel> LevelEditor::ReadBoard(std::string* error) {
    auto fail = [error](const char* why) -> std::optional<LevelModel> {
        if (error) *error = why;
        return std::nullopt;
    };
    NoteBuild();
    const LevelManager* board = Board();
    if (!board || !board->CurrentLevel) return fail("no board has been built");
    CameraController* rig = CameraController::instance.Get();
    if (!rig) return fail("the scene has no camera rig");
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return fail("the scene has no main camera");
    const PlayerActor* piece = PlayerActor::instance.Get();
    if (!piece) return fail("the scene has no player piece");

    LevelModel level;
    level.Dimensions = board->CurrentLevel->Dimensions;
    Engine::Log::Info(rig->Object().Name());
    Engine::Log::Info(ShortNumber(camera->fieldOfView));
    level.CameraModel = CameraModel(rig->Transform().Position(), camera->fieldOfView);
    // On its nearest cell, in the piece's plane whatever its depth now.
    Engine::Vector3 start = Vorl::Vec3::round(piece->Transform().Position()) + Engine::Vector3(0.0f); // no -0
    start.z = PlayerModel::Plane;
    level.PlayerModel = PlayerModel(start);
    for (EnemyActor* enemy : Engine::FindObjectsOfType<EnemyActor>()) {
        if (!enemy->Model) enemy->Model = std::make_shared<EnemyModel>();
        EnemyModel& record = *enemy->Model;
        record.Scale = enemy->Transform().LocalScale();
        record.StartPosition = enemy->Transform().Position();
        record.StartRotation = CleanAngles(enemy->TurnAngles());
        level.EnemyModels.push_back(record);
    }
    for (Engine::SceneObject* wall : Engine::FindObjectsWithTag(WallTag))
        if (!IsBorderWall(*wall)) level.WallModels.push_back(WallOf(*wall));
    for (const CellActor* cell : Engine::FindObjectsOfType<CellActor>())
        if (cell->IsDrawn) level.PaintedCoordinates.push_back(cell->GridPosition);
    return level;
}

std::string LevelEditor::LevelPath(int levelId) {
    // Where the game reads its levels (--resources, else the folder found at start); before any
    // was found, the shipped folder under the working directory.
    const std::filesystem::path& root = Engine::Resources::Root();
    const std::filesystem::path resources = root.empty() ? std::filesystem::path("Assets") / "Resources" : root;
    return (resources / "Levels" / (std::to_string(levelId) + ".txt")).string();
}

std::string LevelEditor::Notice() const {
    const LevelManager* board = Board();
    if (!board || !board->CurrentLevelRead.standIn) return {};
    const LevelManager::LevelRead& read = board->CurrentLevelRead;
    const std::string level = "Level " + std::to_string(EditedLevel());
    if (read.missing) return level + " has no file yet: " + read.playedInstead + " is shown; saving makes the file.";
    return level + " cannot be read (" + read.problem + "): " + read.playedInstead +
           " is shown, and saving over the file is refused.";
}

// [Buttons] --------------------------------------------------------------------------------------

void LevelEditor::OnNextButton() { EditLevel(std::min(EditedLevel() + 1, MaxLevel() - 1)); }

void LevelEditor::OnPreviousButton() { EditLevel(std::max(EditedLevel() - 1, 0)); }

void LevelEditor::OnLoadLevelButton() {
    const IntInputField* field = levelField.Get();
    const Engine::InputField* input = field ? field->GetComponent<Engine::InputField>() : nullptr;
    if (!input || input->GetText().empty()) return;
    EditLevel(static_cast<int>(IntInputField::ParseOrZero(input->GetText())));
}

// [Editing] --------------------------------------------------------------------------------------

int LevelEditor::EditedLevel() const {
    const LevelManager* board = Board();
    return board && board->EditedLevelId >= 0 ? board->EditedLevelId : LevelManager::CurrentLevelId();
}

void LevelEditor::EditLevel(int levelId) {
    levelId = std::clamp(levelId, 0, std::max(0, MaxLevel() - 1));
    if (LevelManager* board = Board()) {
        board->EditedLevelId = levelId;
        board->LoadNextLevel(levelId);
    }
    NoteBuild();
    if (IntInputField* field = levelField.Get())
        if (auto* input = field->GetComponent<Engine::InputField>()) input->SetText(std::to_string(levelId));
}

Engine::SceneObject* LevelEditor::AddWall(const Engine::Vector3& position, const Engine::Vector3& euler,
                                          const Engine::Vector3& scale) {
    RestoreDesign();
    NoteBuild();
    LevelManager* board = Board();
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    if (!board || !pool) return nullptr;
    Engine::SceneObject* wall = pool->Borrow("WallActor", position, Engine::Math::Euler(euler));
    if (!wall) return nullptr;
    if (auto* mesh = wall->GetComponent<Engine::MeshRenderer>()) mesh->isVisible = true;
    wall->Transform().SetLocalScale(scale);
    // Lent for this board like the others, so the next build returns it.
    board->PooledActors.emplace_back(wall);
    SyncCells();
    return wall;
}

EnemyActor* LevelEditor::AddEnemy(const Engine::Vector3& position) {
    RestoreDesign();
    NoteBuild();
    LevelManager* board = Board();
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    if (!board || !pool) return nullptr;
    Engine::SceneObject* object = pool->Borrow("EnemyActor", position, Engine::Math::Identity());
    EnemyActor* enemy = object ? object->GetComponent<EnemyActor>() : nullptr;
    if (!enemy) return nullptr;
    auto record = std::make_shared<EnemyModel>();
    record->StartPosition = position;
    record->Scale = Engine::Vector3(1.0f);
    enemy->ApplyModel(std::move(record));
    board->EnemyActors.emplace_back(enemy);
    board->PooledActors.emplace_back(object);
    return enemy;
}

int LevelEditor::RemoveAt(int x, int y) {
    RestoreDesign();
    NoteBuild();
    std::vector<Engine::SceneObject*> doomed;
    for (EnemyActor* enemy : Enemies()) {
        const Engine::Vector3 at = enemy->Transform().Position();
        if (RoundToCell(at.x) == x && RoundToCell(at.y) == y) doomed.push_back(&enemy->Object());
    }
    for (Engine::SceneObject* wall : LevelWalls()) {
        const Engine::Vector3 at = wall->Transform().Position();
        if (LevelFile::Covers(WallOf(*wall), x, y) || (RoundToCell(at.x) == x && RoundToCell(at.y) == y))
            doomed.push_back(wall);
    }
    int removed = 0;
    for (Engine::SceneObject* object : doomed) removed += Remove(*object);
    return removed;
}

bool LevelEditor::Remove(Engine::SceneObject& object) {
    RestoreDesign();
    NoteBuild();
    LevelManager* board = Board();
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    if (!board || !pool || !object.ActiveInHierarchy()) return false;
    EnemyActor* enemy = object.GetComponent<EnemyActor>();
    const bool wall = object.CompareTag(WallTag) && !IsBorderWall(object);
    if (!enemy && !wall) return false;
    if (enemy) EraseRef(board->EnemyActors, static_cast<const EnemyActor*>(enemy));
    EraseRef(board->PooledActors, static_cast<const Engine::SceneObject*>(&object));
    pool->Return(&object);
    if (wall) SyncCells();
    return true;
}

bool LevelEditor::Place(Engine::SceneObject& object, const Engine::Vector3& position, const Engine::Vector3& euler,
                        const Engine::Vector3& scale) {
    RestoreDesign();
    NoteBuild();
    if (!object.ActiveInHierarchy()) return false;
    const bool enemy = object.GetComponent<EnemyActor>() != nullptr;
    const bool wall = object.CompareTag(WallTag) && !IsBorderWall(object);
    if (!enemy && !wall) return false;
    object.Transform().SetPosition(position);
    if (EnemyActor* turned = object.GetComponent<EnemyActor>()) turned->SetTurn(euler);
    else
        object.Transform().SetEulerAngles(euler);
    if (wall) {
        object.Transform().SetLocalScale(scale);
        SyncCells();
    }
    return true;
}

bool LevelEditor::SnapToCells(Engine::SceneObject& wall) {
    RestoreDesign();
    NoteBuild();
    if (!wall.ActiveInHierarchy() || !wall.CompareTag(WallTag) || IsBorderWall(wall)) return false;
    Engine::Vector3 position = wall.Transform().Position();
    Engine::Vector3 scale = wall.Transform().LocalScale();
    // Squared first: unturned, so the block is the cells it takes. A block turned nearer a
    // quarter than square keeps where it stands, its width and height trading places.
    const long long quarters = std::llround(CleanAngles(wall.Transform().EulerAngles()).z / 90.0f);
    if (quarters % 2 != 0) std::swap(scale.x, scale.y);
    for (int axis = 0; axis < 2; ++axis) {
        // The first covered cell, as the cover test sees it: the centre at or past the lower
        // edge + 0.4.
        const double lower = static_cast<double>(position[axis]) - static_cast<double>(scale[axis]) / 2.0;
        const double first = std::ceil(lower + 0.4);
        scale[axis] = std::max(1.0f, std::round(std::fabs(scale[axis])));
        position[axis] = static_cast<float>(first - 0.5 + static_cast<double>(scale[axis]) / 2.0);
    }
    return Place(wall, position, Engine::Vector3(0.0f), scale);
}

Engine::Vector3 LevelEditor::TurnOf(const Engine::SceneObject& object) {
    if (const EnemyActor* enemy = object.GetComponent<EnemyActor>()) return enemy->TurnAngles();
    return object.Transform().EulerAngles();
}

Engine::SceneObject* LevelEditor::ObjectAt(int x, int y) {
    Engine::SceneObject* nearest = nullptr;
    float best = 0.5f;
    auto consider = [&](Engine::SceneObject* object) {
        const Engine::Vector3 at = object->Transform().Position();
        const float distance = glm::length(Engine::Vector2(at.x - static_cast<float>(x), at.y - static_cast<float>(y)));
        if (distance <= best) {
            best = distance;
            nearest = object;
        }
    };
    for (EnemyActor* enemy : Enemies()) consider(&enemy->Object());
    for (Engine::SceneObject* wall : LevelWalls()) consider(wall);
    return nearest;
}

void LevelEditor::PlacePiece(const Engine::Vector3& position) {
    RestoreDesign();
    if (PlayerActor* piece = PlayerActor::instance.Get()) {
        piece->Transform().SetPosition(position);
        piece->CurrentGrid = {-1, -1};
    }
}

void LevelEditor::PlaceCamera(const Engine::Vector3& position, float fieldOfView) {
    RestoreDesign();
    if (CameraController* rig = CameraController::instance.Get()) rig->Transform().SetPosition(position);
    if (Engine::Camera* camera = Engine::Camera::Main(); camera && fieldOfView > 0.0f && fieldOfView < 180.0f)
        camera->fieldOfView = fieldOfView;
}

bool LevelEditor::PaintCell(int x, int y, bool painted) {
    RestoreDesign();
    const LevelManager* board = Board();
    CellActor* cell = board ? board->CellAt(x, y) : nullptr;
    if (!cell) return false;
    if (painted) cell->DrawCell(true);
    else
        cell->ResetActor();
    return true;
}

void LevelEditor::SyncCells() {
    LevelManager* board = Board();
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    if (!board || !board->CurrentLevel || !pool) return;
    LevelModel walls;
    for (Engine::SceneObject* wall : LevelWalls()) walls.WallModels.push_back(WallOf(*wall));
    const int width = board->Width(), height = board->Height();
    if (board->CellMap.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Engine::Ref<CellActor>& slot = board->CellMap[static_cast<size_t>(x) * height + y];
            const bool covered = LevelFile::IsCovered(walls, x, y);
            if (covered && slot) {
                Engine::SceneObject* object = &slot->Object();
                EraseRef(board->PooledActors, static_cast<const Engine::SceneObject*>(object));
                pool->Return(object);
                slot = nullptr;
            } else if (!covered && !slot) {
                Engine::SceneObject* object =
                    pool->Borrow("CellActor", Engine::Vector3(x, y, 0), Engine::Math::Identity());
                CellActor* cell = object ? object->GetComponent<CellActor>() : nullptr;
                if (!cell) continue;
                cell->GridPosition = {x, y};
                cell->ResetActor();
                board->PooledActors.emplace_back(object);
                slot = cell;
            }
        }
    }
    // The board's cell list stays in build order: column by column, each from y = 0 up.
    board->CellActors.clear();
    for (const Engine::Ref<CellActor>& cell : board->CellMap)
        if (cell) board->CellActors.push_back(cell);
    board->RecountCells();
}

// [Test steering] --------------------------------------------------------------------------------

void LevelEditor::KeepDesign() {
    if (_design) return;
    std::optional<LevelModel> design = ReadBoard();
    if (!design) return;
    // ReadBoard lists the enemies in this order; their records hold the design's placement.
    _designEnemies.clear();
    for (const EnemyActor* enemy : Enemies()) _designEnemies.push_back(enemy->Model);
    _design = std::move(design);
}

void LevelEditor::RestoreDesign() {
    NoteBuild();
    if (!_design) return;
    const LevelModel design = std::move(*_design);
    _design.reset();
    const std::vector<std::shared_ptr<EnemyModel>> records = std::move(_designEnemies);
    _designEnemies.clear();
    LevelManager* board = Board();
    Engine::ObjectPool* pool = Engine::ObjectPool::instance.Get();
    if (!board || !pool) return;
    // Explosions under way stop where they are: their routines run on the pool's host.
    pool->StopHostRoutines();
    if (PlayerActor* piece = PlayerActor::instance.Get()) {
        piece->ResetActor(); // at rest, trail and ground forgotten, a pending snap dropped
        piece->Transform().SetPosition(design.PlayerModel.Start());
        piece->CurrentGrid = {-1, -1};
        if (piece->Body) piece->Body->velocity = Engine::Vector3(0.0f);
    }
    // Each enemy of the design stands again: the one still on the board, or one borrowed anew
    // for a record whose enemy went back to its pool.
    const std::vector<EnemyActor*> standing = Enemies();
    board->EnemyActors.clear();
    for (const std::shared_ptr<EnemyModel>& record : records) {
        if (!record) continue;
        const auto kept = std::find_if(standing.begin(), standing.end(),
                                       [&record](const EnemyActor* enemy) { return enemy->Model == record; });
        EnemyActor* enemy = kept != standing.end() ? *kept : nullptr;
        if (!enemy) {
            Engine::SceneObject* object = pool->Borrow("EnemyActor", record->StartPosition, Engine::Math::Identity());
            enemy = object ? object->GetComponent<EnemyActor>() : nullptr;
            if (!enemy) continue;
            board->PooledActors.emplace_back(object);
        }
        enemy->Transform().SetPosition(record->StartPosition);
        enemy->ApplyModel(record);
        board->EnemyActors.emplace_back(enemy);
    }
    for (const Engine::Ref<CellActor>& cell : board->CellActors)
        if (cell) cell->ResetActor();
    for (const GridPosition& at : design.PaintedCoordinates)
        if (CellActor* cell = board->CellAt(at.x, at.y)) cell->DrawCell(true);
}

// [Reading] --------------------------------------------------------------------------------------

LevelManager* LevelEditor::Board() const {
    if (GameManager* manager = GameManager::Instance(); manager && manager->LevelManager)
        return manager->LevelManager.Get();
    return LevelManager::instance.Get();
}

std::vector<Engine::SceneObject*> LevelEditor::LevelWalls() {
    NoteBuild();
    std::vector<Engine::SceneObject*> walls;
    for (Engine::SceneObject* wall : Engine::FindObjectsWithTag(WallTag))
        if (!IsBorderWall(*wall)) walls.push_back(wall);
    return walls;
}

std::vector<EnemyActor*> LevelEditor::Enemies() const { return Engine::FindObjectsOfType<EnemyActor>(); }

bool LevelEditor::IsBorderWall(const Engine::SceneObject& object) {
    NoteBuild();
    return std::any_of(_border.begin(), _border.end(),
                       [&object](const Engine::Ref<Engine::SceneObject>& wall) { return wall.Get() == &object; });
}

void LevelEditor::NoteBuild() {
    const LevelManager* board = Board();
    if (!board || !board->CurrentLevel) {
        _builtFrom.reset();
        _border.clear();
        return;
    }
    // Level records are reused from build to build: the build count tells a new board.
    if (_builtFrom.lock() == board->CurrentLevel && _builtNumber == board->Builds) return;
    _builtFrom = board->CurrentLevel;
    _builtNumber = board->Builds;
    _design.reset(); // a new board is shown as built
    _designEnemies.clear();
    // A build borrows the level's walls, then the cells, then the four border walls, then the
    // enemies: the border walls are the last four walls it borrowed.
    _border.clear();
    for (auto it = board->PooledActors.rbegin(); it != board->PooledActors.rend() && _border.size() < BorderWallCount;
         ++it)
        if (*it && (*it)->CompareTag(WallTag)) _border.push_back(*it);
}

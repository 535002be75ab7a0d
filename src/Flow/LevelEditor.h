// The level editor of the scene "EditorScene": the game's board and managers, changed by a
// designer and saved as a level file. Pressing I (or SaveLevel) writes the board as designed to
// Levels/<id>.txt of the resources the game reads (--resources), where the game finds it as
// level <id>: the level edited, at first the one the saved progress names. Steering the piece
// to try the board out plays it (captures, exploding enemies, the piece where it stops); the
// design is kept at the first slide, and saving or any edit puts the board back as designed
// first. A board the level reader would refuse by the board rules is not saved. The
// editing operations below are what the desktop inspector and the runner's `editor` commands
// call; each keeps the board as the game would build it from the saved file (a wall takes the
// cells under it away, removing it brings them back), so what the designer sees is what the
// player gets.
//
// The four border walls belong to the board builder, not to the level: they are never saved,
// moved or removed here (saved, they would come back doubled at the next load, and the top one,
// whose footprint ignores its rotation, would take a column of cells out of the board).
//
// The editor keeps its own choice of level file (LevelManager::EditedLevelId): stepping
// through levels never touches the player's saved progress. A board painted full is not a win
// here. Saving is refused while the saved level counter has reached maxLevel (the game is
// replaying authored levels in cycles), and over a level file the reader refuses (the board
// shown is then level 0's, or a plain one, and would replace the designer's file). Main thread
// only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Board/LevelModel.h"
#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Ref.h"

class EnemyActor;
class IntInputField;
class LevelManager;

namespace Engine {
class SceneObject;
class Text;
} // namespace Engine

class LevelEditor : public Engine::Component {
public:
    static constexpr const char* SceneName = "EditorScene";

    // The level-file field (shows the level id being edited); read by OnLoadLevelButton.
    Engine::Ref<IntInputField> levelField;
    // Shows Notice(), when set.
    Engine::Ref<Engine::Text> noticeText;

    // The editor in the loaded scenes, or nullptr outside the editor scene.
    static LevelEditor* Current();

    // Takes the level choice over from the saved progress and tells the game flow that this
    // scene designs boards.
    void OnCreate() override;
    void OnStart() override;
    // I: SaveLevel. Mouse drags steer the piece (PlayerController::EditorMove) while it is at
    // rest.
    void OnUpdate() override;

    // [Saving] ----------------------------------------------------------------------------------
    // Writes the board as designed (test steering undone, see RestoreDesign, and shown again)
    // as the file of the level edited, LevelPath, replaced whole and flushed
    // to disk; "Saved!" in the log (error level) once it is written. True when it was. A
    // refusal (a board the level reader would refuse, by the board rules), a missing board or
    // a failed write is logged and leaves any existing file as it was.
    bool SaveLevel();
    // The level the scene holds now, as SaveLevel writes it (enemy records are updated in
    // place, as the save does). Nothing when the board, camera rig, camera or piece is missing;
    // `error` says which.
    std::optional<LevelModel> ReadBoard(std::string* error = nullptr);
    // The file of level <levelId> in the resources the game reads its levels from
    // (Engine::Resources::Root(), which --resources sets): "<root>/Levels/<levelId>.txt".
    static std::string LevelPath(int levelId);
    // What the designer must know about the level file being edited, or empty: that it cannot
    // be read (and will not be saved over), or that it does not exist yet.
    std::string Notice() const;

    // [Buttons] ---------------------------------------------------------------------------------
    // Next and previous edit the neighbouring level file (bounded to 0..maxLevel - 1).
    void OnNextButton();
    void OnPreviousButton();
    void OnSettingsButton() {}
    void OnCloseSettings() {}
    // Edits the level whose id the level field holds.
    void OnLoadLevelButton();

    // [Editing] ---------------------------------------------------------------------------------
    // Builds the board of level file `levelId` (bounded to 0..maxLevel - 1); the player's
    // saved progress is left as it is.
    void EditLevel(int levelId);
    int EditedLevel() const;

    // A wall centred at `position`, rotated by the Euler angles (degrees), `scale` units big.
    Engine::SceneObject* AddWall(const Engine::Vector3& position, const Engine::Vector3& euler,
                                 const Engine::Vector3& scale);
    // An enemy standing at `position` (z -1 puts it in the piece's plane).
    EnemyActor* AddEnemy(const Engine::Vector3& position);
    // Removes the enemies standing on cell (x, y) and the level walls over it; how many went.
    int RemoveAt(int x, int y);
    // Removes one level wall or enemy; false for anything else (the border walls included).
    bool Remove(Engine::SceneObject& object);
    // Moves, turns and sizes a level wall or an enemy (an enemy's scale is its own animation's
    // and is left alone). False for anything else.
    bool Place(Engine::SceneObject& object, const Engine::Vector3& position, const Engine::Vector3& euler,
               const Engine::Vector3& scale);
    // Squares a level wall and puts its edges on cell borders: it is turned back square (a
    // block turned nearer a quarter keeps where it stands, its width and height trading
    // places), its size along x and y becomes whole (at least 1) and it keeps the first cell
    // it covered, so the cells it takes stay the same for a whole size, while the piece now
    // stops on a cell centre beside it. The wall then keeps the board rules. False for
    // anything but a level wall.
    bool SnapToCells(Engine::SceneObject& wall);
    // The turn Place takes for a level wall or an enemy (an enemy's is its look's: the enemy
    // itself always stands square on its cell).
    static Engine::Vector3 TurnOf(const Engine::SceneObject& object);
    // The level wall or enemy nearest to cell (x, y) within half a cell, else nullptr.
    Engine::SceneObject* ObjectAt(int x, int y);
    void PlacePiece(const Engine::Vector3& position);
    void PlaceCamera(const Engine::Vector3& position, float fieldOfView);
    // Paints (or clears) the cell at (x, y); false when there is none.
    bool PaintCell(int x, int y, bool painted);

    // [Reading] ---------------------------------------------------------------------------------
    LevelManager* Board() const;
    // The active walls that belong to the level (the border walls left out), in scene order.
    std::vector<Engine::SceneObject*> LevelWalls();
    std::vector<EnemyActor*> Enemies() const;
    bool IsBorderWall(const Engine::SceneObject& object);

    // [Test steering] -----------------------------------------------------------------------
    // Whether the board on show has been steered since it was last as designed.
    bool IsTestSteered() const { return _design.has_value(); }
    // Puts the board back as designed, if test steering changed it: the piece on its start,
    // the enemies standing (those that exploded come back), the cells painted as designed.
    void RestoreDesign();

private:
    // Before the first slide of test steering: the board as designed.
    void KeepDesign();
    // After each board build: remembers its border walls, the last four walls it borrowed.
    void NoteBuild();
    // Takes away the cells under level walls and brings back uncovered ones.
    void SyncCells();

    std::optional<LevelModel> _design;                       // set while test steering has changed the board
    std::vector<std::shared_ptr<EnemyModel>> _designEnemies; // the design's enemy records, in its order
    std::weak_ptr<LevelModel> _builtFrom;
    unsigned long long _builtNumber = 0; // the board's LevelManager::Builds when noted
    std::vector<Engine::Ref<Engine::SceneObject>> _border;
};

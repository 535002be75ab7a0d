// The board builder: turns a level file into a board and answers what play asks about it.
// One per game scene (Vorl::Singleton). It builds when the scene starts and again on restart
// and next level. The board's objects belong to the pools; the manager borrows them for one
// level, keeps every one in PooledActors and returns them all before the next build, so no
// board object is created or destroyed per build once the pools have grown. CellMap,
// CellActors and EnemyActors only refer to borrowed objects.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Board/AreaCapture.h"
#include "Board/CellActor.h"
#include "Board/Direction.h"
#include "Board/LevelModel.h"
#include "Engine/Ref.h"
#include "Vorl/Singleton.h"

class EnemyActor;

namespace Engine {
class SceneObject;
class Text;
} // namespace Engine

class LevelManager : public Vorl::Singleton<LevelManager> {
public:
    // Every cell of the board in build order: column by column from x = 0, each from y = 0 up.
    std::vector<Engine::Ref<CellActor>> CellActors;
    // The enemies not yet sent to explode, in file order.
    std::vector<Engine::Ref<EnemyActor>> EnemyActors;
    // Everything borrowed for this board, in borrowing order.
    std::vector<Engine::Ref<Engine::SceneObject>> PooledActors;
    // The level the board was built from (enemies keep views into it).
    std::shared_ptr<LevelModel> CurrentLevel;
    // Boards built by this manager so far (tools note a new board by it).
    unsigned long long Builds = 0;
    // W x H, indexed x * H + y; empty where a wall covers the position. See CellAt.
    std::vector<Engine::Ref<CellActor>> CellMap;
    Engine::Ref<Engine::Text> LevelPercentageText; // kept with the scene; nothing writes it
    bool IsRandomLevels = false;
    Engine::Ref<Engine::Text> leveltext; // "LEVEL n"

    // The last level loaded by any manager, kept across scene loads; the camera rig, the piece
    // and the steering controller read it when they start.
    static inline std::shared_ptr<const LevelModel> model;

    // Levels won so far (the label shows it plus one), the level to play next, and the id of
    // the level file to load: the smaller of the latter and maxLevel - 1.
    static int GetRawLevel();
    static int GetLevel();
    static int CurrentLevelId();

    // How a level was read: its own file, or a stand-in because that file is missing or refused.
    struct LevelRead {
        bool standIn = false;      // another board was played in its place
        bool missing = false;      // ... because there is no file of that id
        std::string problem;       // what is wrong with the file
        std::string playedInstead; // "level 0" or "a plain board"
    };
    // How the last build read its level.
    LevelRead CurrentLevelRead;
    // The level file the level editor builds in place of the saved progress' level; -1 (the
    // game) builds CurrentLevelId(). The editor's choice never touches the player's progress.
    int EditedLevelId = -1;
    // A board from outside the campaign (a link, the endless run, the designer's test) to build
    // in place of any level file; null builds the campaign's level. Set by the game flow before
    // each build; the builder copies it and never changes the progress for it.
    std::shared_ptr<const LevelModel> BoardToBuild;
    // The level label of that board ("SHARED LEVEL"); empty shows "LEVEL n" of the progress.
    std::string BoardLabel;
    // The label the level text shows for the board being built.
    std::string LevelLabel() const;

    // The level read from "Levels/<id>". A missing or malformed file is logged with the id,
    // what is wrong and what is played instead: level 0, or a built-in board if even that
    // fails. `read`, when given, says which.
    static LevelModel GetLevelData(const std::string& levelId, LevelRead* read = nullptr);

    // Builds the board at start, then writes the level label.
    void OnStart() override;
    // Builds the board of CurrentLevelId(); the argument is not used.
    void LoadNextLevel(int preLevel);

    // Boards built so far by this manager (the game flow tells an attempt on the newest apart).
    unsigned long long BuildCount() const { return Builds; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // The cell at (x, y), or nullptr outside the board or where a wall stands.
    CellActor* CellAt(int x, int y) const;
    // The adjacent cell, or nullptr at the board's edge or a wall. None counts as Right.
    CellActor* GetCellNeighbour(const CellActor& cell, Direction direction) const;
    // The painted share: the cells that are painted or have an enemy still on the board
    // standing on them, over all cells. A cell counts once, however many enemies stand on it;
    // an enemy on a wall or off the board counts nothing. An enemy stands on the cell its
    // position rounds to.
    float GetDrawnPercentage() const;
    // The same, counting trail cells as painted.
    float GetMovingPercentage() const;
    // The board as the capture sees it (x * H + y: a wall, unpainted, painted), kept as the
    // cells change, like the painted and trail counts behind the shares.
    std::span<const Spot> Spots() const { return _spots; }
    // A cell's paint or trail mark changed from the given marks (CellActor reports every
    // change): the counts and the spots follow. Cells that are not on this board are ignored.
    void CellChanged(const CellActor& cell, bool wasDrawn, bool wasDrawing) {
        const int x = cell.GridPosition.x, y = cell.GridPosition.y;
        if (x < 0 || y < 0 || x >= _width || y >= _height) return;
        const size_t at = static_cast<size_t>(x) * static_cast<size_t>(_height) + static_cast<size_t>(y);
        if (CellMap[at].Get() != &cell) return;
        CellChangedAt(at, cell, wasDrawn, wasDrawing);
    }
    // The same for a cell known to stand at position `at` of CellMap (x * H + y): a painter
    // walking the map itself needs no look-up to find the cell's place again.
    void CellChangedAt(size_t at, const CellActor& cell, bool wasDrawn, bool wasDrawing) {
        _painted += static_cast<int>(cell.IsDrawn) - static_cast<int>(wasDrawn);
        _paintedOrTrail += static_cast<int>(cell.IsDrawn || cell.IsDrawing) - static_cast<int>(wasDrawn || wasDrawing);
        _spots[at] = cell.IsDrawn ? Spot::Painted : Spot::Unpainted;
    }
    // Counts the cells of CellMap again: after cells were put on or taken off the board by
    // hand (the level editor's walls).
    void RecountCells();
    // Marks the enemy standing on a newly captured cell.
    void CellIsDrawn(const CellActor& cell);
    // Sends the marked enemies to explode, lowest row first, spread over at most 0.8 s.
    void StartExplosion();
    // Gives a borrowed object back before the next build (an enemy that has exploded): it
    // leaves PooledActors, so the build does not return it a second time.
    void ReturnEarly(Engine::SceneObject& object);

private:
    void BuildWalls(const LevelModel& level);
    void BuildCells(const LevelModel& level);
    void BuildBorder();
    void BuildEnemies(const std::shared_ptr<LevelModel>& level);
    Engine::SceneObject* BorrowWall(const Engine::Vector3& position, const Engine::Vector3& euler,
                                    const Engine::Vector3& scale, bool visible);
    // GetLevelData into `into`, but a level file whose text is the same as the one parsed at
    // the last build is copied, not parsed again (a restart, the next level when it is the
    // same file).
    void ReadLevel(const std::string& levelId, LevelRead* how, LevelModel& into);
    // A level record for the next board. Two take turns: the one the last board but one was
    // built from is filled again once nothing holds it any more (the enemies borrowed for the
    // last board let go of theirs), so that a rebuild allocates nothing.
    std::shared_ptr<LevelModel> FreshLevel();

    std::string _readText;  // the text of the last level file parsed here
    bool _readKept = false; // _readLevel holds what _readText reads as
    std::string _textRead;  // the text read for this build
    LevelModel _readLevel;
    std::shared_ptr<LevelModel> _levels[2];
    std::vector<char> _covered; // the build's LevelFile::CoveredCells

    // Cells of the board whose standing enemies count, each once (see GetDrawnPercentage):
    // those not painted, and with `trailCounts` not in the trail either.
    int EnemyCells(bool trailCounts) const;

    int _width = 0;
    int _height = 0;
    std::vector<Spot> _spots;            // see Spots()
    int _painted = 0;                    // cells of CellMap with IsDrawn
    int _paintedOrTrail = 0;             // ... with IsDrawn or IsDrawing
    mutable std::vector<unsigned> _seen; // per position: the EnemyCells pass that counted it
    mutable unsigned _pass = 0;
};

// The board a player designs, as pure logic with no scene: a W x H grid of whole cells, each
// free, a wall or an enemy, and the piece's start on a free cell. Only sound boards can exist:
// every edit that would break a rule (something off the board, two things on a cell, the piece
// off a free cell, a side outside MinSide..MaxSide) is refused with one line for the player,
// and the board stays as it was. Edits are grouped into steps (a tap, a whole drag, a resize,
// CLEAR) that UNDO and REDO walk back and forth.
//
// The Designer scene and the runner's `designer` commands drive it; it turns into the game's
// LevelModel (walls as blocks on cell borders, the camera framed as the generator frames it)
// and into a link. Main thread only; cheap to copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Board/GridPosition.h"
#include "Board/LevelModel.h"
#include "Levels/LevelLink.h"

enum class DesignThing : uint8_t { Free, Wall, Enemy };
enum class DesignTool { Wall, Enemy, Piece, Erase };
// "wall", "enemy", "piece", "erase".
const char* DesignToolName(DesignTool tool);
std::optional<DesignTool> DesignToolFromName(const std::string& name);

// One state of the design: what each cell holds and where the piece starts.
struct DesignBoard {
    int width = 0;
    int height = 0;
    std::vector<DesignThing> cells; // x * height + y, the game's cell order
    GridPosition piece{0, 0};

    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    DesignThing At(int x, int y) const { return cells[static_cast<size_t>(x * height + y)]; }
    DesignThing& At(int x, int y) { return cells[static_cast<size_t>(x * height + y)]; }
    int Count(DesignThing thing) const;
    friend bool operator==(const DesignBoard&, const DesignBoard&) = default;

    // An empty board of that size, the piece in the bottom-left corner.
    static DesignBoard Empty(int width, int height);
    // Rows top first, one character a cell: '.' free, 'X' wall, 'E' enemy, 'P' the piece
    // (the runner's `dump board` characters), rows joined by `separator`.
    std::string Picture(char separator = '\n') const;
    // The board of such a picture (rows joined by '/' or line feeds), or nothing with the
    // reason in `error` when it is not a sound board.
    static std::optional<DesignBoard> FromPicture(const std::string& picture, std::string& error);
};

class BoardDesign {
public:
    static constexpr int MinSide = 4;
    static constexpr int MaxSide = Levels::LevelLink::MaxSide;
    static constexpr int DefaultWidth = 6;
    static constexpr int DefaultHeight = 8;
    // UNDO reaches back this many steps; older ones are forgotten.
    static constexpr size_t HistoryLimit = 500;

    BoardDesign();
    explicit BoardDesign(DesignBoard board);

    const DesignBoard& Board() const { return _board; }
    DesignTool Tool() const { return _tool; }
    void SetTool(DesignTool tool) { _tool = tool; }

    // Each edit returns the reason it was refused ("" when it was done, or had nothing to do).
    // A tap with the current tool: WALL puts a wall on a free cell and takes one away;
    // ENEMY puts an enemy on a free cell and takes one away; PIECE moves the start to a free
    // cell; ERASE takes a wall or an enemy away.
    std::string Tap(int x, int y);
    // A drag across cells, as one step: the stroke begins on a cell, runs through every cell
    // on the straight line to each next point, and ends. With WALL a stroke that begins on a
    // wall takes walls away, any other lays walls on the free cells it crosses; ERASE clears
    // what it crosses; PIECE carries the piece to the last free cell; ENEMY acts on the first
    // cell only. Cells off the board are passed over.
    std::string BeginStroke(int x, int y);
    void StrokeTo(int x, int y);
    void EndStroke();
    bool Stroking() const { return _stroking; }
    std::string Drag(int x1, int y1, int x2, int y2);

    // A new size that keeps what fits; the piece moves to the nearest free cell when its own
    // is cut off.
    std::string Resize(int width, int height);
    // Takes every wall and enemy away; the piece stays.
    void Clear();
    // False when there is nothing to undo (redo).
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    // Replaces the board, as a step of its own (opening a saved board forgets the history).
    void Replace(DesignBoard board, bool keepHistory);
    // Counts every change of the board, for views and saves that follow it.
    uint64_t Revision() const { return _revision; }

    // The level the game plays: walls merged into blocks on cell borders, enemies and the
    // piece on cell centres in the piece's plane, the camera placed by Levels::FrameBoard.
    LevelModel ToLevel() const;
    // The design of a level, or nothing (with the reason) when the level is not a sound board
    // of whole cells within the sides.
    static std::optional<DesignBoard> FromLevel(const LevelModel& level, std::string& error);
    // The link text of the board, or nothing with the reason.
    std::optional<std::string> Link(std::string* error = nullptr) const;

private:
    // Applies the tool to one cell of a stroke; the reason when it would break a rule.
    std::string Apply(int x, int y, bool first);
    void Commit(const DesignBoard& before);

    DesignBoard _board;
    DesignTool _tool = DesignTool::Wall;
    std::vector<DesignBoard> _undo, _redo;
    bool _stroking = false;
    bool _strokeRemoves = false; // a WALL stroke that began on a wall
    GridPosition _strokeAt{0, 0};
    DesignBoard _strokeBefore;
    uint64_t _revision = 0;
};

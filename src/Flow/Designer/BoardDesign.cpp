// The designed board. Sections:
//   [Board]    the state's picture and its reading back
//   [Edits]    taps, strokes, resize, clear, and the steps of UNDO / REDO
//   [Level]    the game's level record and the link
#include "Flow/Designer/BoardDesign.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

#include "Board/LevelFile.h"
#include "Engine/Log.h"
#include "Levels/BoardRules.h"
#include "Levels/LevelLink.h"

namespace {

std::string CellName(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string OutsideLine(const DesignBoard& board, int x, int y) {
    return "The cell " + CellName(x, y) + " is outside the " + std::to_string(board.width) + " x " +
           std::to_string(board.height) + " board";
}

// Empty when both sides are in range. The lower bound is tested first, so a board too short one
// way and too long the other gets the "at least" line.
std::string SideProblem(int width, int height) {
    if (width < BoardDesign::MinSide || height < BoardDesign::MinSide)
        return "A board is at least " + std::to_string(BoardDesign::MinSide) + " x " +
               std::to_string(BoardDesign::MinSide) + " cells";
    if (width > BoardDesign::MaxSide || height > BoardDesign::MaxSide)
        return "A board is at most " + std::to_string(BoardDesign::MaxSide) + " x " +
               std::to_string(BoardDesign::MaxSide) + " cells";
    return {};
}

} // namespace

const char* DesignToolName(DesignTool tool) {
    switch (tool) {
    case DesignTool::Wall: return "wall";
    case DesignTool::Enemy: return "enemy";
    case DesignTool::Piece: return "piece";
    case DesignTool::Erase: return "erase";
    }
    return "wall";
}

std::optional<DesignTool> DesignToolFromName(const std::string& name) {
    // Compares with DesignToolName's own words, so the two directions cannot disagree. The match
    // is exact, case included, and a new tool must be added to this list to be found.
    for (DesignTool tool : {DesignTool::Wall, DesignTool::Enemy, DesignTool::Piece, DesignTool::Erase})
        if (name == DesignToolName(tool)) return tool;
    return std::nullopt;
}

// [Board] ----------------------------------------------------------------------------------------

int DesignBoard::Count(DesignThing thing) const {
    return static_cast<int>(std::count(cells.begin(), cells.end(), thing));
}

DesignBoard DesignBoard::Empty(int width, int height) {
    DesignBoard board;
    board.width = width;
    board.height = height;
    // The product is taken in int before the cast, so the sides must already be in range;
    // FromPicture, Resize and FromLevel run SideProblem first.
    board.cells.assign(static_cast<size_t>(width * height), DesignThing::Free);
    return board;
}

std::string DesignBoard::Picture(char separator) const {
    std::string text;
    // y grows upwards, so the top row is the highest y and is written first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const DesignThing thing = At(x, y);
            // The piece is not stored in cells, where its own cell counts as Free, so it has to be
            // tested before the cell's content or it would print as a dot.
            text += piece == GridPosition{x, y}   ? 'P'
                    : thing == DesignThing::Wall  ? 'X'
                    : thing == DesignThing::Enemy ? 'E'
                                                  : '.';
        }
        if (y > 0) text += separator;
    }
    return text;
}

std::optional<DesignBoard> DesignBoard::FromPicture(const std::string& picture, std::string& error) {
    // Starts with one row, so rows.front() exists even for an empty picture, which then measures 0
    // x 0 and is refused for its size.
    std::vector<std::string> rows(1);
    for (char c : picture) {
        if (c == '/' || c == '\n') rows.emplace_back();
        else if (c != '\r')
            rows.back() += c;
    }
    // A picture that ends in a line break leaves one empty row behind, and it is dropped here.
    // Only one goes: a second empty row stays and fails the length check below.
    if (!rows.empty() && rows.back().empty() && rows.size() > 1) rows.pop_back();
    const int height = static_cast<int>(rows.size()), width = static_cast<int>(rows.front().size());
    if (std::string why = SideProblem(width, height); !why.empty()) {
        error = why + ", not " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    DesignBoard board = Empty(width, height);
    int pieces = 0;
    for (int row = 0; row < height; ++row) {
        if (static_cast<int>(rows[static_cast<size_t>(row)].size()) != width) {
            error = "the rows of the board are not all " + std::to_string(width) + " cells long";
            return std::nullopt;
        }
        // Row 0 is the top of the picture: with 8 rows it becomes y 7, and row 7 becomes y 0.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) {
            switch (rows[static_cast<size_t>(row)][static_cast<size_t>(x)]) {
            case '.': break;
            case 'X': board.At(x, y) = DesignThing::Wall; break;
            case 'E': board.At(x, y) = DesignThing::Enemy; break;
            case 'P':
                // The cell under the piece stays Free in the grid, which the edits rely on.
                // Further pieces overwrite this position, and the count below then refuses the
                // picture.
                board.piece = {x, y};
                ++pieces;
                break;
            default: error = "the cell " + CellName(x, y) + " holds something unknown"; return std::nullopt;
            }
        }
    }
    if (pieces != 1) {
        error = pieces == 0 ? "the board has no piece" : "the board has more than one piece";
        return std::nullopt;
    }
    return board;
}

// [Edits] ----------------------------------------------------------------------------------------

BoardDesign::BoardDesign() : BoardDesign(DesignBoard::Empty(DefaultWidth, DefaultHeight)) {}

// Takes the board as given, without checks, and starts with no history, so UNDO cannot go behind
// it.
BoardDesign::BoardDesign(DesignBoard board) : _board(std::move(board)) {}

// Turns the change from `before` to the current board into one UNDO step. Callers edit _board
// first and then pass the copy they took. An edit that changed nothing leaves no step, keeps REDO
// and does not move the revision.
void BoardDesign::Commit(const DesignBoard& before) {
    if (before == _board) return;
    _undo.push_back(before);
    if (_undo.size() > HistoryLimit) _undo.erase(_undo.begin());
    // The undone states continued from a board that has now changed another way, so REDO can no
    // longer lead to them.
    _redo.clear();
    ++_revision;
}

// Edits _board directly and records no step; EndStroke commits the whole stroke. `first` marks the
// cell the stroke began on, where ENEMY acts and ERASE explains why the piece stays.
std::string BoardDesign::Apply(int x, int y, bool first) {
    if (!_board.Inside(x, y)) return OutsideLine(_board, x, y);
    DesignThing& thing = _board.At(x, y);
    const bool piece = _board.piece == GridPosition{x, y};
    const std::string cell = CellName(x, y);
    switch (_tool) {
    case DesignTool::Wall:
        if (piece) return "The piece starts on " + cell + ": move it with PIECE first";
        if (thing == DesignThing::Enemy) return "An enemy stands on " + cell + ": erase it first";
        // Follows the choice made at the start of the stroke instead of toggling each cell, so a
        // drag over mixed cells lays walls throughout or removes them throughout.
        thing = _strokeRemoves ? DesignThing::Free : DesignThing::Wall;
        return {};
    case DesignTool::Enemy:
        if (!first) return {};
        if (piece) return "The piece starts on " + cell + ": an enemy needs a free cell";
        if (thing == DesignThing::Wall) return "A wall stands on " + cell + ": an enemy needs a free cell";
        thing = thing == DesignThing::Enemy ? DesignThing::Free : DesignThing::Enemy;
        return {};
    case DesignTool::Piece:
        // The piece's own cell is Free, so dropping it where it already stands passes and changes
        // nothing.
        if (thing != DesignThing::Free)
            return std::string(thing == DesignThing::Wall ? "A wall" : "An enemy") + " stands on " + cell +
                   ": the piece needs a free cell";
        _board.piece = {x, y};
        return {};
    case DesignTool::Erase:
        // Later in a drag the piece's cell falls through to the line below, which writes Free over
        // Free, so the stroke passes over the piece without a word.
        if (piece && first) return "The piece always stays on the board: move it with PIECE";
        thing = DesignThing::Free;
        return {};
    }
    return {};
}

std::string BoardDesign::BeginStroke(int x, int y) {
    // A stroke left open is committed as its own step first, even when the new one is then refused
    // for starting off the board.
    if (_stroking) EndStroke();
    if (!_board.Inside(x, y)) return OutsideLine(_board, x, y);
    _stroking = true;
    _strokeBefore = _board;
    _strokeAt = {x, y};
    // Read before Apply changes the cell; afterwards a fresh wall would look like one the stroke
    // began on.
    _strokeRemoves = _tool == DesignTool::Wall && _board.At(x, y) == DesignThing::Wall;
    // A refusal here does not close the stroke: a WALL drag that begins on an enemy reports it,
    // yet still lays walls on the free cells it reaches.
    return Apply(x, y, true);
}

void BoardDesign::StrokeTo(int x, int y) {
    // Staying on the same cell returns early, which also keeps steps above zero for the divisions
    // below.
    if (!_stroking || GridPosition{x, y} == _strokeAt) return;
    // Every cell on the line from the last one, so a quick finger skips none.
    const int dx = x - _strokeAt.x, dy = y - _strokeAt.y;
    // One step per cell along the longer axis. From 0,0 to 4,2 that is 4 steps, through 1,1, 2,1,
    // 3,2 and 4,2, as lround takes halves away from zero.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 1; i <= steps; ++i) {
        const int cx = _strokeAt.x + static_cast<int>(std::lround(static_cast<double>(dx) * i / steps));
        const int cy = _strokeAt.y + static_cast<int>(std::lround(static_cast<double>(dy) * i / steps));
        if (_board.Inside(cx, cy)) Apply(cx, cy, false);
    }
    // Kept even when the point is off the board, so a finger that comes back in draws the line
    // from where it really was.
    _strokeAt = {x, y};
}

void BoardDesign::EndStroke() {
    // Does nothing without an open stroke, so the other edits can call it first without asking.
    if (!_stroking) return;
    _stroking = false;
    Commit(_strokeBefore);
}

std::string BoardDesign::Tap(int x, int y) {
    std::string refusal = BeginStroke(x, y);
    EndStroke();
    return refusal;
}

std::string BoardDesign::Drag(int x1, int y1, int x2, int y2) {
    std::string refusal = BeginStroke(x1, y1);
    StrokeTo(x2, y2);
    EndStroke();
    return refusal;
}

std::string BoardDesign::Resize(int width, int height) {
    // Checked before EndStroke, so a refused size leaves an open stroke running.
    if (std::string why = SideProblem(width, height); !why.empty()) return why;
    EndStroke();
    const DesignBoard before = _board;
    DesignBoard resized = DesignBoard::Empty(width, height);
    // Cells keep their coordinates, so the board grows or shrinks at its top and right edges while
    // the bottom-left corner stays.
    for (int x = 0; x < std::min(width, before.width); ++x)
        for (int y = 0; y < std::min(height, before.height); ++y) resized.At(x, y) = before.At(x, y);
    // The piece stays, or goes to the free cell nearest its old place on the smaller board.
    const GridPosition wanted{std::min(before.piece.x, width - 1), std::min(before.piece.y, height - 1)};
    resized.piece = wanted;
    // A piece that still fits stands on a cell that was free before, so the search runs only for
    // one that was cut off.
    if (resized.At(wanted.x, wanted.y) != DesignThing::Free) {
        int best = -1;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) {
                const int distance = std::abs(x - wanted.x) + std::abs(y - wanted.y);
                // Distance is counted in steps along x and y. Only a strictly nearer cell wins, so
                // among equals the lowest x is kept, then the lowest y.
                if (resized.At(x, y) == DesignThing::Free && (best < 0 || distance < best)) {
                    best = distance;
                    resized.piece = {x, y};
                }
            }
        if (best < 0) resized.At(wanted.x, wanted.y) = DesignThing::Free; // nothing free: it makes room
    }
    _board = std::move(resized);
    Commit(before);
    return {};
}

void BoardDesign::Clear() {
    EndStroke();
    const DesignBoard before = _board;
    std::fill(_board.cells.begin(), _board.cells.end(), DesignThing::Free);
    Commit(before);
}

bool BoardDesign::Undo() {
    // Commits an open stroke first, so UNDO takes back that whole stroke and not the step before
    // it.
    EndStroke();
    if (_undo.empty()) return false;
    _redo.push_back(std::move(_board));
    _board = std::move(_undo.back());
    _undo.pop_back();
    // Goes up on UNDO as well, although an earlier board returns, so a view that compares
    // revisions sees the change.
    ++_revision;
    return true;
}

bool BoardDesign::Redo() {
    EndStroke();
    if (_redo.empty()) return false;
    // Needs no limit check: UNDO and REDO only move boards between the two lists, so together they
    // hold no more than Commit allowed.
    _undo.push_back(std::move(_board));
    _board = std::move(_redo.back());
    _redo.pop_back();
    ++_revision;
    return true;
}

void BoardDesign::Replace(DesignBoard board, bool keepHistory) {
    // Closes an open stroke while its own board is still in place; ended later, it would commit
    // the old board against the new one.
    EndStroke();
    if (!keepHistory) {
        _undo.clear();
        _redo.clear();
        _board = std::move(board);
        ++_revision;
        return;
    }
    // Replacing the board with an equal one adds no step here, whereas the branch above raises the
    // revision regardless.
    const DesignBoard before = _board;
    _board = std::move(board);
    Commit(before);
}

// [Level] ----------------------------------------------------------------------------------------

LevelModel BoardDesign::ToLevel() const {
    // The board as a link carries it, opened as a link is: the designed board and its link
    // are one board, walls as few blocks on cell borders and the camera framed as for the
    // generator's levels.
    Levels::LevelLink::Contents contents;
    contents.width = _board.width;
    contents.height = _board.height;
    contents.piece = {_board.piece.x, _board.piece.y};
    contents.wallsAsCells = true;
    // One entry per cell in the order of DesignBoard::cells, x * height + y, starting as no wall.
    contents.wallCells.assign(_board.cells.size(), 0);
    for (int x = 0; x < _board.width; ++x)
        for (int y = 0; y < _board.height; ++y) {
            const DesignThing thing = _board.At(x, y);
            if (thing == DesignThing::Wall) contents.wallCells[static_cast<size_t>(x * _board.height + y)] = 1;
            if (thing == DesignThing::Enemy) contents.enemies.push_back({x, y});
        }
    Levels::LevelLink::Decoded opened = Levels::LevelLink::Open(contents);
    // Every edit keeps the board sound, so the link's rules always pass.
    assert(opened.level && "a designed board broke the link's rules");
    // Where NDEBUG removes the assert, a refused board is logged and the fallback level returned,
    // so the empty optional below is never read.
    if (!opened.level) {
        Engine::Log::Error("The designed board cannot be played: " + opened.error);
        return LevelFile::Fallback();
    }
    return std::move(*opened.level);
}

std::optional<DesignBoard> BoardDesign::FromLevel(const LevelModel& level, std::string& error) {
    const int width = level.Dimensions.x, height = level.Dimensions.y;
    if (std::string why = SideProblem(width, height); !why.empty()) {
        error = why + ", not " + std::to_string(width) + " x " + std::to_string(height);
        return std::nullopt;
    }
    std::string problem;
    const std::optional<Levels::Board> board = Levels::Board::FromLevel(level, problem);
    if (!board) {
        error = problem;
        return std::nullopt;
    }
    DesignBoard design = DesignBoard::Empty(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            const int position = board->Position(x, y);
            // Whatever the rules do not count as a cell becomes a wall. enemyAt is negative where
            // no enemy stands.
            if (!board->isCell[static_cast<size_t>(position)]) design.At(x, y) = DesignThing::Wall;
            else if (board->enemyAt[static_cast<size_t>(position)] >= 0)
                design.At(x, y) = DesignThing::Enemy;
        }
    design.piece = {board->X(board->start), board->Y(board->start)};
    return design;
}

std::optional<std::string> BoardDesign::Link(std::string* error) const {
    // Goes through ToLevel, so the link is made from the same level that a test plays.
    return Levels::LevelLink::Encode(ToLevel(), error);
}

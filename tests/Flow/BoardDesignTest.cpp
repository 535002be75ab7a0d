// The designed board: only sound boards can be made, every step can be undone and redone, and
// the board becomes the level the game plays (and comes back from it) unchanged. Boards are
// drawn as text, top row first: '.' free, 'X' wall, 'E' enemy, 'P' the piece.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Board/LevelFile.h"
#include "Flow/Designer/BoardDesign.h"
#include "Levels/BoardRules.h"

namespace {

// A picture that cannot be read fails the test but still yields an empty 4 x 4 board, so the
// caller never reads an empty optional.
DesignBoard Drawn(const std::string& picture) {
    std::string error;
    std::optional<DesignBoard> board = DesignBoard::FromPicture(picture, error);
    EXPECT_TRUE(board) << error;
    return board.value_or(DesignBoard::Empty(4, 4));
}

// One row of the table below: a board, one edit on it and what must come of it. The number of
// values in args tells which operation is meant, so a row needs no separate field for it.
struct Edit {
    const char* name;
    const char* before;
    DesignTool tool;
    // "tap X Y", "drag X1 Y1 X2 Y2" or "size W H"
    std::vector<int> args;
    const char* after;   // the board afterwards (the same as before when refused)
    const char* refusal; // a part of the refusal, "" when the edit is done
};

// Two values are a tap and four a drag. Anything else is a size, written with a leading 0 that is
// never read and only brings the count to three. The tool is set first because taps and drags act
// through it. Returns the design's refusal, empty when the edit was done.
std::string Apply(BoardDesign& design, const Edit& edit) {
    design.SetTool(edit.tool);
    const std::vector<int>& a = edit.args;
    if (a.size() == 2) return design.Tap(a[0], a[1]);
    if (a.size() == 4) return design.Drag(a[0], a[1], a[2], a[3]);
    return design.Resize(a[1], a[2]); // {0, W, H}
}

} // namespace

TEST(BoardDesign, EveryEditKeepsTheBoardSoundAndRefusesWhatWouldBreakIt) {
    // Cells are x, y with 0,0 at the bottom left, while the pictures start with the top row. On a
    // 4 x 4 board the cell 2,1 is thus the third character of the third row, and P in
    // "..../..../..../P..." stands on 0,0.
    const Edit edits[] = {
        {"a wall on a free cell", "..../..../..../P...", DesignTool::Wall, {2, 1}, "..../..../..X./P...", ""},
        {"a tap on a wall takes it away", "..../..../..X./P...", DesignTool::Wall, {2, 1}, "..../..../..../P...", ""},
        {"a wall on the piece",
         "..../..../..../P...",
         DesignTool::Wall,
         {0, 0},
         "..../..../..../P...",
         "The piece starts on 0,0"},
        {"a wall on an enemy",
         "..../.E../..../P...",
         DesignTool::Wall,
         {1, 2},
         "..../.E../..../P...",
         "An enemy stands on 1,2"},
        {"a tap outside the board",
         "..../..../..../P...",
         DesignTool::Wall,
         {4, 0},
         "..../..../..../P...",
         "The cell 4,0 is outside the 4 x 4 board"},
        {"a tap below the board",
         "..../..../..../P...",
         DesignTool::Enemy,
         {1, -1},
         "..../..../..../P...",
         "outside the 4 x 4 board"},
        {"an enemy on a free cell", "..../..../..../P...", DesignTool::Enemy, {3, 3}, "...E/..../..../P...", ""},
        {"an enemy on a wall",
         "...X/..../..../P...",
         DesignTool::Enemy,
         {3, 3},
         "...X/..../..../P...",
         "A wall stands on 3,3"},
        {"an enemy on the piece",
         "..../..../..../P...",
         DesignTool::Enemy,
         {0, 0},
         "..../..../..../P...",
         "The piece starts on 0,0"},
        {"a tap on an enemy takes it away",
         "..../..../.E../P...",
         DesignTool::Enemy,
         {1, 1},
         "..../..../..../P...",
         ""},
        {"the piece to a free cell", "..../..../..../P...", DesignTool::Piece, {2, 2}, "..../..P./..../....", ""},
        {"the piece on an enemy",
         "..../..E./..../P...",
         DesignTool::Piece,
         {2, 2},
         "..../..E./..../P...",
         "An enemy stands on 2,2"},
        {"the piece on a wall",
         "..../..X./..../P...",
         DesignTool::Piece,
         {2, 2},
         "..../..X./..../P...",
         "A wall stands on 2,2"},
        {"erase a wall and an enemy by a drag",
         "..../XXE./..../P...",
         DesignTool::Erase,
         {0, 2, 3, 2},
         "..../..../..../P...",
         ""},
        {"erase the piece",
         "..../..../..../P...",
         DesignTool::Erase,
         {0, 0},
         "..../..../..../P...",
         "The piece always stays"},
        {"a drag lays walls on the free cells it crosses, around the enemy",
         "..../..../..../P.E.",
         DesignTool::Wall,
         {1, 0, 3, 0},
         "..../..../..../PXEX",
         ""},
        {"a drag from a wall takes walls away",
         "..../XXXX/..../P...",
         DesignTool::Wall,
         {1, 2, 3, 2},
         "..../X.../..../P...",
         ""},
        {"a diagonal drag misses no cell",
         "..../..../..../P...",
         DesignTool::Wall,
         {1, 0, 3, 3},
         "...X/..X./..X./PX..",
         ""},
        {"a drag that leaves the board keeps the cells on it",
         "..../..../..../P...",
         DesignTool::Wall,
         {2, 3, 2, 9},
         "..X./..../..../P...",
         ""},
        {"a drag carries the piece to the last free cell",
         "..../..../..X./P...",
         DesignTool::Piece,
         {0, 0, 3, 0},
         "..../..../..X./...P",
         ""},
        {"a narrower board below the smallest",
         "..../..../..../P...",
         DesignTool::Wall,
         {0, 3, 4},
         "..../..../..../P...",
         "at least 4 x 4"},
        {"a taller board above the largest",
         "..../..../..../P...",
         DesignTool::Wall,
         {0, 4, BoardDesign::MaxSide + 1},
         "..../..../..../P...",
         "at most 24 x 24"},
        {"a larger board keeps everything",
         "X.../.E../..../P...",
         DesignTool::Wall,
         {0, 5, 5},
         "...../X..../.E.../...../P....",
         ""},
        {"a smaller board keeps what fits and brings the piece in",
         "....E/.X.../....P/...../.....",
         DesignTool::Wall,
         {0, 4, 4},
         ".X../...P/..../....",
         ""},
        {"a smaller board puts the piece on the nearest free cell",
         "....X/...XP/...../...../.....",
         DesignTool::Wall,
         {0, 4, 4},
         "..PX/..../..../....",
         ""},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // Each edit gets a design of its own, so no step of an earlier row can make CanUndo true.
        BoardDesign design(Drawn(edit.before));
        const std::string refusal = Apply(design, edit);
        // Refusals are matched by a part of their text, but a done edit must return exactly the
        // empty string.
        if (*edit.refusal) EXPECT_NE(refusal.find(edit.refusal), std::string::npos) << refusal;
        else
            EXPECT_EQ(refusal, "");
        const std::string expected = edit.after;
        EXPECT_EQ(design.Board().Picture('/'), expected);
        // A step exists only when the edit was accepted and the board really changed. Recording a
        // refused edit would give the player an undo that does nothing.
        EXPECT_EQ(design.CanUndo(), !*edit.refusal && expected != edit.before) << "a refused edit is no step";
    }
}

TEST(BoardDesign, UndoAndRedoWalkFiftyStepsBackAndForth) {
    BoardDesign design;
    // The fixed seed makes the run repeatable, so a failure at some step can be looked into again.
    std::mt19937 random(7);
    // The test's own history: seen[0] is the starting board and seen[n] the board after n changes.
    // Undo and redo are checked against it.
    std::vector<DesignBoard> seen{design.Board()};
    const DesignTool tools[] = {DesignTool::Wall, DesignTool::Enemy, DesignTool::Piece, DesignTool::Erase};
    // 51 boards are the first one and fifty changes. The loop counts changes rather than attempts,
    // so it runs on past edits that are refused or have no effect.
    while (seen.size() < 51) {
        design.SetTool(tools[random() % 4]);
        // One draw in ten resizes to sides of 4 to 9 and one drags. A draw of 2 clears, but only
        // when the history's length is a multiple of 7, otherwise it taps like the remaining
        // draws, so the board has time to fill up.
        const int kind = static_cast<int>(random() % 10);
        // Read anew in each round because a resize changes the sides, and the random cells must be
        // drawn from the board as it is now.
        const DesignBoard& now = design.Board();
        if (kind == 0) design.Resize(4 + static_cast<int>(random() % 6), 4 + static_cast<int>(random() % 6));
        else if (kind == 1)
            design.Drag(static_cast<int>(random() % now.width), static_cast<int>(random() % now.height),
                        static_cast<int>(random() % now.width), static_cast<int>(random() % now.height));
        else if (kind == 2 && seen.size() % 7 == 0)
            design.Clear();
        else
            design.Tap(static_cast<int>(random() % now.width), static_cast<int>(random() % now.height));
        // Must follow the rule the design uses for its steps: an edit that leaves the board equal
        // adds nothing. If the two differed, every later comparison would be off by one.
        if (!(design.Board() == seen.back())) seen.push_back(design.Board());
    }
    // Walks down from the last board to the first. The asserts stop at the first mismatch, because
    // all the following steps would fail with it.
    for (size_t step = seen.size() - 1; step > 0; --step) {
        ASSERT_TRUE(design.Undo()) << "step " << step;
        ASSERT_EQ(design.Board(), seen[step - 1]) << "undo to step " << step - 1;
    }
    EXPECT_FALSE(design.Undo()) << "nothing before the first board";
    for (size_t step = 1; step < seen.size(); ++step) {
        ASSERT_TRUE(design.Redo());
        ASSERT_EQ(design.Board(), seen[step]) << "redo to step " << step;
    }
    EXPECT_FALSE(design.Redo());
    // A new edit after some undos forgets what was undone.
    design.Undo();
    // Two steps are now waiting to be redone, so the check below has something to lose.
    design.Undo();
    design.SetTool(DesignTool::Piece);
    // Aims at a column the piece is not in, so the tap asks for a real move and not for the place
    // it already has.
    design.Tap(design.Board().piece.x == 0 ? 1 : 0, 0);
    EXPECT_FALSE(design.CanRedo());
}

TEST(BoardDesign, TheLevelIsTheBoardTheGameBuildsAndComesBackTheSame) {
    // A mixed board with walls, enemies and a gap at the edges, a board closed by walls all round,
    // and an empty one with the largest side against the smallest.
    const DesignBoard boards[] = {
        Drawn("..X.../..X.E./XXX.../....../.E..../P....X"),
        Drawn("XXXX/X..X/X.PX/XXXX"),
        DesignBoard::Empty(BoardDesign::MaxSide, BoardDesign::MinSide),
    };
    for (const DesignBoard& board : boards) {
        SCOPED_TRACE(board.Picture('/'));
        const LevelModel level = BoardDesign(board).ToLevel();
        // Check returns the problem as text, so empty means the level file's own rules accept the
        // level.
        EXPECT_TRUE(LevelFile::Check(level).empty()) << LevelFile::Check(level);
        std::string problem;
        // The game's own board rules build from the same level, which tests the conversion against
        // code that is independent of the designer.
        const std::optional<Levels::Board> built = Levels::Board::FromLevel(level, problem);
        ASSERT_TRUE(built) << problem;
        // Every cell that is not a wall must be playable, the piece's and the enemies' included.
        // The closed board has 16 cells and 12 walls, which leaves 4.
        EXPECT_EQ(built->cellCount, board.width * board.height - board.Count(DesignThing::Wall));
        EXPECT_EQ(built->enemyCells.size(), static_cast<size_t>(board.Count(DesignThing::Enemy)));
        // At most, not equal: one wall record may cover several neighbouring cells, so a row such
        // as XXX need not become three records.
        EXPECT_LE(level.WallModels.size(), static_cast<size_t>(board.Count(DesignThing::Wall)));
        std::string error;
        // The way back must undo any joining of walls, which the comparison of the pictures shows
        // cell by cell.
        const std::optional<DesignBoard> back = BoardDesign::FromLevel(level, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->Picture('/'), board.Picture('/'));
    }
    // A level the designer cannot stand for is refused with its reason.
    LevelModel tiny = BoardDesign(DesignBoard::Empty(4, 4)).ToLevel();
    // Only one side is too small. The 9 is allowed, so the refusal must come from the 3 alone.
    tiny.Dimensions = {3, 9};
    std::string error;
    EXPECT_FALSE(BoardDesign::FromLevel(tiny, error));
    EXPECT_NE(error.find("at least 4 x 4"), std::string::npos) << error;
}

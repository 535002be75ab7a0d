// The runner's `designer` command. See DesignerCommands.h.
#include "App/Runner/DesignerCommands.h"

#include <algorithm>
#include <ostream>

#include "App/Runner/Commands.h"
#include "App/Runner/ScriptRunner.h"
#include "Engine/Application.h"
#include "Engine/Input.h"
#include "Engine/JsonInstances.h"
#include "Engine/Log.h"
#include "Engine/Scene.h"
#include "Engine/Screen.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/InputField.h"
#include "Flow/Designer/DesignDrafts.h"
#include "Flow/Designer/Designer.h"
#include "Flow/Designer/DesignerBoardView.h"

namespace App {

// Turns the words after `designer` into actions on the open designer. DesignerCommand checks the
// first word against Known(), deals with leave itself because a test is played in the Game scene,
// and hands the other commands to Run. Run parses the numbers, acts on the designer by touches or
// direct calls, and lets the host run frames so that the scene has reacted before the next script
// line. Script mistakes throw UsageError, while a refusal by the designer is logged or printed and
// the script goes on. DescribeDesigner reads the same design and drafts for the state line.
const char* const DesignerUsage = "designer size W H | tool wall|enemy|piece|erase | tap X Y | drag X1 Y1 X2 Y2 | "
                                  "undo | redo | clear | test | leave | share | boards | new | open N | delete N | "
                                  "rename N NAME";

namespace {

using Args = std::vector<std::string>;

// The longest a proof may take in frames: its budget of work in slices, with room to spare.
constexpr int ShareFrames = 4000;

// The count includes the command word itself, so `size W H` is checked with 3 and the message
// takes one off both numbers: `designer size 5` gives "designer size takes 2 arguments, not 1".
// The arguments must not be empty, since the word is read from the front.
void Expect(const Args& args, size_t count) {
    if (args.size() != count)
        throw UsageError{"designer " + args.front() + " takes " + std::to_string(count - 1) + " argument" +
                         (count == 2 ? "" : "s") + ", not " + std::to_string(args.size() - 1)};
}

// An empty reason means the edit was accepted and logs nothing, so callers can pass the designer's
// answer on without testing it. It does not throw, which is what lets the script go on after a
// refusal.
void Refused(const std::string& what, const std::string& why) {
    if (!why.empty()) Engine::Log::Error("designer " + what + ": " + why);
}

// A finger on the screen: down on the first point, moved through the others a frame each,
// lifted on the last.
void Finger(ScriptRunner& runner, const std::vector<Engine::Vector2>& points) {
    // The list must hold at least one point. Each event gets a frame of its own, so the scene sees
    // the press, the moves and the lift as separate steps: one point makes a tap of two frames,
    // three points a drag of four.
    Engine::Input::QueueTouchDown(0, points.front());
    runner.Host().frame();
    for (size_t i = 1; i < points.size(); ++i) {
        Engine::Input::QueueTouchMove(0, points[i]);
        runner.Host().frame();
    }
    Engine::Input::QueueTouchUp(0, points.back());
    runner.Host().frame();
}

// Where a cell is drawn (a cell off the board: where it would be beyond the grid's edge).
Engine::Vector2 CellPoint(const Designer& designer, int x, int y) {
    return designer.board ? designer.board->CellCentre(x, y) : Engine::Vector2(0.0f);
}

// The saved picture is parsed again just to learn its size. A picture that does not parse is
// listed as "damaged" and its error text dropped, so one bad draft does not stop the listing. A
// good one reads like "2 Maze 8x10".
std::string BoardLine(int number, const DraftBoard& draft) {
    std::string error;
    const std::optional<DesignBoard> board = DesignBoard::FromPicture(draft.board, error);
    return std::to_string(number) + " " + draft.name + " " +
           (board ? std::to_string(board->width) + "x" + std::to_string(board->height) : "damaged");
}

// Runs one designer command in the designer scene (or, for leave, in its test).
void Run(ScriptRunner& runner, Designer& designer, const Args& args) {
    const std::string& what = args.front();
    const DesignBoard& board = Designer::Design().Board();
    if (what == "size") {
        Expect(args, 3);
        const int width = ParseWhole(args[1]), height = ParseWhole(args[2]);
        // Both sides are checked before Resize is called, so a size out of range is a usage error
        // and leaves the board as it was.
        for (int side : {width, height})
            if (side < BoardDesign::MinSide || side > BoardDesign::MaxSide)
                throw UsageError{"a side is " + std::to_string(BoardDesign::MinSide) + " to " +
                                 std::to_string(BoardDesign::MaxSide) + " cells, not " + std::to_string(side)};
        Refused(what, designer.Resize(width, height));
    } else if (what == "tool") {
        Expect(args, 2);
        const std::optional<DesignTool> tool = DesignToolFromName(args[1]);
        if (!tool) throw UsageError{"unknown tool " + Quoted(args[1]) + " (wall, enemy, piece or erase)"};
        designer.ChooseTool(*tool);
    } else if (what == "tap") {
        Expect(args, 3);
        const int x = ParseWhole(args[1]), y = ParseWhole(args[2]);
        // A cell off the board is given straight to Tap, whose returned text is the refusal to
        // log; no touch is queued for it.
        if (!board.Inside(x, y)) {
            Refused(what, designer.Tap(x, y));
        } else {
            // The message is read after Finger returns, because the touches take effect during its
            // frames. Those frames also replace the one at the end of Run, hence the early return.
            Finger(runner, {CellPoint(designer, x, y)});
            Refused(what, designer.Message());
            return;
        }
    } else if (what == "drag") {
        Expect(args, 5);
        const int x1 = ParseWhole(args[1]), y1 = ParseWhole(args[2]), x2 = ParseWhole(args[3]),
                  y2 = ParseWhole(args[4]);
        // Only the first cell has to be on the board. The drag may end outside it, where CellPoint
        // gives a place beyond the grid's edge.
        if (!board.Inside(x1, y1)) {
            Refused(what, designer.Drag(x1, y1, x2, y2));
        } else {
            const Engine::Vector2 from = CellPoint(designer, x1, y1), to = CellPoint(designer, x2, y2);
            // The halfway point gives the scene a move between the ends: from (100, 200) to (300,
            // 200) the finger passes (200, 200).
            Finger(runner, {from, from + (to - from) * 0.5f, to});
            Refused(what, designer.Message());
            return;
        }
    } else if (what == "undo" || what == "redo" || what == "clear") {
        Expect(args, 1);
        if (what == "undo") designer.Undo();
        else if (what == "redo")
            designer.Redo();
        else
            designer.Clear();
        Refused(what, designer.Message());
    } else if (what == "test") {
        Expect(args, 1);
        designer.Test();
    } else if (what == "share") {
        Expect(args, 1);
        designer.Share();
        // The proof advances as frames run, so the script waits here until it ends, the frame
        // limit is reached or the game is asked to quit. If no proof is running after Share, the
        // loop runs no frame and the result is read at once.
        for (int frame = 0; frame < ShareFrames && designer.Proving() && !Engine::Application::IsQuitRequested();
             ++frame)
            runner.Host().frame();
        const Designer::ShareResult& result = designer.LastShare();
        // A result that is not done means the loop stopped before the proof did. The answer goes
        // to the runner's output either way, not to the error log.
        if (result.shared) runner.Out() << "link=" << result.link << " par=" << result.par << '\n';
        else
            runner.Out() << "refused: " << (result.done ? result.reason : "the check did not end") << '\n';
        return;
    } else if (what == "boards") {
        Expect(args, 1);
        const DesignDrafts& drafts = DesignDrafts::Get();
        // Scripts number boards from 1 while the drafts index them from 0, so an open index of 1
        // marks the line that starts with 2.
        for (size_t i = 0; i < drafts.boards.size(); ++i)
            runner.Out() << BoardLine(static_cast<int>(i) + 1, drafts.boards[i])
                         << (drafts.open == static_cast<int>(i) ? " open" : "") << '\n';
        if (drafts.boards.empty()) runner.Out() << "no boards\n";
    } else if (what == "new") {
        Expect(args, 1);
        designer.NewBoard();
    } else if (what == "open" || what == "delete") {
        Expect(args, 2);
        const int number = ParseWhole(args[1]);
        // The number is shifted to an index here, and its range is left to the designer: a false
        // answer becomes the error below.
        const bool done = what == "open" ? designer.OpenBoard(number - 1) : designer.DeleteBoard(number - 1, true);
        if (!done) Engine::Log::Error("designer " + what + ": there is no saved board " + args[1]);
    } else if (what == "rename") {
        if (args.size() < 3) throw UsageError{"designer rename takes a board number and a name"};
        std::string name;
        // The name is all the words from the third on, joined by single spaces, so `rename 2 Big
        // Maze` gives "Big Maze".
        for (size_t i = 2; i < args.size(); ++i) name += (i > 2 ? " " : "") + args[i];
        if (!designer.RenameBoard(ParseWhole(args[1]) - 1, name)) Refused(what, designer.Message());
    } else {
        // DesignerCommand has already turned away words missing from Known(), so this catches a
        // word listed there that has no branch here.
        throw UsageError{"unknown designer command " + Quoted(what)};
    }
    runner.Host().frame();
}

// This list has to match the branches of Run, plus leave. A new command missing from it is
// rejected before Run sees it.
const std::vector<std::string>& Known() {
    static const std::vector<std::string> known{"size",  "tool",  "tap",    "drag", "undo", "redo",   "clear", "test",
                                                "leave", "share", "boards", "new",  "open", "delete", "rename"};
    return known;
}

} // namespace

// The word is checked before the scene is, so a misspelled command throws even when no designer is
// open. The result is false only when the game has been asked to quit; refusals and a wrong scene
// return true.
bool DesignerCommand(ScriptRunner& runner, const Args& args) {
    if (args.empty()) throw UsageError{"expected a designer command"};
    const std::string& what = args.front();
    if (std::find(Known().begin(), Known().end(), what) == Known().end())
        throw UsageError{"unknown designer command " + Quoted(what)};
    if (what == "leave") {
        Expect(args, 1);
        if (Engine::SceneManager::ActiveScene().Name() != "Game") {
            Engine::Log::Error("designer leave: no board is being tested (designer test plays one)");
            return true;
        }
        // The way a player leaves: the game's MENU button, which goes back to the designer.
        if (!Engine::Button::PressBound("LoadHome"))
            Engine::Log::Error("designer leave: the game shows no MENU button");
        runner.Host().frame();
        return !Engine::Application::IsQuitRequested();
    }
    Designer* designer = Designer::Current();
    if (!designer) {
        Engine::Log::Error("designer " + what + ": the designer is not open (press OpenDesigner in the menu)");
        return true;
    }
    Run(runner, *designer, args);
    return !Engine::Application::IsQuitRequested();
}

// Without an open designer the state is left untouched, with no "designer" key added.
void DescribeDesigner(Engine::Json::Document& state) {
    Designer* designer = Designer::Current();
    if (!designer) return;
    const BoardDesign& design = Designer::Design();
    const DesignBoard& board = design.Board();
    Engine::Json::Document rows = Engine::Json::Document::array();
    const std::string picture = board.Picture('\n');
    // Splits the picture into rows. When no newline is left, the end is clamped to the text's
    // size, so the last row is kept and the next start passes the size: "X.\n.P" gives "X." from 0
    // to 2, ".P" from 3 to 5, then stops at 6.
    for (size_t start = 0; start <= picture.size();) {
        const size_t end = std::min(picture.find('\n', start), picture.size());
        rows.push_back(picture.substr(start, end - start));
        start = end + 1;
    }
    Engine::Json::Document described;
    described["width"] = board.width;
    described["height"] = board.height;
    described["tool"] = DesignToolName(design.Tool());
    described["board"] = rows;
    described["message"] = designer->Message();
    described["canUndo"] = design.CanUndo();
    described["canRedo"] = design.CanRedo();
    described["proving"] = designer->Proving();
    described["boardsShown"] = designer->BoardsShown();
    // The last SHARE's answer: the link handed out, or why the board was refused.
    const Designer::ShareResult& shared = designer->LastShare();
    described["shared"] =
        shared.done ? Engine::Json::Document{{"link", shared.link}, {"par", shared.par}, {"reason", shared.reason}}
                    : Engine::Json::Document();
    // The grid key is present only while there is a board view to measure.
    if (designer->board) {
        const Engine::Rect grid = designer->board->GridScreenRect();
        described["grid"] = {{"x", grid.x}, {"y", grid.y}, {"width", grid.width}, {"height", grid.height}};
    }
    described["screen"] = {{"width", Engine::Screen::width}, {"height", Engine::Screen::height}};
    // The list's rows on show: each board's name field, and where it is (pixels).
    Engine::Json::Document rowsShown = Engine::Json::Document::array();
    // Rows that are hidden or have no name field are skipped, so this array can be shorter than
    // the count in "boards".
    for (const Designer::BoardRow& row : designer->boardRows) {
        const Engine::InputField* name = row.name.Get();
        if (!designer->BoardsShown() || !row.row || !row.row->ActiveInHierarchy() || !name) continue;
        const Engine::Vector2 centre = name->ScreenRect().Center();
        rowsShown.push_back({{"name", name->GetText()}, {"x", centre.x}, {"y", centre.y}});
    }
    described["rows"] = rowsShown;
    const DesignDrafts& drafts = DesignDrafts::Get();
    described["boards"] = drafts.boards.size();
    // This is the drafts' own index, counted from 0, unlike the board numbers that the commands
    // take.
    described["open"] = drafts.open;
    state["designer"] = described;
}

} // namespace App

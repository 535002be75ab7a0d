// The designer's controller. Sections:
//   [State]    the design kept across scenes and its drafts record
//   [Frame]    the pointer on the board, the proof's slice, the screen
//   [Tools]    tools, size, clear, undo, redo
//   [Share]    TEST and SHARE
//   [Boards]   the list of the player's boards
#include "Flow/Designer/Designer.h"

#include <algorithm>

#include "Engine/Find.h"
#include "Engine/Input.h"
#include "Engine/Log.h"
#include "Engine/Platform/LinkSharer.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"
#include "Flow/Designer/DesignDrafts.h"
#include "Flow/Designer/DesignerBoardView.h"
#include "Levels/LevelLink.h"
#include "Levels/ProofTask.h"

namespace {

// [State] ----------------------------------------------------------------------------------------

struct KeptDesign {
    // Empty until Design() first fills it, which is how that method knows the drafts have yet to
    // be read.
    std::optional<BoardDesign> design;
    bool problemShown = false; // the drafts record's problem is said once a run
};

// A static in a function belongs to no scene object, so the design stays when the Designer
// component is destroyed and another one starts.
KeptDesign& Kept() {
    static KeptDesign kept;
    return kept;
}

// The chosen tool gets this light face with the dark caption below; the other tools get ToolFace
// with a white caption. Refresh picks between the pairs.
const Engine::Color ChosenFace{0.96f, 0.96f, 0.98f, 1.0f};
const Engine::Color ChosenCaption{0.12f, 0.13f, 0.18f, 1.0f};
const Engine::Color ToolFace{0.22f, 0.24f, 0.31f, 1.0f};

// Reads the stored picture anew on each call, so the row tells what is in the record. One wall and
// three enemies end as "1 wall, 3 enemies".
std::string Describe(const DraftBoard& draft) {
    std::string error;
    const std::optional<DesignBoard> board = DesignBoard::FromPicture(draft.board, error);
    if (!board) return "damaged";
    auto count = [](int n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return std::to_string(board->width) + " x " + std::to_string(board->height) + ", " +
           count(board->Count(DesignThing::Wall), "wall", "walls") + ", " +
           count(board->Count(DesignThing::Enemy), "enemy", "enemies");
}

} // namespace

// The first call may add a board to the drafts, since OpenBoard starts one when none is open.
// Later calls return the same object, whose contents Replace swaps when another board is opened.
BoardDesign& Designer::Design() {
    KeptDesign& kept = Kept();
    if (!kept.design) kept.design.emplace(DesignDrafts::Get().OpenBoard());
    return *kept.design;
}

// Both halves have to go together: a design left in memory would be put into the newly opened
// record by the next Keep.
void Designer::ForgetForTests() {
    Kept() = KeptDesign{};
    DesignDrafts::UnloadForTests();
}

Designer::Designer() = default;
Designer::~Designer() = default;

Designer* Designer::Current() { return Engine::FindObjectOfType<Designer>(); }

// Called every frame, so it writes only when the revision has moved and no stroke is under way; a
// long drag therefore costs one write at its end.
void Designer::KeepDesign() {
    BoardDesign& design = Design();
    if (design.Stroking() || design.Revision() == _keptRevision) return;
    // Noted before the write, so a failed write is not tried again each frame. The next change to
    // the design, with its new revision, tries again.
    _keptRevision = design.Revision();
    DesignDrafts& drafts = DesignDrafts::Get();
    drafts.Keep(design.Board());
    if (std::string failure = drafts.Write(); !failure.empty()) Say(failure);
}

// [Frame] ----------------------------------------------------------------------------------------

void Designer::OnStart() {
    BoardDesign& design = Design();
    // The design came from the record or was kept before the last scene ended, so the first frame
    // has nothing to write.
    _keptRevision = design.Revision();
    // A board opened now is the one the list names as open.
    DesignDrafts::Get().Keep(design.Board());
    // LoadProblem only returns text that Get has set, so it is asked after the calls above have
    // opened the record. The flag sits in Kept(), which keeps the line from coming back each time
    // the scene is entered.
    if (!Kept().problemShown && !DesignDrafts::LoadProblem().empty()) {
        Kept().problemShown = true;
        Say(DesignDrafts::LoadProblem());
    }
    HideBoards();
    Refresh();
}

// The order matters: input comes first, so the proof sees a change made in this same frame and
// stops before spending a slice on it. Keeping and drawing follow, so both work from the frame's
// final design.
void Designer::OnUpdate() {
    ReadPointer();
    AdvanceProof();
    KeepDesign();
    Refresh();
}

void Designer::OnDestroy() {
    // KeepDesign does nothing during a stroke, so the stroke is closed first; otherwise a drag cut
    // short by the scene's end would not be kept.
    Design().EndStroke();
    KeepDesign();
}

// Follows one finger at a time: while _finger is set, other touches are ignored, and a new stroke
// can begin only in a frame after it was released.
void Designer::ReadPointer() {
    DesignerBoardView* view = board.Get();
    if (!view) return;
    BoardDesign& design = Design();
    const std::vector<Engine::Touch>& touches = Engine::Input::Touches();
    if (_finger >= 0) {
        const auto touch = std::find_if(touches.begin(), touches.end(),
                                        [this](const Engine::Touch& t) { return t.fingerId == _finger; });
        // The finger can be missing from the list without an Ended or Canceled phase having been
        // seen here. The stroke is closed all the same, or the design would never be kept again.
        if (touch == touches.end()) {
            design.EndStroke();
            _finger = -1;
            return;
        }
        // A finger off the cells draws nothing but keeps its stroke, and goes on drawing when it
        // returns. The last position is used before the phase is looked at, so the cell where the
        // finger lifts counts too.
        if (std::optional<GridPosition> cell = view->CellAt(touch->position)) design.StrokeTo(cell->x, cell->y);
        if (touch->phase == Engine::TouchPhase::Ended || touch->phase == Engine::TouchPhase::Canceled) {
            design.EndStroke();
            _finger = -1;
        }
        return;
    }
    // Checked after the followed finger, so an open list stops new strokes but still lets the
    // current finger be released.
    if (BoardsShown()) return;
    for (const Engine::Touch& touch : touches) {
        if (touch.phase != Engine::TouchPhase::Began) continue;
        if (std::optional<GridPosition> cell = view->CellAt(touch.position)) {
            if (_proof) CancelProof("The check stopped: the board changed.");
            _finger = touch.fingerId;
            // The finger is followed even when the answer is a refusal, so the refusal is not
            // repeated while it stays down. An empty answer clears the line.
            Say(design.BeginStroke(cell->x, cell->y));
            return;
        }
        // Reached only for a touch on no cell. Within the view's area the player is told why
        // nothing happened; a touch elsewhere gets no answer.
        if (view->AreaScreenRect().Contains(touch.position)) Say("That is outside the board: tap one of its cells.");
    }
}

// Copies the state of the design into the scene, never the other way. It runs each frame and again
// at the end of most handlers, and skips whatever the scene has not wired.
void Designer::Refresh() {
    const BoardDesign& design = Design();
    if (DesignerBoardView* view = board.Get()) view->Show(design.Board());
    if (Engine::Text* label = widthLabel.Get()) label->text = std::to_string(design.Board().width);
    if (Engine::Text* label = heightLabel.Get()) label->text = std::to_string(design.Board().height);
    for (const ToolButton& button : toolButtons) {
        const bool chosen = button.tool == design.Tool();
        if (button.face) button.face->color = chosen ? ChosenFace : ToolFace;
        if (button.caption) button.caption->color = chosen ? ChosenCaption : Engine::Color::White();
    }
    if (Engine::Button* undo = undoButton.Get()) undo->interactable = design.CanUndo();
    if (Engine::Button* redo = redoButton.Get()) redo->interactable = design.CanRedo();
    if (Engine::Text* line = message.Get()) line->text = _message;
}

// An empty line clears the message. Only a new, non-empty line is logged, so saying the same thing
// many times leaves one entry; the comparison has to come before the move replaces the old text.
void Designer::Say(std::string line) {
    if (!line.empty() && line != _message) Engine::Log::Info("Designer: " + line);
    _message = std::move(line);
    if (Engine::Text* text = message.Get()) text->text = _message;
}

void Designer::Leave() {
    Design().EndStroke();
    KeepDesign();
    // The time scale is global and outlasts the scene, so it is put back to normal before the menu
    // loads.
    Engine::Time::timeScale = 1.0f;
    Engine::SceneManager::LoadScene("MHome");
}

// [Tools] ----------------------------------------------------------------------------------------

void Designer::ChooseTool(DesignTool tool) {
    Design().SetTool(tool);
    // Clears a refusal that belonged to the tool used before.
    Say({});
    Refresh();
}

std::string Designer::Resize(int width, int height) {
    std::string refusal = Design().Resize(width, height);
    Say(refusal);
    Refresh();
    return refusal;
}

// Only adds the step to the present width; whether the new size is allowed is left to
// BoardDesign::Resize, whose refusal is shown by Resize.
void Designer::WiderOrNarrower(int change) {
    const DesignBoard& now = Design().Board();
    Resize(now.width + change, now.height);
}

void Designer::TallerOrShorter(int change) {
    const DesignBoard& now = Design().Board();
    Resize(now.width, now.height + change);
}

void Designer::Clear() {
    Design().Clear();
    Say({});
    Refresh();
}

void Designer::Undo() {
    Say(Design().Undo() ? std::string() : "Nothing to undo.");
    Refresh();
}

void Designer::Redo() {
    Say(Design().Redo() ? std::string() : "Nothing to redo.");
    Refresh();
}

// Goes straight to the design, past ReadPointer, so it works without a touch and even while the
// list is shown. A running proof notices the new revision on the next frame.
std::string Designer::Tap(int x, int y) {
    std::string refusal = Design().Tap(x, y);
    Say(refusal);
    Refresh();
    return refusal;
}

std::string Designer::Drag(int x1, int y1, int x2, int y2) {
    std::string refusal = Design().Drag(x1, y1, x2, y2);
    Say(refusal);
    Refresh();
    return refusal;
}

// [Share] ----------------------------------------------------------------------------------------

void Designer::Test() {
    // The stroke is closed and the design kept before the scene changes, so the board played is
    // also the board on the device.
    Design().EndStroke();
    KeepDesign();
    CancelProof(nullptr);
    // The session gets the level and the name of the scene to return to before the Game scene is
    // loaded.
    BoardSession::PlayBoard(BoardSource::Designer, Design().ToLevel(), SceneName);
    Engine::SceneManager::LoadScene("Game");
}

// Takes a copy of the board and sets up the proof; the work itself is done by AdvanceProof over
// the following frames. Until that ends, LastShare has done = false.
void Designer::Share() {
    Design().EndStroke();
    KeepDesign();
    _lastShare = {};
    _proofLevel = Design().ToLevel();
    // The link must carry the board before the proof is worth its time.
    std::string problem;
    if (!Levels::LevelLink::Encode(_proofLevel, &problem)) {
        _lastShare.done = true;
        _lastShare.reason = problem;
        Say("This board cannot be shared: " + problem);
        return;
    }
    _proof = std::make_unique<Levels::ProofTask>(_proofLevel);
    // Ties the proof to this state of the design: any other revision later means that the copy no
    // longer matches the board on screen.
    _proofRevision = Design().Revision();
    Say("Checking the level\u2026");
}

// Does nothing when no proof runs, so callers need not check. With nullptr it stops without a
// word, for callers that show their own message or leave the scene. LastShare is not filled in, so
// its done stays false.
void Designer::CancelProof(const char* why) {
    if (!_proof) return;
    _proof.reset();
    if (why) Say(why);
}

void Designer::AdvanceProof() {
    if (!_proof) return;
    // Catches every way of editing, such as undo, clear or a new size, without each of them having
    // to stop the proof itself.
    if (Design().Revision() != _proofRevision) {
        CancelProof("The check stopped: the board changed.");
        return;
    }
    // False means there is work left: the task keeps its progress and goes on with another slice
    // next frame.
    if (!_proof->Advance(ProofSliceSeconds)) return;
    ShareResult result;
    result.done = true;
    if (_proof->Proven()) {
        result.par = _proof->Par();
        std::string error;
        // Encodes the copy that was proven, not the design, so link and par belong to the same
        // board.
        if (std::optional<std::string> link = Levels::LevelLink::Encode(_proofLevel, &error)) {
            result.shared = true;
            result.link = *link;
            const std::string note = Engine::LinkSharer::Current().Share("A Slidepaint board", *link);
            // The sharer's note is added only if there is one: a par of 12 shows as "PAR 12", or
            // as "PAR 12. " followed by the note.
            Say("PAR " + std::to_string(result.par) + (note.empty() ? std::string() : ". " + note));
        } else {
            result.reason = error;
            Say("This board cannot be shared: " + error);
        }
    } else {
        result.reason = _proof->Reason();
        Say("This board cannot be cleared: " + result.reason);
    }
    // The result is stored whole before the task is let go, so once Proving() turns false after a
    // finished check, LastShare already holds the answer.
    _lastShare = result;
    _proof.reset();
}

// [Boards] ---------------------------------------------------------------------------------------

void Designer::ShowBoards() {
    Design().EndStroke();
    // The rows are described from the record, so the present design goes into it first; otherwise
    // the open board's row would show older counts.
    KeepDesign();
    _armedDelete = -1;
    if (Engine::SceneObject* panel = boardsPanel.Get()) panel->SetActive(true);
    RefreshBoards();
}

void Designer::HideBoards() {
    _armedDelete = -1;
    if (Engine::SceneObject* panel = boardsPanel.Get()) panel->SetActive(false);
}

bool Designer::BoardsShown() const {
    const Engine::SceneObject* panel = boardsPanel.Get();
    return panel && panel->ActiveSelf();
}

// StartNew marks the new entry as open, and only then is the design replaced, so later edits are
// kept in that entry and not in the one before.
void Designer::NewBoard() {
    CancelProof(nullptr);
    DesignDrafts& drafts = DesignDrafts::Get();
    drafts.StartNew();
    Design().Replace(drafts.OpenBoard(), false);
    // The record already holds this board and is written just below, so KeepDesign need not write
    // it again on the next frame.
    _keptRevision = Design().Revision();
    if (std::string failure = drafts.Write(); !failure.empty()) Say(failure);
    else
        Say("A new board: " + drafts.boards.front().name + ".");
    _page = 0;
    HideBoards();
}

// The board is read before anything is changed, so a bad index or a damaged picture leaves the
// design, the open mark and a running proof as they were.
bool Designer::OpenBoard(int index) {
    DesignDrafts& drafts = DesignDrafts::Get();
    std::string error;
    const std::optional<DesignBoard> opened = drafts.BoardAt(index, error);
    if (!opened) {
        Say("That board cannot be opened: " + error + ".");
        return false;
    }
    CancelProof(nullptr);
    // The mark and the design have to change together: Keep stores the design under the open
    // index, so moving only one of them would write one board over another.
    drafts.Open(index);
    Design().Replace(*opened, false);
    _keptRevision = Design().Revision();
    if (std::string failure = drafts.Write(); !failure.empty()) Say(failure);
    else
        Say("Opened " + drafts.boards[static_cast<size_t>(index)].name + ".");
    HideBoards();
    return true;
}

// Returns true only when a board was removed. Arming a row returns false, and asking for a
// different row moves the arming there instead of deleting.
bool Designer::DeleteBoard(int index, bool force) {
    DesignDrafts& drafts = DesignDrafts::Get();
    if (index < 0 || index >= static_cast<int>(drafts.boards.size())) return false;
    if (!force && _armedDelete != index) {
        _armedDelete = index; // a second tap deletes
        RefreshBoards();
        return false;
    }
    _armedDelete = -1;
    // Read before Remove, which sets the mark to -1 when the open board goes.
    const bool wasOpen = drafts.open == index;
    drafts.Remove(index);
    if (wasOpen) {
        // The board being designed went: the designer goes on with the newest one left, or a
        // fresh one.
        if (!drafts.boards.empty()) drafts.Open(0);
        CancelProof(nullptr);
        Design().Replace(drafts.OpenBoard(), false);
        _keptRevision = Design().Revision();
    }
    if (std::string failure = drafts.Write(); !failure.empty()) Say(failure);
    // Removing the last row of the last page would leave an empty page. With 13 boards on pages of
    // six the last page is 2; after one is deleted, (12 - 1) / 6 = 1, so the list steps back. An
    // empty list gives page 0.
    _page = std::min(_page, std::max(0, (static_cast<int>(drafts.boards.size()) - 1) / RowsPerPage));
    RefreshBoards();
    return true;
}

// Share works on the design being edited, so the board is opened first and stays open afterwards.
// When it cannot be opened, no proof starts and OpenBoard's message remains.
void Designer::ShareBoard(int index) {
    if (OpenBoard(index)) Share();
}

bool Designer::RenameBoard(int index, const std::string& name) {
    DesignDrafts& drafts = DesignDrafts::Get();
    if (!drafts.Rename(index, name)) {
        Say("A board's name needs a letter or a digit.");
        return false;
    }
    if (std::string failure = drafts.Write(); !failure.empty()) Say(failure);
    RefreshBoards();
    return true;
}

// Steps past either end stay on the first or last page: 13 boards give last = (13 - 1) / 6 = 2.
// The armed delete is dropped, so a row armed on one page cannot be deleted by a single tap after
// coming back.
void Designer::NextPage(int change) {
    const int boards = static_cast<int>(DesignDrafts::Get().boards.size());
    const int last = std::max(0, (boards - 1) / RowsPerPage);
    _page = std::clamp(_page + change, 0, last);
    _armedDelete = -1;
    RefreshBoards();
}

void Designer::RefreshBoards() {
    const DesignDrafts& drafts = DesignDrafts::Get();
    for (size_t slot = 0; slot < boardRows.size(); ++slot) {
        const BoardRow& row = boardRows[slot];
        // Page 1, slot 2 is list index 1 * 6 + 2 = 8. Slots past the end of the list are hidden
        // and skipped before the list is indexed.
        const int index = _page * RowsPerPage + static_cast<int>(slot);
        const bool used = index < static_cast<int>(drafts.boards.size());
        if (row.row) row.row->SetActive(used);
        if (!used) continue;
        const DraftBoard& draft = drafts.boards[static_cast<size_t>(index)];
        // A field being typed in is left alone, so a refresh does not wipe a half-written name.
        if (Engine::InputField* name = row.name.Get(); name && !name->IsFocused())
            name->SetTextWithoutNotify(draft.name);
        if (row.detail) row.detail->text = (drafts.open == index ? "Open now: " : "") + Describe(draft);
        if (row.deleteCaption) row.deleteCaption->text = _armedDelete == index ? "SURE?" : "DELETE";
    }
    if (Engine::Text* note = boardsNote.Get()) {
        std::string line = DesignDrafts::LoadProblem();
        if (drafts.boards.empty()) line += (line.empty() ? "" : " ") + std::string("No boards yet.");
        else if (line.empty())
            line = "Tap a name to rename the board.";
        else if (drafts.boards.size() > static_cast<size_t>(RowsPerPage))
            line += (line.empty() ? "" : " ") + std::string("Page ") + std::to_string(_page + 1) + " of " +
                    std::to_string((drafts.boards.size() - 1) / RowsPerPage + 1);
        note->text = line;
    }
}

// Does not check the range: an unused slot gives an index past the list, which OpenBoard,
// DeleteBoard and RenameBoard refuse.
int Designer::RowIndex(int slot) const { return _page * RowsPerPage + slot; }

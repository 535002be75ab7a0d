// The player's level designer, the controller of the "Designer" scene: it takes taps and drags
// on the board (the first finger, or the held mouse button, which the window turns into that
// finger), runs the tool buttons, TEST (the board played in the Game scene, which comes back
// here), SHARE (the board proven in slices of at most 4 ms a frame, then its link handed to
// the device) and the list of the player's boards.
//
// The design itself lives outside the scene (Design()), in memory for the run and in the
// drafts record on the device, so a test in the Game scene, a reload or a restart finds it as
// it was left. The scene's buttons are bound to the public handlers below by name, so the
// runner's `press` reaches them too. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Flow/Designer/BoardDesign.h"
#include "Levels/ProofTask.h"

namespace Engine {
class Button;
class InputField;
class Image;
class SceneObject;
class Text;
} // namespace Engine
namespace Levels {
class ProofTask;
} // namespace Levels
class DesignerBoardView;

class Designer : public Engine::Component {
public:
    static constexpr const char* SceneName = "Designer";
    // Work a frame asks of the proof, in seconds (a call ends within 4 ms).
    static constexpr double ProofSliceSeconds = Levels::FrameSliceSeconds;

    // Wired by the scene.
    Engine::Ref<DesignerBoardView> board;
    Engine::Ref<Engine::Text> message;
    Engine::Ref<Engine::Text> widthLabel, heightLabel;
    struct ToolButton {
        DesignTool tool;
        Engine::Ref<Engine::Image> face;
        Engine::Ref<Engine::Text> caption;
    };
    std::vector<ToolButton> toolButtons;
    Engine::Ref<Engine::Button> undoButton, redoButton;
    // The list of the player's boards: its panel, and one row per slot of a page.
    Engine::Ref<Engine::SceneObject> boardsPanel;
    struct BoardRow {
        Engine::Ref<Engine::SceneObject> row;
        Engine::Ref<Engine::InputField> name; // tap to rename
        Engine::Ref<Engine::Text> detail;
        Engine::Ref<Engine::Text> deleteCaption;
    };
    std::vector<BoardRow> boardRows;
    Engine::Ref<Engine::Text> boardsNote;

    // The design, kept across scenes; read from the drafts record on first use.
    static BoardDesign& Design();
    // The designer of the loaded scene, or nullptr.
    static Designer* Current();
    // Forgets the design and the drafts record (tests that start over in one process).
    static void ForgetForTests();

    Designer();
    ~Designer() override;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // [Tools] -----------------------------------------------------------------------------------
    void ChooseTool(DesignTool tool);
    // The result line of an edit (shown, and returned for the runner: empty when done).
    std::string Resize(int width, int height);
    void WiderOrNarrower(int change);
    void TallerOrShorter(int change);
    void Clear();
    void Undo();
    void Redo();
    // Edits as a finger would make them, for the runner (cells, not pixels).
    std::string Tap(int x, int y);
    std::string Drag(int x1, int y1, int x2, int y2);

    // [Test and share] --------------------------------------------------------------------------
    // Plays the board in the Game scene; leaving it comes back here.
    void Test();
    // Starts proving the board; when it is proven its link goes to the device.
    void Share();
    bool Proving() const { return _proof != nullptr; }
    struct ShareResult {
        bool done = false;
        bool shared = false;
        int par = 0;
        std::string link;   // the link text when shared
        std::string reason; // why not, when refused
    };
    const ShareResult& LastShare() const { return _lastShare; }

    // [Boards] ----------------------------------------------------------------------------------
    void ShowBoards();
    void HideBoards();
    bool BoardsShown() const;
    void NewBoard();
    // Index in the list, newest first.
    bool OpenBoard(int index);
    // The first call arms the row's DELETE, the second removes the board (force: at once).
    bool DeleteBoard(int index, bool force = false);
    void ShareBoard(int index);
    bool RenameBoard(int index, const std::string& name);
    void NextPage(int change);
    // The list index of a row slot of the page shown.
    int RowIndex(int slot) const;
    static constexpr int RowsPerPage = 6;

    // The line under the board: a refusal, a note, the proof's progress or its answer.
    const std::string& Message() const { return _message; }
    void Say(std::string line);
    // Back to the menu.
    void Leave();

private:
    void Refresh();
    void RefreshBoards();
    void ReadPointer();
    void AdvanceProof();
    void KeepDesign();
    void CancelProof(const char* why);

    std::string _message;
    std::unique_ptr<Levels::ProofTask> _proof;
    uint64_t _proofRevision = 0;
    LevelModel _proofLevel;
    ShareResult _lastShare;
    int _finger = -1; // the finger drawing on the board, or -1
    uint64_t _keptRevision = 0;
    int _page = 0;
    int _armedDelete = -1;
};

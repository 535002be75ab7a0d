// The proof of the board being played: every board the Game scene builds is proven winnable by
// Levels::ProofTask, a slice of at most 4 ms a frame on every platform, so no frame is
// held; its par then shows under the level label. A board from a link or the endless run is
// held until proven: the start prompt takes no tap and hides its words, and a board that is
// not proven is never played: a panel says why, with a way back to the menu. Campaign boards
// (proven already by the levels check) and the designer's tests are proven alongside play and
// never held. A rebuild of the same board (restart) keeps its proof, and a board that comes with
// its proof done (BoardSession::GiveProof: the endless run's next board) is not proven again.
//
// "Checking the level…" stands in the par's place once a proof has run NoteAfterSeconds of
// real time. One per game scene; it follows LevelManager's builds and writes the verdict into
// BoardSession (Proven, Par).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Ref.h"
#include "Levels/ProofTask.h"

namespace Engine {
class Button;
class SceneObject;
class Text;
} // namespace Engine

struct LevelModel;

class BoardProof : public Engine::Component {
public:
    // The most work a frame asks of the proof (Levels::FrameSliceSeconds: a call then ends
    // within 4 ms).
    static constexpr double SliceSeconds = Levels::FrameSliceSeconds;
    static constexpr double NoteAfterSeconds = 0.2; // real time before the checking note shows

    // The slice this proof gives itself each frame: SliceSeconds, never more (tests take less, to
    // watch a proof that lasts).
    double sliceSeconds = SliceSeconds;
    Engine::Ref<Engine::Text> parText;             // under the level label
    Engine::Ref<Engine::Button> startPrompt;       // shut while a held board is unproven
    Engine::Ref<Engine::SceneObject> promptWords;  // the prompt's "TAP TO START", hidden then
    Engine::Ref<Engine::SceneObject> refusedPanel; // a held board that is not proven
    Engine::Ref<Engine::Text> refusedReason;

    void OnCreate() override;
    void OnUpdate() override;

    // The proof of the current board (null before the first build).
    const Levels::ProofTask* Task() const { return _task.get(); }
    bool Done() const { return _task && _task->Done(); }
    // The current board waits for its proof before play (a link's, an endless run's).
    bool Holds() const { return _holds; }
    // The board is refused: held, and proven not to be winnable or not proven in the budget.
    bool Refused() const { return _holds && Done() && !_task->Proven(); }

    // The panel's line for a refused board: the task's reason as the player reads it.
    static std::string RefusalLine(const Levels::ProofTask& task);
    // The board as a list of numbers into `key` (cleared first): two boards give the same list
    // exactly when LevelFile::Write gives them the same text, at a small part of its cost. A
    // rebuild is told from a new board by it.
    static void BoardKey(const LevelModel& level, std::vector<uint32_t>& key);

private:
    void Begin();
    void Finish();
    void ShowGate();

    std::shared_ptr<Levels::ProofTask> _task;
    unsigned long long _build = 0;   // the LevelManager build the task belongs to
    std::vector<uint32_t> _boardKey; // that board's BoardKey, so a rebuild of it keeps the proof
    std::vector<uint32_t> _buildKey; // the BoardKey of the board just built
    double _startedAt = 0.0;         // real time the proof began
    bool _holds = false;
};

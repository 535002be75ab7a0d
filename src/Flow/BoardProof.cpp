// The proof of the board being played. See BoardProof.h.
#include "Flow/BoardProof.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <type_traits>

#include "Board/LevelManager.h"
#include "Board/LevelModel.h"
#include "Engine/Json.h"
#include "Engine/Math.h"
#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Flow/BoardSession.h"

namespace {

void ShowObject(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

template <class T>
struct IsList : std::false_type {};
template <class T, class A>
struct IsList<std::vector<T, A>> : std::true_type {};

// Walks a level's records as the level file's writer does and lists every value: each number
// as its bits (every one that is not finite as one value, since the file writes them all as
// null), each list with its length first. The field names and the layout of the text follow
// from the record types, which both boards share.
class KeyWriter {
public:
    explicit KeyWriter(std::vector<uint32_t>& key) : _key(key) {}

    template <class F>
    void operator()(std::string_view /*name*/, F& field) {
        Add(field);
    }

    template <class T>
    void Add(T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            _key.push_back(value ? 1u : 0u);
        } else if constexpr (std::is_same_v<T, float>) {
            _key.push_back(std::isfinite(value) ? Engine::Math::Bits(value) : 0x7fc00000u);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) <= sizeof(uint32_t), "a level's whole numbers are 32 bits");
            _key.push_back(static_cast<uint32_t>(value));
        } else if constexpr (std::is_same_v<T, Engine::Vector2>) {
            Add(value.x);
            Add(value.y);
        } else if constexpr (std::is_same_v<T, Engine::Vector3>) {
            Add(value.x);
            Add(value.y);
            Add(value.z);
        } else if constexpr (IsList<T>::value) {
            _key.push_back(static_cast<uint32_t>(value.size()));
            for (auto& item : value) Add(item);
        } else {
            static_assert(Engine::Json::Record<T>, "a level holds records, lists, numbers and flags");
            value.Fields(*this);
        }
    }

private:
    std::vector<uint32_t>& _key;
};

} // namespace

std::string BoardProof::RefusalLine(const Levels::ProofTask& task) {
    std::string line =
        task.Reason().empty() ? std::string("it is ") + Levels::VerdictName(task.Verdict()) : task.Reason();
    line[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    if (line.back() != '.') line += '.';
    return line;
}

void BoardProof::BoardKey(const LevelModel& level, std::vector<uint32_t>& key) {
    key.clear();
    KeyWriter writer(key);
    writer.Add(const_cast<LevelModel&>(level)); // the walk only reads; Fields serves both ways
}

void BoardProof::OnCreate() { ShowObject(refusedPanel, false); }

void BoardProof::OnUpdate() {
    const LevelManager* board = LevelManager::instance.Get();
    if (!board || !board->CurrentLevel) return;
    if (board->BuildCount() != _build) {
        // The frame that built the board has done its share: the slices start with the next.
        _build = board->BuildCount();
        Begin();
        ShowGate();
        return;
    }
    if (_task && !_task->Done()) {
        if (_task->Advance(std::min(sliceSeconds, SliceSeconds))) Finish();
        else if (parText && Engine::Time::ReadRealtime() - _startedAt >= NoteAfterSeconds)
            parText->text = "Checking the level\u2026";
    }
    ShowGate();
}

void BoardProof::Begin() {
    const LevelManager& board = *LevelManager::instance.Get();
    const BoardSource source = BoardSession::Source();
    _holds = source == BoardSource::Link || source == BoardSource::Endless;
    BoardKey(*board.CurrentLevel, _buildKey);
    // The same board again (a restart): its proof, done or under way, still holds.
    if (_task && _buildKey == _boardKey) {
        if (_task->Done()) Finish();
        return;
    }
    _boardKey.swap(_buildKey);
    if (std::shared_ptr<Levels::ProofTask> given = BoardSession::TakeProof(); given && given->Done()) {
        _task = std::move(given);
        Finish();
        return;
    }
    _task = std::make_shared<Levels::ProofTask>(*board.CurrentLevel);
    _startedAt = Engine::Time::ReadRealtime();
    BoardSession::SetProof(false, 0);
    if (parText) parText->text.clear();
    if (_task->Done()) Finish(); // a board the solver's model cannot stand for
}

void BoardProof::Finish() {
    const Levels::ProofTask& task = *_task;
    BoardSession::SetProof(task.Proven(), task.Par(), task.Verdict() == Levels::ProofVerdict::Shortest);
    if (task.Proven()) {
        if (parText) parText->text = BoardSession::ParText();
        return;
    }
    if (parText) parText->text = task.Verdict() == Levels::ProofVerdict::Unwinnable ? "NO SOLUTION" : "PAR UNKNOWN";
    const std::string line = RefusalLine(task);
    if (!_holds) {
        Engine::Log::Warning("This board is not proven winnable (" + std::string(Levels::VerdictName(task.Verdict())) +
                             "): " + line);
        return;
    }
    Engine::Log::Warning("The " + std::string(BoardSourceName(BoardSession::Source())) + " board is refused: " + line);
    if (refusedReason) refusedReason->text = line;
}

void BoardProof::ShowGate() {
    const bool shut = _holds && !(Done() && _task->Proven());
    if (startPrompt) startPrompt->interactable = !shut;
    ShowObject(promptWords, !shut);
    ShowObject(refusedPanel, Refused());
}

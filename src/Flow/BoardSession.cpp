// What the Game scene plays. See BoardSession.h. The state is the run's: plain statics, kept
// across scene loads, read by the game flow each time it builds a board.
#include "Flow/BoardSession.h"

#include <utility>

#include "Engine/Log.h"
#include "Levels/LevelLink.h"

namespace {

// PlayCampaign puts these starting values back, so a run that never chose a board plays the
// campaign. The exception is notice, which neither PlayCampaign nor PlayBoard touches: a refused
// link's line waits there until TakeNotice.
struct Session {
    BoardSource source = BoardSource::Campaign;
    std::shared_ptr<const LevelModel> board;
    std::string backScene = "MHome";
    bool proven = false;
    int par = 0;
    bool fewest = true;
    int step = -1;
    std::function<bool()> chooseNext;
    std::shared_ptr<Levels::ProofTask> givenProof;
    std::string notice;
};

// Built on the first call, so code running during static initialisation elsewhere can reach it
// too.
Session& Current() {
    static Session session;
    return session;
}

} // namespace

const char* BoardSourceName(BoardSource source) {
    switch (source) {
    case BoardSource::Campaign: return "campaign";
    case BoardSource::Link: return "link";
    case BoardSource::Endless: return "endless";
    case BoardSource::Designer: return "designer";
    }
    return "campaign";
}

void BoardSession::PlayCampaign() {
    Session& session = Current();
    session.source = BoardSource::Campaign;
    session.board.reset();
    session.backScene = "MHome";
    session.proven = false;
    session.par = 0;
    session.fewest = true;
    session.step = -1;
    session.chooseNext = nullptr;
    session.givenProof.reset();
}

void BoardSession::PlayBoard(BoardSource source, LevelModel level, std::string backScene) {
    Session& session = Current();
    // Tested before the source is overwritten. A hook that plays another endless board during the
    // endless run therefore stays for the win after it, while a link opened during the run drops
    // it.
    if (source != session.source) session.chooseNext = nullptr;
    // An endless board leaves the step as it stands, so the number from SetStep survives whether
    // that call comes before or after this one.
    if (source != BoardSource::Endless) session.step = -1;
    session.source = source;
    // A new allocation, not a write into the old level: whoever still holds the pointer from
    // Board() keeps the earlier board unchanged.
    session.board = std::make_shared<const LevelModel>(std::move(level));
    session.backScene = backScene.empty() ? "MHome" : std::move(backScene);
    session.proven = false;
    session.par = 0;
    session.fewest = true;
    session.givenProof.reset();
}

void BoardSession::GiveProof(std::shared_ptr<Levels::ProofTask> proof) { Current().givenProof = std::move(proof); }
std::shared_ptr<Levels::ProofTask> BoardSession::TakeProof() { return std::exchange(Current().givenProof, nullptr); }

BoardSource BoardSession::Source() { return Current().source; }
std::shared_ptr<const LevelModel> BoardSession::Board() { return Current().board; }
// The reference points into the session, so a later PlayCampaign or PlayBoard changes the text
// behind it; copy it to keep the old name.
const std::string& BoardSession::BackScene() { return Current().backScene; }
bool BoardSession::Proven() { return Current().proven; }
int BoardSession::Par() { return Current().proven ? Current().par : 0; }

void BoardSession::SetProof(bool proven, int par, bool fewest) {
    Current().proven = proven;
    Current().par = proven ? par : 0;
    Current().fewest = fewest;
}

bool BoardSession::ParIsFewest() { return Current().fewest; }

std::string BoardSession::ParText() {
    if (!Current().proven) return {};
    return "PAR " + std::to_string(Current().par) + (Current().fewest ? "" : " OR FEWER");
}

int BoardSession::Step() { return Current().source == BoardSource::Endless ? Current().step : -1; }
void BoardSession::SetStep(int step) { Current().step = step; }

std::string BoardSession::Label() {
    switch (Current().source) {
    case BoardSource::Campaign: return {};
    case BoardSource::Link: return "SHARED LEVEL";
    // Counted from 1 for the player: step 0 reads ENDLESS 1. The sum is made in long long, so the
    // largest int does not overflow.
    case BoardSource::Endless: return "ENDLESS " + std::to_string(static_cast<long long>(Current().step) + 1);
    case BoardSource::Designer: return "TEST PLAY";
    }
    return {};
}

void BoardSession::SetNextBoard(std::function<bool()> chooseNext) { Current().chooseNext = std::move(chooseNext); }

bool BoardSession::ChooseNextBoard() {
    // Copied first: the hook may set a new board, and with it (for another source) a new hook.
    const std::function<bool()> chooseNext = Current().chooseNext;
    // Calling an empty std::function throws, so it is tested first; no hook and a hook that
    // returns false look the same to the caller.
    return chooseNext && chooseNext();
}

bool BoardSession::OpenLink(std::string_view text) {
    Levels::LevelLink::Decoded decoded = Levels::LevelLink::Decode(text);
    if (!decoded.level) {
        Current().notice = "This level link cannot be opened: " + decoded.error;
        Engine::Log::Warning(Current().notice);
        return false;
    }
    Engine::Log::Info("Opening a shared level of " + std::to_string(decoded.level->Dimensions.x) + " x " +
                      std::to_string(decoded.level->Dimensions.y) + " cells.");
    // Moves the level out of decoded, so its size has to be logged before this.
    PlayBoard(BoardSource::Link, std::move(*decoded.level));
    return true;
}

std::string BoardSession::TakeNotice() { return std::exchange(Current().notice, std::string()); }

// What the Game scene plays: the campaign's next level (the saved progress chooses it), or a
// board from outside the campaign — a link a player opened, a board of the endless run, or a
// board the player is designing and tests. A board from outside is played as the campaign's
// are, but its win moves nothing of the campaign: not the saved progress, the repeat cycles or
// the win count; the pacing of advertisements stays the campaign's.
//
// The session is set before the Game scene loads and lasts across scene loads until another
// board is chosen. Boards from a link and the endless run are proven before play
// (Levels::ProofTask, in slices); a board under test in the designer is played as it is.
#pragma once

#include <memory>
#include <string>

#include "Board/LevelModel.h"

enum class BoardSource { Campaign, Link, Endless, Designer };
// "campaign", "link", "endless", "designer" (the runner's `dump state` words).
const char* BoardSourceName(BoardSource source);

class BoardSession {
public:
    // The campaign: the board of LevelManager::CurrentLevelId().
    static void PlayCampaign();
    // A board from outside the campaign. `backScene` is where leaving the board goes ("MHome",
    // or "Designer" after a test).
    static void PlayBoard(BoardSource source, LevelModel level, std::string backScene = "MHome");

    static BoardSource Source();
    static bool IsCampaign() { return Source() == BoardSource::Campaign; }
    // The board to build when not the campaign (null in the campaign).
    static std::shared_ptr<const LevelModel> Board();
    static const std::string& BackScene();

    // The proof of the current board: its par once proven.
    static bool Proven();
    static int Par(); // 0 while not proven
    static void SetProof(bool proven, int par);
    // In the endless run, the board's step (0 first); -1 elsewhere.
    static int Step();
    static void SetStep(int step);
};

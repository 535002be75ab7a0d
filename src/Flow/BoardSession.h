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

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Board/LevelModel.h"

namespace Levels {
class ProofTask;
} // namespace Levels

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
    // `fewest`: no shorter solution exists (the search completed); otherwise the par is the
    // swipes of some solution, and the board may be won in fewer.
    static void SetProof(bool proven, int par, bool fewest = true);
    static bool ParIsFewest();
    // "PAR 7", or "PAR 7 OR FEWER" when the par is not known to be the fewest; empty while
    // not proven.
    static std::string ParText();
    // In the endless run, the board's step (0 first); -1 elsewhere.
    static int Step();
    static void SetStep(int step);

    // A proof made before the board is shown (the endless run proves its next board while the
    // one before it is played): the Game scene's proof takes it instead of proving the board
    // again, so the player does not wait. Given after PlayBoard, which drops an earlier one;
    // taken once.
    static void GiveProof(std::shared_ptr<Levels::ProofTask> proof);
    static std::shared_ptr<Levels::ProofTask> TakeProof();

    // The level label of a board from outside ("SHARED LEVEL", "ENDLESS 12", "TEST PLAY"); empty
    // in the campaign, whose label is the level number.
    static std::string Label();

    // What NEXT does after a board from outside is won: a hook that chooses the next board (the
    // endless run's) with PlayBoard and returns true, and the Game scene builds it in place;
    // without a hook, or when it returns false, NEXT goes back to BackScene(). PlayCampaign and
    // a PlayBoard of another source drop the hook.
    static void SetNextBoard(std::function<bool()> chooseNext);
    static bool ChooseNextBoard();

    // A link a player opened (--level TEXT, the page's #level=TEXT): a sound one becomes the
    // board to play (PlayBoard(Link)); a bad one is refused with one line in the log and that
    // line kept as the menu's notice. Nothing saved changes either way.
    static bool OpenLink(std::string_view text);
    // The notice for the menu (a refused link), handed out once.
    static std::string TakeNotice();
};

// Where the player's endless run stands, as the game keeps it for the whole session: the
// run's seed, its step and the boards won so far, read once from EndlessRecord and written
// back at the save points. A run that cannot be continued starts anew, and says why in the
// log: no record yet, a damaged record (the other saved files are not touched), or a record
// of a newer version of the game, which is left as it is (this session's run is then played
// in memory only and never saved over it).
#pragma once

#include <cstdint>
#include <vector>

#include "Board/LevelModel.h"
#include "Levels/EndlessRun.h"

class EndlessProgress {
public:
    // The run's seed and its step (boards won so far; board Step() is played next). The first
    // call opens the record.
    static uint64_t Seed();
    static int Step();
    // Boards 0 .. Step() - 1 of the run, as their links give them back.
    static const std::vector<LevelModel>& Earlier();
    // Board Step() won: it joins the earlier boards and the step moves on.
    static void Won(const LevelModel& board);

    // The board being played and how it was made (its solution, its par), handed from the
    // menu that made it to the game scene.
    static const Levels::EndlessBoard& Current();
    static void SetCurrent(Levels::EndlessBoard board);

    // Forgets the session's run, so the next call opens the record again (tests only).
    static void Unload();
};

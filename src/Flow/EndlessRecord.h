// The endless run's saved record: where the run stands, in the file "(EndlessRecord)" plus the
// device extension, kept like the game's other records (encrypted as shipped, written at the
// save points). Board `step` of a run follows from the seed and the boards before it, so the
// record keeps the boards won so far as links: a restart makes the same board again, and no
// later board is like one of them. Flow/EndlessProgress.h opens and checks it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Vorl/Serializable.h"

class EndlessRecord : public Vorl::Serializable<EndlessRecord> {
public:
    static constexpr const char* fullName = "EndlessRecord";
    // The format this build writes; a record of a higher version is a newer build's.
    static constexpr int32_t FormatVersion = 1;

    int32_t version = 0;             // 0: no run started yet (a fresh file)
    uint64_t seed = 0;               // the run's boards follow from it
    int32_t step = 0;                // boards won so far; board `step` (0 first) is played next
    std::vector<std::string> boards; // the links of boards 0 .. step - 1, in order

    bool FromNewerBuild() const { return version > FormatVersion; }

    template <class V>
    void Fields(V& v) {
        v("version", version);
        v("seed", seed);
        v("step", step);
        v("boards", boards);
    }
};

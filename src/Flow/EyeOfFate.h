// The countdown screens' counter of wins: raised by one at the end of each won level and shown
// in the game's counter label. Its own saved record, "(EyeOfFate)" plus the device extension,
// opened on first use and written by the toolkit at the save points like the progress.
#pragma once

#include <cstdint>

#include "Vorl/Serializable.h"

class EyeOfFate : public Vorl::Serializable<EyeOfFate> {
public:
    static constexpr const char* fullName = "EyeOfFate";

    int32_t eyeOfFate = 0;

    template <class V>
    void Fields(V& v) {
        v("eyeOfFate", eyeOfFate);
    }
};

// The authored game settings: paint colours, the cell animation, the number of level files,
// the repeat rules of the progression and the pacing of advertisements. One settings asset,
// Assets/Resources/GameConfig.json, loaded on first use and read-only for the run. Readers go
// through GameConfig::instance()->data each time; nothing copies the settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Math.h"
#include "Vorl/ScriptableSingleton.h"

class GameConfig : public Vorl::ScriptableSingleton<GameConfig> {
public:
    struct Data {
        std::vector<Engine::Color> paintColors;       // one is picked per level
        Engine::Color defaultCellColor{0, 0, 0, 0};   // the unpainted tile
        std::string levelCompletedLabel = "LEVEL #";  // '#' becomes the level number
        float drawCellHeight = -0.75f;  // world z of a painted cell's top piece (toward the camera)
        float drawCellDuration = 0.4f;  // seconds of that raise; also the start prompt's delay
        int32_t maxLevel = 200;         // level ids run from 0 to maxLevel - 1
        int32_t repeatCircle = 2;
        int32_t repeatAmount = 4;
        int32_t repeatLevel = 20;
        int32_t adsFrequency = 5;
        float adsFrequencySeconds = 30.0f;
        int32_t rateLevel = 2;

        template <class V>
        void Fields(V& v) {
            v("paintColors", paintColors);
            v("defaultCellColor", defaultCellColor);
            v("levelCompletedLabel", levelCompletedLabel);
            v("drawCellHeight", drawCellHeight);
            v("drawCellDuration", drawCellDuration);
            v("maxLevel", maxLevel);
            v("repeatCircle", repeatCircle);
            v("repeatAmount", repeatAmount);
            v("repeatLevel", repeatLevel);
            v("adsFrequency", adsFrequency);
            v("adsFrequencySeconds", adsFrequencySeconds);
            v("rateLevel", rateLevel);
        }
    };

    Data data;

    template <class V>
    void Fields(V& v) {
        v("data", data);
    }

    // Most level files the game can name: the board builder keeps one order entry per level.
    static constexpr int32_t MaxLevels = 100000;
    // Longest cell raise (and start prompt delay) that still lets a level begin, in seconds.
    static constexpr float MaxDrawCellDuration = 10.0f;
    // Farthest a painted cell's top piece may be raised or lowered, in world units.
    static constexpr float MaxDrawCellHeight = 10.0f;

    // Puts authored values that play cannot use back in range (see ScriptableSingleton.h):
    // maxLevel 1..MaxLevels, the cell raise within its bounds, no negative repeat or ad
    // counts or ad seconds. Each change is noted for the log.
    void KeepInRange(std::vector<std::string>& notes);
};

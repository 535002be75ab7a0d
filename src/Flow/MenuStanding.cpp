/*
 * Turns two counters, read afresh on each call, into menu wording, skipping any text reference
 * that is unset.
 */
#include "Flow/MenuStanding.h"

#include <string>

#include "Board/LevelManager.h"
#include "Engine/UI/Text.h"
#include "Flow/EyeOfFate.h"

void MenuStanding::Refresh() {
    const int level = LevelManager::GetRawLevel();
    const int wins = EyeOfFate::instance()->eyeOfFate;
    // Raw level 0 shows as "LEVEL 1"; widening before the addition keeps the largest int from
    // overflowing.
    if (levelLine) levelLine->text = "LEVEL " + std::to_string(static_cast<long long>(level) + 1);
    if (winsLine) winsLine->text = wins <= 0 ? "NO WINS YET" : std::to_string(wins) + (wins == 1 ? " WIN" : " WINS");
    if (playCaption) playCaption->text = level > 0 ? "CONTINUE" : "PLAY";
}

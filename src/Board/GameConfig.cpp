#include "Board/GameConfig.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

std::string Text(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}
std::string Text(int32_t value) { return std::to_string(value); }

// Clamps `value` into [low, high]; a change is noted as "data.NAME V is out of range (L..H); using X."
template <class T>
void Bound(const char* name, T& value, T low, T high, std::vector<std::string>& notes) {
    const T kept = std::clamp(value, low, high);
    if (kept == value) return;
    notes.push_back("data." + std::string(name) + " " + Text(value) + " is out of range (" + Text(low) + ".." +
                    Text(high) + "); using " + Text(kept) + ".");
    value = kept;
}

} // namespace

void GameConfig::KeepInRange(std::vector<std::string>& notes) {
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    // A negative count would make the builder's level order list impossible to size, and a
    // huge one would claim more memory than the device has.
    Bound("maxLevel", data.maxLevel, 1, MaxLevels, notes);
    Bound("drawCellDuration", data.drawCellDuration, 0.0f, MaxDrawCellDuration, notes);
    Bound("drawCellHeight", data.drawCellHeight, -MaxDrawCellHeight, MaxDrawCellHeight, notes);
    Bound("repeatCircle", data.repeatCircle, 0, most, notes);
    Bound("repeatAmount", data.repeatAmount, 0, most, notes);
    Bound("repeatLevel", data.repeatLevel, 0, most, notes);
    Bound("adsFrequency", data.adsFrequency, 0, most, notes);
    Bound("adsFrequencySeconds", data.adsFrequencySeconds, 0.0f, std::numeric_limits<float>::max(), notes);
}

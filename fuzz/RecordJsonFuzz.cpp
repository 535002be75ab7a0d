// The record JSON reader, for every saved record type and every settings asset type: reading
// never throws or crashes, a failed read leaves the record as it was, and a record that was read
// writes JSON that reads back to the same record. The first byte picks the type.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Board/GameConfig.h"
#include "Board/LevelModel.h"
#include "Engine/Ads/SimulatedAdsSettings.h"
#include "Engine/Json.h"
#include "Flow/AdAssignment.h"
#include "Flow/EyeOfFate.h"
#include "Flow/GameData.h"
#include "FuzzSupport.h"
#include "Shell/Loader.h"
#include "Shell/PolicySettings.h"
#include "Vorl/Audio.h"
#include "Vorl/Device.h"
#include "Vorl/Monetization.h"
#include "Vorl/Pool.h"
#include "Vorl/Prefs.h"
#include "Vorl/Quill.h"
#include "Vorl/ReelAds.h"

namespace {

template <class T>
void RoundTrip(std::string_view text) {
    T record;
    const std::string before = Engine::Json::Write(record);
    const Engine::Json::Result read = Engine::Json::Read(text, record);
    const std::string written = Engine::Json::Write(record);
    if (!read) {
        Fuzz::Expect(!read.Error().empty(), "a failed read says why");
        Fuzz::Expect(written == before, "a failed read leaves the record as it was");
        return;
    }
    T again;
    if (const Engine::Json::Result reread = Engine::Json::Read(written, again); !reread)
        Fuzz::Broken("written JSON reads again: " + reread.Error());
    Fuzz::Expect(Engine::Json::Write(again) == written, "written JSON reads back to the same record");
}

using Reader = void (*)(std::string_view);
constexpr Reader Readers[] = {
    // saved records
    RoundTrip<GameData>,
    RoundTrip<EyeOfFate>,
    RoundTrip<AdAssignment::Data>,
    RoundTrip<Loader::Data>,
    RoundTrip<Vorl::Audio::Data>,
    RoundTrip<Vorl::Prefs>,
    // settings assets
    RoundTrip<GameConfig>,
    RoundTrip<Vorl::Device>,
    RoundTrip<Vorl::Monetization>,
    RoundTrip<Vorl::Pool>,
    RoundTrip<Vorl::Quill>,
    RoundTrip<Vorl::ReelAds>,
    RoundTrip<Vorl::Audio>,
    RoundTrip<PolicySettings>,
    RoundTrip<Engine::Ads::SimulatedAdsSettings>,
    // level files
    RoundTrip<LevelModel>,
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const Reader read = Readers[data[0] % std::size(Readers)];
    read(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}

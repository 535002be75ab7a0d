/*
 * Names a video's result for text output; a value outside the enum reads as "Failed".
 */
#include "Engine/Ads/VideoNetwork.h"

namespace Engine::Ads {

const char* ToString(ShowResult result) {
    switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
    }
    return "Failed";
}

} // namespace Engine::Ads

/*
 * Resolves an audio entry's clip, and derives its title and missing key through the shared key
 * form.
 */
#include "Vorl/AudioInfo.h"

#include "Vorl/AudioKey.h"

namespace Vorl {

std::shared_ptr<Engine::AudioClip> AudioInfo::Clip() const {
    return clip.empty() ? nullptr : Engine::AudioClip::Load(clip);
}

std::string AudioInfo::Title() const { return detail::TitleForm(key); }

bool AudioInfo::AutoSetName() {
    // A key already set is kept, so calls that play by it still match.
    if (key.empty())
        if (const auto loaded = Clip()) key = detail::KeyForm(loaded->Name());
    return true;
}

} // namespace Vorl

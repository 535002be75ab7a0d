// One named clip of the audio list in the "Audio" settings asset. The clip is named by its
// resource path ("Audio/Slide", see Engine::AudioClip::Load) and loaded on first use.
#pragma once

#include <memory>
#include <string>

#include "Engine/Audio/AudioClip.h"

namespace Vorl {

class AudioInfo {
public:
    std::string key;  // the name the clip is played by (an AudioList member's name)
    std::string clip; // resource name of the clip; empty: no clip

    template <class V>
    void Fields(V& v) {
        v("key", key);
        v("clip", clip);
    }

    // The loaded clip, or nullptr when there is none or it cannot be loaded (logged).
    std::shared_ptr<Engine::AudioClip> Clip() const;
    // Editor label: "" for an empty key, else the key form of key with blanks between words.
    std::string Title() const;
    // Editor action: an empty key takes the key form of the clip's name, when there is a clip.
    // Always answers true.
    bool AutoSetName();
};

} // namespace Vorl

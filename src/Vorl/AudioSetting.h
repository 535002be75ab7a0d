// Settings copied onto an audio source by Audio::LoadSetting: the authored state of the two
// shared sources in the "Audio" settings asset. Field order is the copy order.
#pragma once

#include <string>

namespace Vorl {

struct AudioSetting {
    std::string audioClip; // resource name of the clip ("Audio/Music"); empty: none
    std::string output;    // mixer group name; empty: the master output
    bool mute = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool playOnAwake = true;
    bool loop = false;
    int priority = 128;
    float volume = 1.0f;
    float pitch = 1.0f;
    float stereoPan = 0.0f;
    float spatialBlend = 0.0f;
    float preverbZoneMix = 1.0f; // the source's reverb-zone mix

    template <class V>
    void Fields(V& v) {
        v("audioClip", audioClip);
        v("output", output);
        v("mute", mute);
        v("bypassEffects", bypassEffects);
        v("bypassListenerEffects", bypassListenerEffects);
        v("bypassReverbZones", bypassReverbZones);
        v("playOnAwake", playOnAwake);
        v("loop", loop);
        v("priority", priority);
        v("volume", volume);
        v("pitch", pitch);
        v("stereoPan", stereoPan);
        v("spatialBlend", spatialBlend);
        v("preverbZoneMix", preverbZoneMix);
    }
};

} // namespace Vorl

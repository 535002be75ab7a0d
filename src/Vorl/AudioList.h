// The names under which effects are played: each member is the `key` of an entry of the audio
// list in the "Audio" settings asset, and Audio::Play looks the entry up by that name. A C++
// enumeration carries no names, so a member is a named constant of this small type; add one
// here for each key the game plays by name, next to its entry in Assets/Resources/Audio.json.
#pragma once

#include <string_view>

namespace Vorl {

class AudioList {
public:
    constexpr explicit AudioList(std::string_view name) : _name(name) {}
    constexpr std::string_view Name() const { return _name; }
    friend constexpr bool operator==(AudioList, AudioList) = default;

    // The effects the game ships (Assets/Resources/Audio/).
    static const AudioList Slide;
    static const AudioList Capture;
    static const AudioList Win;
    static const AudioList Tap;

private:
    std::string_view _name;
};

inline constexpr AudioList AudioList::Slide{"Slide"};
inline constexpr AudioList AudioList::Capture{"Capture"};
inline constexpr AudioList AudioList::Win{"Win"};
inline constexpr AudioList AudioList::Tap{"Tap"};

} // namespace Vorl

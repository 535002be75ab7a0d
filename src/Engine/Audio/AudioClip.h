// A sound asset: a named clip of known length, loaded once from a WAV or Ogg Vorbis file under
// the resources by the installed mixer backend, and shared by every source that plays it.
// Clips are plain shared values, not scene objects: hold them by shared_ptr.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

class AudioClip {
public:
    AudioClip(std::string name, float length, int frequency, int channels, std::filesystem::path file = {})
        : _name(std::move(name)), _length(length), _frequency(frequency), _channels(channels), _file(std::move(file)) {}

    // The file name without folder and extension ("Slide" for "Audio/Slide.wav").
    const std::string& Name() const { return _name; }
    // Seconds, at pitch 1.
    float Length() const { return _length; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    // The file it came from; empty for clips made in code.
    const std::filesystem::path& File() const { return _file; }

    // Whatever the backend decoded the file into (a mixer chunk or a music stream), made by the
    // backend when it loads the clip or on first play, and freed with the clip.
    std::shared_ptr<void> backendData;

    // The clip of a resource name: a relative path under the resources without extension
    // ("Audio/Slide"); "<name>.wav", then "<name>.ogg", then the name as given are tried. The same
    // name gives the same clip for the whole run. A name that is absolute or climbs out of the
    // resources with "..", a missing file and a file the backend cannot read are logged with the
    // name and give nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& resourceName);
    // Forgets the loaded clips (when the backend changes, and in tests); sources keep theirs.
    static void ClearCache();

private:
    std::string _name;
    float _length = 0.0f;
    int _frequency = 0;
    int _channels = 0;
    std::filesystem::path _file;
};

} // namespace Engine

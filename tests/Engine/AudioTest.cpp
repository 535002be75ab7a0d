// The engine's audio layer on the null mixer: clip headers, clip names, and what sources play.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AudioTestFiles.h"
#include "Engine/Audio/AudioBackend.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioFileInfo.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/NullMixer.h"
#include "Engine/Resources.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "EngineFixture.h"

using namespace Engine;
using namespace AudioTestFiles;

namespace {

// Checks audio at two levels. The header tests hand in-memory bytes straight to the reader through
// Info, which only views the string, so the string has to outlive the call. The fixture tests
// point the resources at a fresh folder, write wave files there, load them as clips, play them
// through sources, run frames and read back what the mixer recorded. The resource root, the clip
// cache and the mixer outlast a single test, so the fixture resets them both before and after it.
std::optional<AudioFileInfo> Info(const std::string& bytes, std::string& error) {
    return ReadAudioFileInfo(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), error);
}

class AudioEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder;
        // the removal below clears leftovers of a run that had the same id.
        _folder = std::filesystem::temp_directory_path() / ("slidepaint-audio-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        // The root sits one level down, so a test can place a file outside the resources that is
        // still deleted with the folder.
        root = _folder / "resources";
        std::filesystem::create_directories(root);
        _previousRoot = Resources::Root();
        Resources::SetRoot(root);
        // Clips are remembered by name and several tests reuse names such as "loop", so a clip
        // kept from another test could stand in for the file written by this one.
        AudioClip::ClearCache();
        mixer = NullMixer::Installed();
        ASSERT_NE(mixer, nullptr) << "tests run on the null mixer";
        mixer->Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioClip::ClearCache();
        mixer->Clear();
        Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_folder);
    }

    // The file must exist before the load, so it is written first. It has 8000 frames a second:
    // 0.5 s gives 4000 frames. The caller still has to call Play.
    AudioSource* MakeSource(const std::string& clipName, double seconds) {
        WriteFile(root / (clipName + ".wav"), WaveOfSeconds(seconds));
        auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Load(clipName);
        return source;
    }

    std::filesystem::path root;
    NullMixer* mixer = nullptr;

private:
    std::filesystem::path _folder, _previousRoot;
};

} // namespace

TEST(AudioFileInfoTest, ReadsRateChannelsAndLengthFromTheHeaders) {
    struct Case {
        const char* what;
        std::string bytes;
        int rate, channels;
        float seconds;
    };
    // The values are rate, channels, bits, format, frames, extra chunk and declared data size,
    // where -1 means the real size. Here 44100 frames at 44100 Hz last 1 s; counting each
    // channel's sample as a frame would give 2 s.
    WaveShape stereo{44100, 2, 16, 1, 44100, "", -1};
    WaveShape floats{8000, 1, 32, 3, 4000, "", -1};
    WaveShape oddChunk{22050, 1, 16, 1, 11025, "LIST\x03\0\0\0abc\0", -1};
    // The header declares a huge data size but only 2000 frames of 2 bytes follow, so the length
    // has to come from the bytes present: 2000 / 8000 = 0.25 s.
    WaveShape streamed{8000, 1, 16, 1, 2000, "", 0x7FFFFFF0};
    // The explicit length is needed because a string made from a bare literal ends at its first
    // zero byte, here after 5 of the 12 characters. The chunk declares 3 bytes and occupies 4, so
    // a reader that ignores the padding misses "data" by one byte.
    std::string oddChunkText("LIST\x03\0\0\0abc\0", 12); // with the pad byte after the odd body
    oddChunk.chunkBeforeData = oddChunkText;
    // For the Ogg case the length is the last page's sample position over the rate, 96000 / 48000
    // = 2 s. The page before it says 48000, so stopping there would give 1 s.
    const std::vector<Case> cases{
        {"mono 16-bit", WaveOfSeconds(0.5, 22050), 22050, 1, 0.5f},
        {"stereo 16-bit", WaveBytes(stereo), 44100, 2, 1.0f},
        {"float samples", WaveBytes(floats), 8000, 1, 0.5f},
        {"odd-sized chunk before the data", WaveBytes(oddChunk), 22050, 1, 0.5f},
        {"data size larger than the file", WaveBytes(streamed), 8000, 1, 0.25f},
        {"Ogg Vorbis", VorbisBytes(48000, 2, 96000), 48000, 2, 2.0f},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto info = Info(c.bytes, error);
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(info) << c.what << ": " << error;
        EXPECT_EQ(info->frequency, c.rate) << c.what;
        EXPECT_EQ(info->channels, c.channels) << c.what;
        EXPECT_NEAR(info->Length(), c.seconds, 1e-4) << c.what;
    }
}

TEST(AudioFileInfoTest, RefusesFilesItCannotMeasure) {
    // With no channels a frame is 0 bytes long, so no frame count can be worked out from the data
    // size.
    WaveShape silent{22050, 0, 16, 1, 100, "", -1};
    WaveShape adpcm{22050, 1, 16, 2, 100, "", -1};
    std::string dataFirst = WaveOfSeconds(0.1);
    // Offset 12 is the id of the first chunk, after "RIFF", the size and "WAVE". Only the id
    // changes, so the chunk can still be stepped over by its size and the data is reached with no
    // format known.
    dataFirst.replace(12, 4, "junk"); // the format chunk no longer counts
    // The cuts fall inside a structure: 24 bytes end the format chunk just before its rate, and 30
    // bytes hold the 28-byte Ogg page header plus 2 bytes of its packet.
    const std::vector<std::pair<const char*, std::string>> cases{
        {"empty", ""},
        {"not RIFF/WAVE", "RIFF\x04\0\0\0WAVX"},
        {"no format before the data", dataFirst},
        {"no channels", WaveBytes(silent)},
        {"compressed", WaveBytes(adpcm)},
        {"format chunk cut short", WaveOfSeconds(0.1).substr(0, 24)},
        {"Ogg Opus", VorbisBytes(48000, 2, 96000, "opus\0\0")},
        {"Ogg page cut short", VorbisBytes(48000, 2, 96000).substr(0, 30)},
        {"some other file", "ID3\x03 not audio"},
    };
    for (const auto& [what, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(Info(bytes, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

TEST_F(AudioEngineTest, ClipNamesMustStayInsideTheResources) {
    // A real sound file just outside the resources: a name that climbs out would reach it.
    WriteFile(root.parent_path() / "outside.wav", WaveOfSeconds(0.2));
    WriteFile(root / "Audio" / "Ping.wav", WaveOfSeconds(0.2));
    // Two names climb with "..", one of them by way of the Audio folder that really exists, one is
    // an absolute path, one uses backslashes and one is empty.
    const std::vector<std::string> unsafe{"../outside", "Audio/../../outside",
                                          (root.parent_path() / "outside").string(), "..\\outside", ""};
    for (const std::string& name : unsafe) {
        // Cleared for each name, so the message logged for an earlier one cannot satisfy the
        // check.
        logLines.clear();
        EXPECT_EQ(AudioClip::Load(name), nullptr) << name;
        EXPECT_TRUE(LogContains("not a relative name inside the resources")) << name;
    }
    logLines.clear();
    EXPECT_EQ(AudioClip::Load("Audio/Missing"), nullptr);
    EXPECT_TRUE(LogContains("\"Audio/Missing\" was not found"));

    const auto ping = AudioClip::Load("Audio/Ping");
    ASSERT_NE(ping, nullptr);
    // The name is the last part of the path, without folder or extension.
    EXPECT_EQ(ping->Name(), "Ping");
    EXPECT_NEAR(ping->Length(), 0.2f, 1e-3);
    EXPECT_EQ(AudioClip::Load("Audio/Ping"), ping) << "one clip per name";
    EXPECT_EQ(AudioClip::Load("Audio/Ping.wav")->Name(), "Ping") << "an exact file name works too";
}

// The clip lasts 0.5 s / pitch: 30 frames at pitch 1, checked at 27 and 33, and 15 frames at pitch
// 2, checked at 13 and 17. The looping case runs 120 frames, four times the clip. The last case
// stops the game clock with a time scale of 0, and the sound still has to end.
TEST_F(AudioEngineTest, ASourcePlaysUntilItsClipHasRunOutInRealTime) {
    struct Case {
        float pitch;
        bool loop;
        float timeScale;
        int frames;
        bool playing;
    };
    // A 0.5 s clip; frames are 1/60 s of real time.
    const std::vector<Case> cases{
        {1.0f, false, 1.0f, 27, true},  {1.0f, false, 1.0f, 33, false}, {2.0f, false, 1.0f, 13, true},
        {2.0f, false, 1.0f, 17, false}, {1.0f, true, 1.0f, 120, true},  {1.0f, false, 0.0f, 33, false},
    };
    for (const Case& c : cases) {
        Application::ResetForTests();
        // Emptied for each case, so the record read after the loop holds the last case alone.
        mixer->Clear();
        AudioSource* source = MakeSource("half", 0.5);
        source->pitch = c.pitch;
        source->loop = c.loop;
        Time::timeScale = c.timeScale;
        source->Play();
        // Proves the sound started, so a false result after the frames means it ran out.
        ASSERT_TRUE(source->IsPlaying());
        RunFrames(c.frames);
        EXPECT_EQ(source->IsPlaying(), c.playing) << "pitch " << c.pitch << " loop " << c.loop << " scale "
                                                  << c.timeScale << " after " << c.frames << " frames";
    }
    ASSERT_FALSE(mixer->Played().empty());
    EXPECT_EQ(mixer->Played().back().clip, "half");
    EXPECT_FALSE(mixer->Played().back().oneShot);
}

TEST_F(AudioEngineTest, OneShotsLayOverTheSourceWithoutTakingItsPlace) {
    AudioSource* source = MakeSource("loop", 2.0);
    WriteFile(root / "blip.wav", WaveOfSeconds(0.1));
    source->loop = true;
    source->volume = 0.8f;

    source->PlayOneShot(AudioClip::Load("blip"), 0.5f);
    EXPECT_FALSE(source->IsPlaying()) << "a one-shot is not the source's own voice";
    source->Play();
    source->PlayOneShot(AudioClip::Load("blip"), 0.5f);
    // 12 frames are 0.2 s, twice the length of a blip and a tenth of the looping clip.
    RunFrames(12); // the blips are over
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(source->clip->Name(), "loop");

    const auto& played = mixer->Played();
    // The record keeps sounds that are already over, in the order they started: blip, loop, blip.
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "blip");
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_FLOAT_EQ(played[0].volume, 0.4f) << "source volume x one-shot scale";
    // The source was set to loop before this one-shot, and the setting must not carry over to it.
    EXPECT_FALSE(played[0].loop);
    EXPECT_EQ(played[1].clip, "loop");
    EXPECT_FALSE(played[1].oneShot);
    EXPECT_TRUE(played[1].loop);
    EXPECT_FLOAT_EQ(played[1].volume, 0.8f);
    EXPECT_TRUE(played[2].oneShot);
    // One-shots carry the id of the source that played them, so the id alone does not tell them
    // from its own voice.
    for (const PlayedSound& sound : played) EXPECT_EQ(sound.source, source->Id());
}

TEST_F(AudioEngineTest, SettingsChangedDuringAFrameReachTheMixerByItsEnd) {
    AudioSource* source = MakeSource("loop", 2.0);
    source->loop = true;
    source->Play();
    RunFrames(1);
    source->mute = true;
    source->volume = 0.25f;
    ASSERT_NE(mixer->VoiceOf(source->Id()), nullptr);
    // Setting a field changes the source only; the mixer's voice keeps its old values until a
    // frame passes or Apply is called.
    EXPECT_FALSE(mixer->VoiceOf(source->Id())->mute) << "not yet";
    RunFrames(1);
    EXPECT_TRUE(mixer->VoiceOf(source->Id())->mute);
    EXPECT_FLOAT_EQ(mixer->VoiceOf(source->Id())->volume, 0.25f);

    source->mute = false;
    source->Apply();
    EXPECT_FALSE(mixer->VoiceOf(source->Id())->mute) << "Apply sends at once";
    EXPECT_TRUE(source->IsPlaying()) << "a muted source kept playing";
}

TEST_F(AudioEngineTest, DisablingStopsASourceAndPlayOnAwakeStartsItAgain) {
    AudioSource* source = MakeSource("loop", 2.0);
    source->loop = true;
    source->playOnAwake = true;
    source->Play();
    source->Object().SetActive(false);
    EXPECT_FALSE(mixer->IsPlaying(source->Id()));

    source->Play();
    EXPECT_TRUE(LogContains("cannot play while it is disabled"));
    // The refused call must not be recorded as a start, so the count stays at the one from before.
    EXPECT_EQ(mixer->Played().size(), 1u);

    source->Object().SetActive(true);
    EXPECT_TRUE(source->IsPlaying()) << "playOnAwake with a clip";
    EXPECT_EQ(mixer->Played().size(), 2u);
    source->SetEnabled(false);
    EXPECT_FALSE(mixer->IsPlaying(source->Id()));
    source->SetEnabled(true);
    // Copied now, since the source must not be read once it has been destroyed.
    const std::uint64_t id = source->Id();
    Destroy(&source->Object());
    RunFrames(1);
    EXPECT_FALSE(mixer->IsPlaying(id)) << "a destroyed source leaves no voice behind";

    auto* quiet = SceneObject::Create("quiet")->AddComponent<AudioSource>();
    EXPECT_NE(quiet->Id(), id);
    // Made inactive before the clip and playOnAwake are set, so that activating it below is the
    // moment the flag is consulted.
    quiet->Object().SetActive(false);
    quiet->clip = AudioClip::Load("loop");
    quiet->playOnAwake = false;
    quiet->Object().SetActive(true);
    EXPECT_FALSE(quiet->IsPlaying());
}

TEST(NullMixerTest, AHeadlessRunThatPlaysForHoursRemembersOnlyTheLatestSounds) {
    NullMixer mixer;
    const auto clip = std::make_shared<AudioClip>("tap", 0.1f, 44100, 1);
    // Goes past the limit several times over and ends off a multiple of it, so old entries must
    // have been dropped along the way.
    const size_t plays = 3 * NullMixer::KeptSounds + 7;
    for (size_t i = 0; i < plays; ++i) {
        AudioVoice voice;
        voice.source = i; // numbers the starts, to see which ones are remembered
        voice.clip = clip;
        if (i % 2 == 0) mixer.PlayOneShot(voice);
        else
            mixer.Play(voice);
    }
    const std::vector<PlayedSound>& played = mixer.Played();
    ASSERT_LE(played.size(), NullMixer::KeptSounds);
    // The lower bound leaves the mixer free to drop old entries in blocks, as long as half the
    // limit remains.
    ASSERT_GE(played.size(), NullMixer::KeptSounds / 2);
    // The number of the oldest start still remembered. Were 57 left of 307 starts, it would be
    // 250, and the entries would have to run from 250 to 306 without a gap.
    const size_t first = plays - played.size();
    for (size_t i = 0; i < played.size(); ++i) {
        ASSERT_EQ(played[i].source, first + i) << "the latest starts, in order";
        ASSERT_EQ(played[i].oneShot, (first + i) % 2 == 0);
    }
}

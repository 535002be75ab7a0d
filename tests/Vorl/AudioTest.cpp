// The toolkit's audio: the settings asset and its two shared sources, the saved switches and the
// components that follow them, the key form of names, and random effects on the real-time clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../Engine/AudioTestFiles.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/NullMixer.h"
#include "Engine/Find.h"
#include "Engine/Paths.h"
#include "Engine/Random.h"
#include "Engine/Resources.h"
#include "Engine/Scene.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"
#include "EngineFixture.h"
#include "Vorl/Audio.h"
#include "Vorl/AudioInitiator.h"
#include "Vorl/AudioState.h"
#include "Vorl/Device.h"
#include "Vorl/MusicState.h"
#include "Vorl/Pool.h"
#include "Vorl/PoolInfo.h"
#include "Vorl/RandomAudio.h"

using namespace Engine;
using namespace AudioTestFiles;
using Vorl::Audio;

namespace {

// Tests audio settings, shared sources, saved switches, name keys and random effects with
// generated wave files and a NullMixer that records what is played. SetUp points the resources
// root and the data path at a folder of its own and then unloads static state, so nothing from an
// earlier test is reused. Most tests write Audio.json first, load a scene with an AudioInitiator,
// act through the static calls of Audio, and read the sources, the log or the mixer. The last test
// stands outside the fixture and inspects the shipped assets, so it switches and restores the root
// itself.
class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The counter separates tests within one process and the process id separates runs that go
        // on side by side.
        static int counter = 0;
        _folder = std::filesystem::temp_directory_path() /
                  ("slidepaint-vorl-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(_folder);
        root = _folder / "resources";
        data = _folder / "data";
        std::filesystem::create_directories(data);
        WriteFile(root / "Device.json", "{}");
        WriteFile(root / "Audio" / "Music.wav", WaveOfSeconds(4.0));
        WriteFile(root / "Audio" / "Hit.wav", WaveOfSeconds(0.2));
        WriteFile(root / "Audio" / "Jump.wav", WaveOfSeconds(0.3));
        // Kept before the root changes, because TearDown has to hand it back to the tests that
        // follow.
        _previousRoot = Resources::Root();
        Resources::SetRoot(root);
        Paths::SetPersistentDataPath(data);
        // Comes after the new root and data path are set, so whatever is loaded next is read from
        // this test's folder.
        Unload();
        mixer = NullMixer::Installed();
        mixer->Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Unload();
        // The mixer is used after the engine's own teardown, so it has to outlive that step.
        mixer->Clear();
        // The root goes back before the folder is deleted, so it never points at a folder that is
        // gone.
        Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_folder);
    }
    // Drops the settings asset, the saved switches, the device record and the cached clips.
    // Besides the clean start and end of a test, it serves in mid-test to imitate a new run,
    // forcing the switches to be read from their file.
    static void Unload() {
        Audio::Unload();
        Audio::Data::Unload();
        Vorl::Device::Unload();
        // Every test uses the same clip names in a different folder, so a cached clip could belong
        // to files already deleted.
        AudioClip::ClearCache();
    }

    void WriteAudioAsset(const std::string& json) { WriteFile(root / "Audio.json", json); }
    // A first scene with an AudioInitiator, as the game has.
    void StartWithInitiator(std::function<void()> more = {}) {
        // The callback is copied into the builder because the scene manager keeps the builder
        // after this function returns. The initiator is created before the extra objects.
        SceneManager::Register("First", [more] {
            SceneObject::Create("Audio")->AddComponent<Vorl::AudioInitiator>();
            if (more) more();
        });
        // The scene is built before this returns, so callers can use pointers that their callback
        // filled in right away.
        SceneManager::LoadSceneNow("First");
    }
    static AudioSource* SourceOn(const std::string& name) {
        return SceneObject::Create(name)->AddComponent<AudioSource>();
    }

    std::filesystem::path root, data;
    NullMixer* mixer = nullptr;

private:
    std::filesystem::path _folder, _previousRoot;
};

// The key Hit appears twice with different clips to show which entry wins. The sound setting names
// no clip, so the effects source starts without one.
const char* kTwoChannels = R"({
  "audioList": [{"key": "Hit", "clip": "Audio/Hit"}, {"key": "Hit", "clip": "Audio/Jump"},
                {"key": "Jump", "clip": "Audio/Jump"}],
  "soundSetting": {"volume": 0.5},
  "musicSetting": {"audioClip": "Audio/Music", "loop": true, "volume": 0.4}
})";

} // namespace

TEST_F(AudioTest, InitiatorMakesTheTwoSharedSourcesOnceWithTheirSettings) {
    // Every field distinct from its default and from the others, so a field copied into the
    // wrong place or not at all shows.
    WriteAudioAsset(R"({
      "soundSetting": {"audioClip": "Audio/Hit", "output": "Effects", "mute": true, "bypassEffects": true,
                       "bypassListenerEffects": true, "bypassReverbZones": true, "playOnAwake": false,
                       "loop": true, "priority": 7, "volume": 0.3, "pitch": 1.5, "stereoPan": -0.25,
                       "spatialBlend": 0.75, "preverbZoneMix": 0.6},
      "musicSetting": {"audioClip": "Audio/Music", "loop": true, "volume": 0.4}
    })");
    // A second initiator in the same scene must make no further sources and leave no second log
    // line.
    StartWithInitiator([] { SceneObject::Create("Audio again")->AddComponent<Vorl::AudioInitiator>(); });

    ASSERT_TRUE(Audio::soundEffect);
    ASSERT_TRUE(Audio::backgroundMusic);
    EXPECT_EQ(Audio::soundEffect->Object().Name(), "SOUND EFFECT");
    EXPECT_EQ(Audio::backgroundMusic->Object().Name(), "BACKGROUND MUSIC");
    EXPECT_EQ(CountLog(Vorl::String::blue("----------Audio---------- Initialized")), 1);

    const AudioSource& effects = *Audio::soundEffect;
    ASSERT_NE(effects.clip, nullptr);
    EXPECT_EQ(effects.clip->Name(), "Hit");
    EXPECT_EQ(effects.outputAudioMixerGroup, "Effects");
    EXPECT_TRUE(effects.mute);
    EXPECT_TRUE(effects.bypassEffects);
    EXPECT_TRUE(effects.bypassListenerEffects);
    EXPECT_TRUE(effects.bypassReverbZones);
    EXPECT_FALSE(effects.playOnAwake);
    EXPECT_TRUE(effects.loop);
    EXPECT_EQ(effects.priority, 7);
    EXPECT_FLOAT_EQ(effects.volume, 0.3f);
    EXPECT_FLOAT_EQ(effects.pitch, 1.5f);
    EXPECT_FLOAT_EQ(effects.panStereo, -0.25f);
    EXPECT_FLOAT_EQ(effects.spatialBlend, 0.75f);
    // The asset spells this key "preverbZoneMix"; the spelling is part of the file format and its
    // value lands in reverbZoneMix.
    EXPECT_FLOAT_EQ(effects.reverbZoneMix, 0.6f);
    EXPECT_EQ(Audio::backgroundMusic->clip->Name(), "Music");
    EXPECT_TRUE(Audio::backgroundMusic->loop);
    EXPECT_FLOAT_EQ(Audio::backgroundMusic->volume, 0.4f);
    EXPECT_FALSE(Audio::backgroundMusic->mute) << "the saved switches are not applied by the set-up";
    // The music setting says nothing about playing on waking, so this also shows that the field
    // defaults to on.
    EXPECT_TRUE(Audio::backgroundMusic->IsPlaying()) << "the music, set to play on waking, plays from the set-up on";
    EXPECT_FALSE(Audio::soundEffect->IsPlaying()) << "the effects source is not set to play on waking";

    RunFrames(1); // the second initiator's object goes at the end of the frame
    EXPECT_EQ(FindObjectsOfType<Vorl::AudioInitiator>().size(), 1u);
    // The initiator in this scene is the third of the run and must give way to the one that
    // survived the load.
    SceneManager::Register("Next", [] { SceneObject::Create("Audio")->AddComponent<Vorl::AudioInitiator>(); });
    SceneManager::LoadSceneNow("Next");
    RunFrames(1);
    EXPECT_TRUE(Audio::soundEffect) << "the shared sources survive scene loads";
    EXPECT_TRUE(Audio::backgroundMusic);
    // Exactly the effects source and the music source remain, since no other object in these
    // scenes has one.
    EXPECT_EQ(FindObjectsOfType<AudioSource>().size(), 2u) << "no second pair of sources";
    EXPECT_EQ(CountLog(Vorl::String::blue("----------Audio---------- Initialized")), 1);
}

TEST_F(AudioTest, PlayLaysTheFirstEntryOfAKeyOverTheEffectsSource) {
    WriteAudioAsset(kTwoChannels);
    StartWithInitiator();
    // Without this, the record of the music would be the first entry and shift the indices used
    // below.
    mixer->Clear(); // the music started with the set-up

    // The setting's volume of 0.5 times the 0.5 given here makes the 0.25 expected below.
    Audio::Play(Vorl::AudioList{"Hit"}, 0.5f);
    Audio::Play(Vorl::AudioList{"Nothing"}, 1.0f);
    Audio::Play(Vorl::AudioList{"Jump"});

    const auto& played = mixer->Played();
    // Three calls give two records. The assertion also guards the indexing that follows.
    ASSERT_EQ(played.size(), 2u) << "a key without an entry plays nothing";
    EXPECT_EQ(played[0].clip, "Hit") << "the first of two entries with one key";
    EXPECT_TRUE(played[0].oneShot);
    EXPECT_FLOAT_EQ(played[0].volume, 0.25f) << "the effects source's volume x the given volume";
    EXPECT_EQ(played[0].source, Audio::soundEffect->Id());
    EXPECT_EQ(played[1].clip, "Jump");
    EXPECT_EQ(Audio::soundEffect->clip, nullptr) << "a one-shot does not become the source's clip";
}

TEST_F(AudioTest, ToggleMusicTwiceRestoresTheSwitchAndReportsBothChanges) {
    WriteAudioAsset(kTwoChannels);
    AudioSource* ownMusic = nullptr;
    AudioSource* ownEffects = nullptr;
    StartWithInitiator([&] {
        ownMusic = SourceOn("jukebox");
        ownMusic->Object().AddComponent<Vorl::MusicState>();
        ownEffects = SourceOn("bell");
        ownEffects->Object().AddComponent<Vorl::AudioState>();
    });
    // MusicState acts at its start, which needs a frame; the toggles should begin from a state
    // already applied.
    RunFrames(1); // MusicState applies the saved (enabled) state at its start
    // The expected sequences below hold only if the switch begins as on.
    ASSERT_TRUE(Audio::Data::instance()->enableMusic);

    std::vector<bool> reported;
    std::vector<bool> sharedMutedWhenReported;
    // The handler refers to locals of this test while the event is static, so it must be
    // unsubscribed before they go out of scope.
    const int id = Audio::onMusicStateChanged.Subscribe([&](bool enabled) {
        reported.push_back(enabled);
        // Reading the mute flag inside the handler shows the order of steps: had the event come
        // first, the list would be false, true.
        sharedMutedWhenReported.push_back(Audio::backgroundMusic->mute);
    });
    // The switch goes from on to off here and back to on with the second toggle, so the handler
    // hears false and then true.
    Audio::ToggleMusic();
    EXPECT_FALSE(Audio::Data::instance()->enableMusic);
    EXPECT_TRUE(Audio::backgroundMusic->mute);
    EXPECT_TRUE(ownMusic->mute) << "MusicState follows the switch";
    EXPECT_FALSE(ownEffects->mute) << "AudioState listens to the sound switch only";
    EXPECT_FALSE(Audio::soundEffect->mute);
    Audio::ToggleMusic();
    Audio::onMusicStateChanged.Unsubscribe(id);

    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
    EXPECT_EQ(sharedMutedWhenReported, (std::vector<bool>{true, false})) << "the source is set before the event";
    EXPECT_TRUE(Audio::Data::instance()->enableMusic);
    EXPECT_FALSE(Audio::backgroundMusic->mute);
    EXPECT_FALSE(ownMusic->mute);
}

TEST_F(AudioTest, AudioStateFollowsTheSoundSwitchOnlyWhileEnabled) {
    WriteAudioAsset(kTwoChannels);
    AudioSource* bell = nullptr;
    StartWithInitiator([&] {
        bell = SourceOn("bell");
        bell->Object().AddComponent<Vorl::AudioState>();
    });
    auto* state = bell->GetComponent<Vorl::AudioState>();

    // No frame has run yet, so AudioState must already be listening from the moment it was added.
    Audio::ChangeSound(false);
    EXPECT_TRUE(bell->mute);
    EXPECT_TRUE(Audio::soundEffect->mute);
    state->SetEnabled(false);
    // The shared source follows each change directly, whereas the bell depends on its component,
    // which is disabled and misses this one.
    Audio::ChangeSound(true);
    EXPECT_TRUE(bell->mute) << "not listening while disabled";
    EXPECT_FALSE(Audio::soundEffect->mute);
    state->SetEnabled(true);
    // The switch is on while the bell is still muted: enabling only resumes listening, and the
    // next change brings the two together.
    EXPECT_TRUE(bell->mute) << "becoming enabled does not apply the state";
    // The first toggle turns the sound off and the second turns it on again, so the component
    // hears a change to on and the switch ends where it was.
    Audio::ToggleSound();
    Audio::ToggleSound();
    EXPECT_FALSE(bell->mute);
}

TEST_F(AudioTest, SwitchesAreSavedAtQuitAndAppliedInTheNextRun) {
    WriteAudioAsset(kTwoChannels);
    StartWithInitiator();
    Audio::ChangeSound(false);
    Audio::ChangeMusic(false);
    // Quitting is what writes the record, so the file is looked for only after this.
    Application::Quit();

    std::ifstream file(data / "(Vorl.Audio+Data).ea", std::ios::binary);
    ASSERT_TRUE(file) << "the record's file";
    // The comparison is exact, so key names, their order and the lack of spaces are all fixed.
    // Renaming a field would also lose the value saved by earlier runs.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), R"({"enableMusic":false,"enableSound":false})");

    // The next run: everything made again, the switches read from the file.
    Application::ResetForTests();
    // Without this, the switches would still be in memory and the test would pass without reading
    // the file.
    Unload();
    mixer->Clear();
    AudioSource* jukebox = nullptr;
    StartWithInitiator([&] {
        jukebox = SourceOn("jukebox");
        jukebox->Object().AddComponent<Vorl::MusicState>();
    });
    EXPECT_FALSE(Audio::backgroundMusic->mute) << "not before MusicState starts";
    // The start of MusicState applies the saved music switch to both its own source and the shared
    // music.
    RunFrames(1);
    EXPECT_TRUE(Audio::backgroundMusic->mute);
    EXPECT_TRUE(jukebox->mute);
    EXPECT_FALSE(Audio::soundEffect->mute) << "the effects source keeps its setting until LoadSoundState";
    // No component applies the saved sound switch at its start here, so the effects source stays
    // unmuted until this explicit call.
    Audio::LoadSoundState();
    EXPECT_TRUE(Audio::soundEffect->mute);
}

TEST_F(AudioTest, WithoutAnInitiatorTheSwitchesStillSaveAndReport) {
    WriteAudioAsset(kTwoChannels);
    std::vector<bool> reported;
    const int id = Audio::onSoundStateChanged.Subscribe([&](bool enabled) { reported.push_back(enabled); });
    // No scene is loaded, so the shared effects source does not exist; the change must still be
    // stored and reported without it.
    Audio::ChangeSound(false);
    Audio::Play(Vorl::AudioList{"Hit"});
    Audio::onSoundStateChanged.Unsubscribe(id);

    EXPECT_EQ(reported, std::vector<bool>{false});
    EXPECT_FALSE(Audio::Data::instance()->enableSound);
    // Play without the shared source logs this text and leaves the mixer untouched instead of
    // failing.
    EXPECT_TRUE(LogContains("an AudioInitiator must come up before audio is used"));
    EXPECT_TRUE(mixer->Played().empty());
}

TEST_F(AudioTest, KeysKeepLettersAndDigitsAndTitlesSpaceTheWords) {
    struct KeyCase {
        const char* input;
        const char* key;
    };
    // An s right after a quote mark goes with the mark, then everything but ASCII letters and
    // digits goes: "Player's Hit" loses the 's and the blank and becomes "PlayerHit". An
    // underscore is put in front only when the original text begins with a digit, so "1 Up" gives
    // "_1Up" but " 1 Up" gives "1Up".
    const std::vector<KeyCase> keys{
        {"Jump Sound", "JumpSound"},
        {"Player's Hit", "PlayerHit"},
        {"1 Up", "_1Up"},
        {"a-b_c", "abc"},
        {"Enemy's Ship 2", "EnemyShip2"},
        {"2 Waves", "_2Waves"},
        {"Say \"so\" now", "Sayonow"},      // the s after a double quote goes too
        {"He'S here", "Hehere"},            // either case
        {"Players' score", "Playersscore"}, // only an s right after the mark
        {"Tab\tand\nline", "Tabandline"},
        {" 1 Up", "1Up"}, // the text begins with a blank, not a digit
        {"", ""},
        {"Caf\xc3\xa9 Noir", "CafNoir"}, // bytes outside ASCII are not letters here
    };
    // Sounds and pools must form keys by the same rule, so each input is run through both.
    for (const KeyCase& c : keys) {
        EXPECT_EQ(Audio::GetKey(c.input), c.key) << c.input;
        EXPECT_EQ(Vorl::Pool::GetKey(c.input), c.key) << c.input;
    }

    // A space goes where a small letter meets a capital: "aBcD" breaks after a and after c, giving
    // "a Bc D", while "ABCSound" has no such place and stays whole. In "_1UpNow" only the step
    // from p to N counts, because a digit before a capital makes no break.
    const std::vector<KeyCase> titles{
        {"JumpSound", "Jump Sound"},      {"ABCSound", "ABCSound"},       {"", ""},
        {"jumpSoundFX", "jump Sound FX"}, {"Player's Hit", "Player Hit"}, {"aBcD", "a Bc D"},
        {"_1UpNow", "1Up Now"}, // cleaned like a name: the underscore goes
    };
    for (const KeyCase& c : titles) {
        Vorl::AudioInfo audio;
        audio.key = c.input;
        Vorl::PoolInfo pool;
        pool.key = c.input;
        EXPECT_EQ(audio.Title(), c.key) << c.input;
        EXPECT_EQ(pool.Title(), c.key) << c.input;
    }
}

TEST_F(AudioTest, AutoSetNameFillsOnlyAnEmptyKeyFromAnExistingClip) {
    // The file name holds a blank and an apostrophe, so the key taken from it has to go through
    // the cleaning rule.
    WriteFile(root / "Audio" / "Big Boom's.wav", WaveOfSeconds(0.1));
    Vorl::AudioInfo named{"Keep", "Audio/Big Boom's"};
    Vorl::AudioInfo empty{"", "Audio/Big Boom's"};
    Vorl::AudioInfo noClip{"", ""};
    Vorl::AudioInfo missingClip{"", "Audio/Nowhere"};
    // The result is true in all the cases, even when no key could be set, so it does not tell
    // whether the key changed.
    EXPECT_TRUE(named.AutoSetName());
    EXPECT_TRUE(empty.AutoSetName());
    EXPECT_TRUE(noClip.AutoSetName());
    EXPECT_TRUE(missingClip.AutoSetName());
    EXPECT_EQ(named.key, "Keep");
    // The clip name "Big Boom's" loses the 's and the blank.
    EXPECT_EQ(empty.key, "BigBoom");
    EXPECT_EQ(noClip.key, "");
    // The path does name a clip, but no such file exists, so the key stays empty rather than
    // becoming "Nowhere".
    EXPECT_EQ(missingClip.key, "");

    Vorl::PoolInfo pool{"", 10, "Enemy's Ship 2"};
    Vorl::PoolInfo poolNamed{"Ships", 10, "Enemy's Ship 2"};
    Vorl::PoolInfo poolNoSource{"", 10, ""};
    EXPECT_TRUE(pool.AutoSetName());
    EXPECT_TRUE(poolNamed.AutoSetName());
    EXPECT_TRUE(poolNoSource.AutoSetName());
    // The pool's key comes from the name given as its third value by the same cleaning, without a
    // clip file being involved.
    EXPECT_EQ(pool.key, "EnemyShip2");
    EXPECT_EQ(poolNamed.key, "Ships");
    EXPECT_EQ(poolNoSource.key, "");
}

TEST_F(AudioTest, RandomAudioWithEqualBoundsKeepsItsIntervalInRealTime) {
    WriteAudioAsset(kTwoChannels);
    // Fixes the random choices so that runs repeat; the checks below still accept either clip at
    // each turn.
    Random::InitState(7);
    AudioSource* speaker = SourceOn("speaker");
    auto* random = SceneObject::Create("ambience")->AddComponent<Vorl::RandomAudio>();
    // Equal bounds leave no room for chance, so each pause is exactly 2 seconds and the times can
    // be checked.
    random->minTime = random->maxTime = 2.0f;
    random->soundsFx = {AudioClip::Load("Audio/Hit"), AudioClip::Load("Audio/Jump")};
    // The source sits on another object than the component, so switching the component's object
    // off later does not silence the speaker itself.
    random->sfxSource = speaker;
    // Half speed: the first second is game time (2 s of real time), the pauses are real time.
    Time::timeScale = 0.5f;

    const double frame = 1.0 / 60.0;
    while (Time::realtimeSinceStartup < 11.0) RunFrames(1);
    std::vector<double> times;
    for (const PlayedSound& sound : mixer->Played()) {
        EXPECT_EQ(sound.source, speaker->Id());
        EXPECT_FALSE(sound.oneShot) << "the source itself is restarted";
        EXPECT_TRUE(sound.clip == "Hit" || sound.clip == "Jump") << sound.clip;
        times.push_back(sound.at);
    }
    // The loop ends just past 11 s, between the sound at 10 s and the one due at 12 s, so the
    // count does not hang on a single frame.
    ASSERT_EQ(times.size(), 4u) << "at 4, 6, 8 and 10 s of real time";
    EXPECT_GE(times[0], 4.0 - 1e-6);
    // A wait ends on the first frame at or after its time, so sounds may come late but never
    // early. The first one follows two waits and gets 2.5 frames, about 0.04 s.
    EXPECT_LE(times[0], 4.0 + 2.5 * frame);
    for (std::size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 2.0 - 1e-6) << i;
        // Only one pause lies between two sounds, so the margin is 1.5 frames, or 0.025 s.
        EXPECT_LE(times[i] - times[i - 1], 2.0 + 1.5 * frame) << i;
    }
    ASSERT_NE(speaker->clip, nullptr);
    EXPECT_EQ(speaker->clip->Name(), mixer->Played().back().clip);

    // Its delayed calls belong to it: switched off, it plays no more.
    random->Object().SetActive(false);
    while (Time::realtimeSinceStartup < 16.0) RunFrames(1);
    // With the component still active, sounds would have been due at 12 and 14 s, so an unchanged
    // count shows that the pending call was dropped.
    EXPECT_EQ(mixer->Played().size(), 4u);
}

TEST(ShippedAudioTest, TheGameShipsItsOwnSmallClipsForEveryNamedEffect) {
    const std::filesystem::path shipped = std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets" / "Resources";
    const std::filesystem::path previous = Resources::Root();
    Resources::SetRoot(shipped);
    // The asset and the clips are read on first use, so copies from another root must go before
    // the instance is asked for.
    Audio::Unload();
    AudioClip::ClearCache();
    // The reference is valid only until the unload at the end of the test.
    Audio& asset = *Audio::instance();

    // The effects are listed by hand; one added to AudioList is checked only when it is added here
    // too.
    for (const Vorl::AudioList key :
         {Vorl::AudioList::Slide, Vorl::AudioList::Capture, Vorl::AudioList::Win, Vorl::AudioList::Tap}) {
        // Takes the first entry with the key, the same one that Play would use.
        const auto entry = std::find_if(asset.audioList.begin(), asset.audioList.end(),
                                        [key](const Vorl::AudioInfo& info) { return info.key == key.Name(); });
        ASSERT_NE(entry, asset.audioList.end()) << key.Name();
        const auto clip = entry->Clip();
        ASSERT_NE(clip, nullptr) << key.Name();
        EXPECT_GT(clip->Length(), 0.05f) << key.Name();
        EXPECT_LT(clip->Length(), 2.0f) << key.Name() << " is a short effect";
    }
    const auto music = AudioClip::Load(asset.musicSetting.audioClip);
    ASSERT_NE(music, nullptr);
    // The small tolerance allows for rounding when the length is worked out in seconds.
    EXPECT_GE(music->Length(), 8.0f - 1e-3);
    EXPECT_LE(music->Length(), 16.0f);
    EXPECT_TRUE(asset.musicSetting.loop);

    // Counts the wave files directly in the folder; subfolders and other kinds of file do not add
    // to the sum.
    std::uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shipped / "Audio"))
        if (entry.path().extension() == ".wav") bytes += entry.file_size();
    EXPECT_LT(bytes, 600u * 1024u) << "four short effects and a 16 s music loop at a low rate";
    std::ifstream licence(shipped / "Audio" / "LICENSE.txt");
    // Reads the whole file. If it could not be opened the text is empty, and the search below
    // fails the test.
    const std::string note(std::istreambuf_iterator<char>(licence), {});
    EXPECT_NE(note.find("made for Slidepaint"), std::string::npos);

    // The shipped asset and clips are dropped before the root changes back, so later tests cannot
    // pick them up from the cache.
    Audio::Unload();
    AudioClip::ClearCache();
    Resources::SetRoot(previous);
}

// The game's sound through the toolkit's audio service, heard by the silent mixer that records
// what plays: the music loop from the start, an effect at each slide's end, a capture louder
// the more it paints, the win and the buttons' taps; and the settings panel's SOUND and MUSIC
// switches, which mute the shared sources and are kept in their saved record.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/NullMixer.h"
#include "Engine/Find.h"
#include "Engine/UI/Image.h"
#include "Flow/SoundSwitch.h"
#include "RunProcess.h"
#include "Scenes/GameFixture.h"

namespace {

class GameSoundTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const auto shipped = std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources";
        std::filesystem::copy_file(shipped / "Audio.json", folder / "resources" / "Audio.json");
        std::filesystem::copy(shipped / "Audio", folder / "resources" / "Audio");
    }
    static std::vector<Engine::PlayedSound> Heard(const std::string& clip) {
        std::vector<Engine::PlayedSound> found;
        for (const Engine::PlayedSound& sound : Engine::NullMixer::Installed()->Played())
            if (sound.clip == clip) found.push_back(sound);
        return found;
    }
};

} // namespace

TEST_F(GameSoundTest, MusicFromTheStartThenSlidesCapturesScaledByTheirAreaTheWinAndTaps) {
    WriteLevel(0, {"..........", "..........", "..........", "..........", "..........", "P........."});
    Play(0);
    RunFrames(1);
    const auto music = Heard("Music");
    ASSERT_EQ(music.size(), 1u) << "the music loop starts with the game";
    EXPECT_TRUE(music[0].loop);
    EXPECT_FALSE(music[0].oneShot);

    Start();
    EXPECT_EQ(Heard("Tap").size(), 1u) << "the start prompt is a button too";
    Swipe(Direction::Right); // paints the bottom row: 10 of 60 cells
    Swipe(Direction::Top);   // paints the right column's other 5 cells
    EXPECT_EQ(Heard("Slide").size(), 2u) << "one at each slide's end";
    const auto captures = Heard("Capture");
    ASSERT_EQ(captures.size(), 2u);
    EXPECT_NEAR(captures[0].volume, PlayerActor::CaptureVolume(10.0f / 60.0f), 1e-4f);
    EXPECT_NEAR(captures[1].volume, PlayerActor::CaptureVolume(5.0f / 60.0f), 1e-4f);
    EXPECT_GT(captures[0].volume, captures[1].volume) << "the larger capture sounds louder";
    EXPECT_FLOAT_EQ(PlayerActor::CaptureVolume(0.25f), 1.0f) << "a quarter of the board or more at full volume";

    Manager()->GameWin();
    EXPECT_EQ(Heard("Win").size(), 1u);
    Manager()->GameWin();
    EXPECT_EQ(Heard("Win").size(), 1u) << "once per level";
}

TEST_F(GameSoundTest, TheSoundAndMusicSwitchesMuteTheSharedSourcesAndAreSavedInTheirRecord) {
    WriteLevel(0, {"P.."});
    Play(0);
    Start();
    ASSERT_TRUE(Engine::Button::PressBound("OpenSetting"));
    RunFrames(1);
    const auto switches = Engine::FindObjectsOfType<SoundSwitch>();
    ASSERT_EQ(switches.size(), 2u);
    auto pictureOf = [&](SoundSwitch::Channel channel) {
        for (const SoundSwitch* item : switches)
            if (item->channel == channel) return item->GetComponent<Engine::Image>()->sprite.name;
        return std::string();
    };
    EXPECT_EQ(pictureOf(SoundSwitch::Channel::Sound), "hapticOn");
    EXPECT_FALSE(Vorl::Audio::soundEffect->mute);

    ASSERT_TRUE(Engine::Button::PressBound("ToggleSound"));
    ASSERT_TRUE(Engine::Button::PressBound("ToggleMusic"));
    RunFrames(1);
    EXPECT_TRUE(Vorl::Audio::soundEffect->mute);
    EXPECT_TRUE(Vorl::Audio::backgroundMusic->mute);
    EXPECT_EQ(pictureOf(SoundSwitch::Channel::Sound), "hapticOff");
    EXPECT_EQ(pictureOf(SoundSwitch::Channel::Music), "hapticOff");
    const size_t taps = Heard("Tap").size();
    ASSERT_TRUE(Engine::Button::PressBound("CloseSetting"));
    EXPECT_EQ(Heard("Tap").size(), taps + 1) << "the tap is laid on, muted";
    EXPECT_TRUE(Heard("Tap").back().mute);

    Engine::Application::Quit();
    const std::string saved = ReadWhole(folder / "data" / "(Vorl.Audio+Data).ea");
    EXPECT_NE(saved.find("\"enableMusic\":false"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"enableSound\":false"), std::string::npos) << saved;

    // The next run starts with both off, the music silent from its first frame.
    Unload();
    Engine::Application::ResetForTests();
    Play(0);
    RunFrames(1);
    EXPECT_TRUE(Vorl::Audio::soundEffect->mute);
    EXPECT_TRUE(Vorl::Audio::backgroundMusic->mute);
}

// The window build, run as a player would see it: the built game in an X display (the test's
// own Xvfb when none is set, as `make test` provides one), driven by runner scripts in the
// window on the real clock. Checks what was drawn by reading back the screenshots it saves.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Engine/DataFolderLock.h"
#include "Engine/JsonInstances.h"
#include "RunProcess.h"

namespace {

namespace fs = std::filesystem;

struct WindowRun {
    int status = -1;
    std::string out, err;
};

class WindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        folder = fs::temp_directory_path() /
                 ("slidepaint-window-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Runs the window build on `script` in the Game scene. `environment` is put in front of the
    // command ("SDL_AUDIODRIVER=dummy" and so on; no shell syntax). A test display is used
    // when the environment names none, so the test behaves the same on a desktop and in CI.
    // `wrapper` runs the game inside that display (a helper script given the command to run).
    WindowRun Run(const std::string& script, const std::string& environment = "SDL_AUDIODRIVER=dummy",
                  const std::string& wrapper = "", const std::string& options = "") {
        std::ofstream(folder / "script.txt") << script;
        const char* display = std::getenv("DISPLAY");
        const bool own = privateDisplay || !(display && *display);
        const std::string prefix = own ? "xvfb-run -a -s '-screen 0 1280x1024x24' " : "";
        const std::string command = "env " + environment + " " + prefix + wrapper + " " + SLIDEPAINT_BINARY + " " +
                                    options + " --scene Game --data-dir " + (folder / "data").string() + " --script " +
                                    (folder / "script.txt").string() + " > " + (folder / "out.txt").string() + " 2> " +
                                    (folder / "err.txt").string();
        const int raw = std::system(command.c_str());
        WindowRun run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadWhole(folder / "out.txt");
        run.err = ReadWhole(folder / "err.txt");
        return run;
    }

    fs::path folder;
    // Runs the game in a display of its own, where no other test's window can take its focus
    // or cover it (tests that look closely at pictures, sound or real clicks).
    bool privateDisplay = false;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    bool Read(const fs::path& file) {
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        rgb.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
        stbi_image_free(data);
        return true;
    }
    size_t Pixels() const { return rgb.size() / 3; }
};

struct Rgb {
    float r, g, b;
};

// Whether a pixel shows `colour` under some light: the same proportions between channels
// (shading scales them together) at a brightness a lit or shaded face may have.
bool ShowsColour(const unsigned char* pixel, const Rgb& colour) {
    const float r = pixel[0] / 255.0f, g = pixel[1] / 255.0f, b = pixel[2] / 255.0f;
    const float brightness = (r + g + b) / (colour.r + colour.g + colour.b);
    if (brightness < 0.45f || brightness > 1.15f) return false;
    const float tolerance = 0.06f;
    return std::fabs(r - colour.r * brightness) < tolerance && std::fabs(g - colour.g * brightness) < tolerance &&
           std::fabs(b - colour.b * brightness) < tolerance;
}

double ShareShowing(const Picture& picture, const std::vector<Rgb>& colours) {
    size_t count = 0;
    for (size_t i = 0; i < picture.Pixels(); ++i) {
        const unsigned char* pixel = &picture.rgb[i * 3];
        if (std::any_of(colours.begin(), colours.end(), [pixel](const Rgb& c) { return ShowsColour(pixel, c); }))
            ++count;
    }
    return static_cast<double>(count) / static_cast<double>(picture.Pixels());
}

// The shipped paint colours and the unpainted tile's colour, from the game's settings.
void ShippedColours(std::vector<Rgb>& paints, Rgb& tile) {
    const auto config =
        nlohmann::json::parse(ReadWhole(fs::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/GameConfig.json"));
    for (const auto& c : config["data"]["paintColors"]) paints.push_back({c["r"], c["g"], c["b"]});
    const auto& t = config["data"]["defaultCellColor"];
    tile = {t["r"], t["g"], t["b"]};
}

nlohmann::json LastState(const std::string& out) {
    const auto start = out.rfind("{\"scene\"");
    return start == std::string::npos ? nlohmann::json()
                                      : nlohmann::json::parse(out.substr(start, out.find('\n', start) - start));
}

} // namespace

TEST_F(WindowSmokeTest, PlaysSwipesInTheGameSceneAndTheScreenshotShowsTheBoard) {
    const fs::path shot = folder / "mid.png";
    const WindowRun run = Run("frames 40\npress StartGame\nframes 3\nswipe right\nframes 40\nswipe up\nframes 8\n"
                              "screenshot " +
                              shot.string() + "\ndump state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json state = LastState(run.out);
    ASSERT_FALSE(state.is_null()) << run.out;
    EXPECT_EQ(state["scene"], "Game");
    EXPECT_GT(state["share"].get<double>(), 0.0) << "the swipes painted part of the board";

    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << "no PNG at " << shot << "\n" << run.err;
    EXPECT_EQ(picture.width, 540);
    EXPECT_EQ(picture.height, 960);

    // Not blank, not one colour: many distinct colours (coarsely binned).
    std::set<int> bins;
    for (size_t i = 0; i < picture.Pixels(); ++i)
        bins.insert((picture.rgb[i * 3] >> 4) << 8 | (picture.rgb[i * 3 + 1] >> 4) << 4 | picture.rgb[i * 3 + 2] >> 4);
    EXPECT_GT(bins.size(), 20u);

    // The board's own colours: unpainted tiles and the level's paint, each over a real part of
    // the picture (a 6 x 8 board fills most of a portrait window).
    std::vector<Rgb> paints;
    Rgb tile{};
    ShippedColours(paints, tile);
    EXPECT_GT(ShareShowing(picture, {tile}), 0.10) << "unpainted tiles";
    EXPECT_GT(ShareShowing(picture, paints), 0.02) << "painted cells, the piece and its trail";
}

TEST_F(WindowSmokeTest, TheSameFrameIsDrawnThroughOpenGLES) {
    // The shaders are kept to what GLSL ES 3.00 accepts, so a browser build stays possible.
    const fs::path shot = folder / "es.png";
    const WindowRun run =
        Run("frames 40\npress StartGame\nframes 3\nswipe right\nframes 40\nscreenshot " + shot.string() + "\nquit\n",
            "SDL_AUDIODRIVER=dummy SLIDEPAINT_GLES=1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("drawing with OpenGL ES"), std::string::npos) << run.err;
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.err;
    std::vector<Rgb> paints;
    Rgb tile{};
    ShippedColours(paints, tile);
    EXPECT_GT(ShareShowing(picture, {tile}), 0.10) << "unpainted tiles";
    EXPECT_GT(ShareShowing(picture, paints), 0.02) << "the painted row and the piece";
}

TEST_F(WindowSmokeTest, ScreenshotTakesTheFormatOfItsNameAndHeadlessRunsSayTheyDrawNothing) {
    const fs::path png = folder / "a.png", jpeg = folder / "b.jpg";
    const WindowRun run = Run("frames 5\nscreenshot " + png.string() + "\nscreenshot " + jpeg.string() + "\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string pngBytes = ReadWhole(png), jpegBytes = ReadWhole(jpeg);
    ASSERT_GE(pngBytes.size(), 8u);
    EXPECT_EQ(pngBytes.substr(1, 3), "PNG");
    ASSERT_GE(jpegBytes.size(), 3u);
    EXPECT_EQ(static_cast<unsigned char>(jpegBytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(jpegBytes[1]), 0xD8);

    const fs::path never = folder / "never.png";
    const ProcessResult headless = RunGame("--headless --data-dir " + (folder / "data").string(),
                                           "frames 1\nscreenshot " + never.string() + "\nframes 1\n");
    EXPECT_EQ(headless.status, 0) << headless.err;
    EXPECT_NE(headless.err.find("no frame is drawn in headless runs"), std::string::npos) << headless.err;
    EXPECT_FALSE(fs::exists(never));
}

TEST_F(WindowSmokeTest, ArrowKeysSteerOnlyOnceTheAttemptHasStarted) {
    // Before the start prompt is answered a key does nothing; after it, Right slides the piece
    // from the bottom-left corner to the right edge, and Up from there to the top.
    const WindowRun run = Run("frames 40\nkey Right\nframes 40\ndump state\npress StartGame\nframes 3\n"
                              "key Right\nframes 40\ndump state\nkey W\nframes 60\ndump state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> states;
    for (size_t at = run.out.find("{\"scene\""); at != std::string::npos; at = run.out.find("{\"scene\"", at + 1))
        states.push_back(nlohmann::json::parse(run.out.substr(at, run.out.find('\n', at) - at)));
    ASSERT_EQ(states.size(), 3u) << run.out;
    const int startX = states[0]["piece"]["x"], startY = states[0]["piece"]["y"];
    EXPECT_EQ(startX, 0);
    EXPECT_EQ(startY, 0);
    EXPECT_GT(states[1]["piece"]["x"].get<int>(), startX) << "Right slid the piece";
    EXPECT_EQ(states[1]["piece"]["y"], startY);
    EXPECT_EQ(states[2]["piece"]["x"], states[1]["piece"]["x"]);
    EXPECT_GT(states[2]["piece"]["y"].get<int>(), startY) << "W slid it up";
}

TEST_F(WindowSmokeTest, F12PressedInTheWindowSavesAJpegInTheDataFolder) {
    // A real key press through the X server (xdotool) to this game's own window (other window
    // tests may share the display) while the script keeps the window open. The window may be
    // made more than once while the game starts, so the key goes to the newest window of this
    // process, again every few seconds until a picture appears; then Escape closes the game,
    // so a slow machine only waits longer.
    const fs::path shots = folder / "data" / "Screenshots";
    std::ofstream(folder / "press.sh")
        << "#!/bin/sh\n"
           "for attempt in $(seq 20); do\n"
           "  window=$(xdotool search --sync --pid $PPID --name Slidepaint | tail -n 1)\n"
           "  xdotool key --window \"$window\" F12 2>/dev/null\n"
           "  for i in $(seq 30); do\n"
           "    ls \""
        << shots.string()
        << "\"/*.jpg >/dev/null 2>&1 && break 2\n"
           "    sleep 0.1\n"
           "  done\n"
           "done\n"
           "sleep 0.5\n"
           "window=$(xdotool search --pid $PPID --name Slidepaint | tail -n 1)\n"
           "xdotool key --window \"$window\" Escape\n";
    fs::permissions(folder / "press.sh", fs::perms::owner_all);
    std::ofstream(folder / "both.sh") << "#!/bin/sh\n"
                                      << (folder / "press.sh").string() << " &\n"
                                      << "exec \"$@\"\n";
    fs::permissions(folder / "both.sh", fs::perms::owner_all);
    const WindowRun run = Run("frames 10\nwait 90\nquit\n", "SDL_AUDIODRIVER=dummy", (folder / "both.sh").string());
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<fs::path> saved;
    if (fs::exists(shots))
        for (const auto& entry : fs::directory_iterator(shots)) saved.push_back(entry.path());
    ASSERT_FALSE(saved.empty()) << run.err;
    EXPECT_EQ(saved[0].extension(), ".jpg");
    Picture picture;
    ASSERT_TRUE(picture.Read(saved[0]));
    EXPECT_EQ(picture.width, 540);
}

TEST_F(WindowSmokeTest, EscapeQuitsAndSavesWhenNoPanelIsOpen) {
    const WindowRun run = Run("frames 5\nkey Escape\nframes 5\ndump state\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("{\"scene\""), std::string::npos) << "nothing runs after Escape quit the game";
    EXPECT_TRUE(fs::exists(folder / "data" / "prefs.json")) << "the preference store is saved on the way out";
}

// However a window's script ends, the game quits as at `quit` and saves: at the end of the
// script, at a bad line, and at SIGHUP (a closed terminal) or SIGINT, which also cut a `wait`
// short (no line after it runs).
TEST_F(WindowSmokeTest, AScriptRunEndedAnyWaySaves) {
    struct Case {
        const char* name;
        const char* script;
        const char* signal; // sent once the game is up, while the script waits
        int status;
    };
    const Case cases[] = {
        {"end of the script", "frames 5\n", nullptr, 0},
        {"bad line", "frames 5\nbogus\ndump state\n", nullptr, 2},
        {"SIGHUP", "frames 5\nwait 120\ndump state\n", "HUP", 128 + SIGHUP},
        {"SIGINT", "frames 5\nwait 120\ndump state\n", "INT", 128 + SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "data");
        fs::create_directories(folder / "data");
        std::string wrapper;
        if (c.signal) {
            // Sent once the game holds its data folder (its own signal handling is in place by
            // then), however long a busy machine takes to get it there, and a second later.
            const std::string lock = (folder / "data" / Engine::DataFolderLock::FileName).string();
            std::ofstream(folder / "signal.sh")
                << "#!/bin/sh\n\"$@\" &\ngame=$!\nfor i in $(seq 600); do [ -e \"" << lock
                << "\" ] && break; sleep 0.1; done\nsleep 1\nkill -" << c.signal << " $game\nwait $game\n";
            fs::permissions(folder / "signal.sh", fs::perms::owner_all);
            wrapper = (folder / "signal.sh").string();
        }
        const WindowRun run = Run(c.script, "SDL_AUDIODRIVER=dummy", wrapper);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_TRUE(fs::exists(folder / "data" / "prefs.json")) << "saved on the way out\n" << run.err;
        EXPECT_EQ(run.out.find("{\"scene\""), std::string::npos) << "no line after the end ran";
    }
}

TEST_F(WindowSmokeTest, NoSoundDeviceIsOneClearLineAndTheGameRunsSilently) {
    const WindowRun run = Run("frames 10\nquit\n", "SDL_AUDIODRIVER=nosuchdevice");
    ASSERT_EQ(run.status, 0) << run.err;
    size_t lines = 0;
    for (size_t at = run.err.find("audio:"); at != std::string::npos; at = run.err.find("audio:", at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << run.err;
    EXPECT_NE(run.err.find("[warn] audio: no sound device"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("ALSA"), std::string::npos) << "the sound libraries' own complaints are not shown";
}

namespace {

// The colour of a pixel of a picture, 0..1 per channel; rows from the top.
Rgb PixelAt(const Picture& picture, int x, int y) {
    const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

float Distance(const Rgb& a, const Rgb& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// A script that clicks the left mouse button at (x, y) of this game's newest window once
// `marker` exists, as a player's tap; for Run's `wrapper` (the game is "$@").
void WriteClicker(const fs::path& folder, const fs::path& marker, int x, int y) {
    std::ofstream(folder / "click.sh") << "#!/bin/sh\n"
                                          "for i in $(seq 300); do [ -s \""
                                       << marker.string()
                                       << "\" ] && break; sleep 0.1; done\n"
                                          "sleep 0.3\n"
                                          "window=\n"
                                          "for i in $(seq 50); do\n"
                                          "  window=$(xdotool search --pid $PPID --name Slidepaint | tail -n 1)\n"
                                          "  [ -n \"$window\" ] && break; sleep 0.1\n"
                                          "done\n"
                                          "[ -n \"$window\" ] || exit 0\n"
                                          // Other window tests may share the display: the click goes
                                          // to this game's window only, never to what lies on top.
                                          "xdotool mousemove --window \"$window\" "
                                       << x << " " << y << " click --window \"$window\" 1\n";
    fs::permissions(folder / "click.sh", fs::perms::owner_all);
    std::ofstream(folder / "both.sh") << "#!/bin/sh\n"
                                      << (folder / "click.sh").string() << " &\n"
                                      << "exec \"$@\"\n";
    fs::permissions(folder / "both.sh", fs::perms::owner_all);
}

} // namespace

TEST_F(WindowSmokeTest, ThePieceStandsApartFromThePaintedCellsAroundIt) {
    privateDisplay = true;
    // Level 1: along the bottom row and up the right edge, then left along the top row; the
    // piece rests on the painted top-left corner after the third slide.
    const fs::path shot = folder / "piece.png";
    const WindowRun run = Run("frames 40\npress StartGame\nframes 3\nswipe right\nframes 45\nswipe up\nframes 45\n"
                              "swipe left\nframes 45\nscreenshot " +
                              shot.string() + "\ndump state\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json state = LastState(run.out);
    ASSERT_TRUE(state.contains("pieceScreen")) << run.out;
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.err;
    const int px = state["pieceScreen"]["x"], py = picture.height - state["pieceScreen"]["y"].get<int>();
    ASSERT_TRUE(px > 4 && py > 4 && px < picture.width - 4 && py < picture.height - 4) << px << "," << py;

    // The level's paint: the shipped paint colour most of the picture shows.
    std::vector<Rgb> paints;
    Rgb tile{};
    ShippedColours(paints, tile);
    const Rgb* paint = nullptr;
    double most = 0.0;
    for (const Rgb& candidate : paints)
        if (const double share = ShareShowing(picture, {candidate}); share > most) {
            most = share;
            paint = &candidate;
        }
    ASSERT_NE(paint, nullptr) << run.out << run.err;
    ASSERT_GT(most, 0.05) << "the board is partly painted";
    // Every pixel of the piece's middle differs clearly from the paint as it is drawn.
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const Rgb pixel = PixelAt(picture, px + dx, py + dy);
            const unsigned char raw[3] = {static_cast<unsigned char>(pixel.r * 255),
                                          static_cast<unsigned char>(pixel.g * 255),
                                          static_cast<unsigned char>(pixel.b * 255)};
            EXPECT_FALSE(ShowsColour(raw, *paint) &&
                         (pixel.r + pixel.g + pixel.b) > 0.7f * (paint->r + paint->g + paint->b))
                << "the piece's pixel " << dx << "," << dy << " reads as painted ground";
        }
    // And around it, a ring the paint never shows.
    int ring = 0;
    for (int x = px - 40; x <= px + 40; ++x)
        if (x >= 0 && x < picture.width && Distance(PixelAt(picture, x, py), {0.97f, 0.97f, 0.99f}) < 0.12f) ++ring;
    EXPECT_GE(ring, 2) << "the light disc shows beside the piece";
}

TEST_F(WindowSmokeTest, AFreshInstallSeesNoAdvertisementInItsFirstMinuteOfPlay) {
    privateDisplay = true;
    // Restarts are interstitial occasions: six of them ask for one, and 30 s in, every one does.
    std::string script = "frames 40\npress StartGame\nframes 3\nswipe right\nframes 30\n";
    for (int i = 0; i < 11; ++i) script += "press restrtbutton\nframes 40\npress StartGame\nframes 300\n";
    const fs::path shot = folder / "minute.png";
    script += "screenshot " + shot.string() + "\ndump state\nquit\n";
    const auto start = std::chrono::steady_clock::now();
    const WindowRun run = Run(script);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GE(seconds, 60.0) << "a minute of play passed";
    const nlohmann::json state = LastState(run.out);
    EXPECT_EQ(state["ads"]["networks"], "placeholder") << run.out;
    EXPECT_EQ(run.err.find("Simulated"), std::string::npos);
    Picture picture;
    ASSERT_TRUE(picture.Read(shot)) << run.err;
    std::vector<Rgb> paints;
    Rgb tile{};
    ShippedColours(paints, tile);
    EXPECT_GT(ShareShowing(picture, {tile}), 0.10) << "the board, not a cover, fills the window";
}

TEST_F(WindowSmokeTest, TheCloseButtonOfTheSimulatedOverlayClosesItWithARealTap) {
    privateDisplay = true;
    // With --simulated-ads, the rewarded skip shows its video over the game; a click on the
    // overlay's close control (top right) closes it, and the level goes on unskipped.
    const fs::path covered = folder / "covered.png", after = folder / "after.png";
    WriteClicker(folder, covered, 540 - 20 - 35, 20 + 35);
    const WindowRun run =
        Run("ads video ready\nframes 40\npress StartGame\nframes 10\npress SkipLevel\nframes 10\n"
            "dump state\nscreenshot " +
                covered.string() + "\nwait 6\nframes 20\nscreenshot " + after.string() + "\ndump state\nquit\n",
            "SDL_AUDIODRIVER=dummy", (folder / "both.sh").string(), "--simulated-ads");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<nlohmann::json> states;
    for (size_t at = run.out.find("{\"scene\""); at != std::string::npos; at = run.out.find("{\"scene\"", at + 1))
        states.push_back(nlohmann::json::parse(run.out.substr(at, run.out.find('\n', at) - at)));
    ASSERT_EQ(states.size(), 2u) << run.out;
    EXPECT_EQ(states[0]["ads"]["networks"], "simulated");
    ASSERT_FALSE(states[0]["ads"]["overlay"].is_null()) << "the video covers the game";
    EXPECT_TRUE(states[1]["ads"]["overlay"].is_null()) << "the tap on its close button closed it\n" << run.err;
    EXPECT_FALSE(states[1]["panels"]["levelComplete"].get<bool>()) << "a closed video skips nothing";

    Picture before, later;
    ASSERT_TRUE(before.Read(covered));
    ASSERT_TRUE(later.Read(after));
    std::vector<Rgb> paints;
    Rgb tile{};
    ShippedColours(paints, tile);
    EXPECT_LT(ShareShowing(before, {tile}), 0.02) << "the overlay covered the board";
    EXPECT_GT(ShareShowing(later, {tile}), 0.10) << "the board shows again";
}

TEST_F(WindowSmokeTest, TheScreenshotButtonSaysWhichFolderThePictureIsSavedIn) {
    // A level won by the rewarded skip; SCREENSHOT on its panel writes the picture into the
    // data folder, and the line names that folder as the player finds it.
    const WindowRun run = Run("ads video ready\nframes 40\npress StartGame\nframes 10\npress SkipLevel\nframes 5\n"
                              "ads finish\nwait 2\nframes 5\npress TakeScreenshot\nframes 3\ndump state\nquit\n",
                              "SDL_AUDIODRIVER=dummy", "", "--simulated-ads");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json state = LastState(run.out);
    ASSERT_TRUE(state["panels"]["levelComplete"].get<bool>()) << run.out;
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(folder / "data"))
        if (entry.path().extension() == ".jpg") pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u) << run.err;
    EXPECT_EQ(state["screenshotNotice"], "Screenshot saved in " + fs::weakly_canonical(folder / "data").string());
}

TEST_F(WindowSmokeTest, ALevelInTheWindowMakesSound) {
    privateDisplay = true;
    // SDL's disk driver writes what the mixer plays (16-bit samples) to a file: the music from
    // the start, a slide's end and a capture.
    const fs::path sound = folder / "sound.raw";
    const WindowRun run =
        Run("frames 40\npress StartGame\nframes 3\nswipe right\nframes 45\nswipe up\nframes 60\nquit\n",
            "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + sound.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = ReadWhole(sound);
    ASSERT_GT(bytes.size(), 44100u) << "the mixer ran\n" << run.err;
    size_t loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t sample =
            static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
        loud += std::abs(sample) > 64;
    }
    EXPECT_GT(loud, bytes.size() / 2 / 10) << "a tenth of the samples or more are sound, not silence";
}

TEST_F(WindowSmokeTest, ABoardIsBuiltAndRenamedInTheDesignerByMouseClicksADragAndTyping) {
    privateDisplay = true;
    // Where the 6 x 8 board's cells are drawn: the headless game lays the designer out on its
    // 1080 x 1920 screen, twice the window's 540 x 960 in each direction.
    const ProcessResult layout = RunGame("--headless --scene MHome --data-dir " + (folder / "layout").string(),
                                         "frames 2\npress OpenDesigner\nframes 2\ndump state\nquit\n");
    ASSERT_EQ(layout.status, 0) << layout.err;
    const nlohmann::json grid = LastState(layout.out)["designer"]["grid"];
    ASSERT_TRUE(grid.is_object()) << layout.out;
    const double cell = grid["width"].get<double>() / 6 / 2, left = grid["x"].get<double>() / 2;
    const double top = 960 - (grid["y"].get<double>() + grid["height"].get<double>()) / 2;
    auto at = [&](int x, int y) {
        return std::to_string(static_cast<int>(left + (x + 0.5) * cell)) + " " +
               std::to_string(static_cast<int>(top + (7 - y + 0.5) * cell));
    };
    // The tool row's ENEMY and PIECE: 132 units left and right of the centre, 255 above the
    // bottom edge; MY BOARDS 174 units left of the right edge, 89 below the top; the list's
    // first name 261 units from the left, 302 below the top (Scenes/DesignerScene.cpp), halved.
    const std::string enemyTool = "204 832", pieceTool = "336 832";
    const fs::path ready = folder / "ready.png", done = folder / "done";
    std::string clicks;
    auto click = [&clicks](const std::string& where) { clicks += "click " + where + "\n"; };
    // A drag: the button held across the row, a few moves, then let go.
    clicks += "xdotool mousemove --window \"$window\" " + at(1, 2) + " mousedown --window \"$window\" 1; sleep 0.2\n";
    clicks += "xdotool mousemove --window \"$window\" " + at(2, 2) + "; sleep 0.15\n";
    clicks += "xdotool mousemove --window \"$window\" " + at(4, 2) + "; sleep 0.2\n";
    clicks += "xdotool mouseup --window \"$window\" 1; sleep 0.25\n";
    for (const std::string& where : {at(3, 5), enemyTool, at(4, 6), pieceTool, at(5, 0)}) click(where);
    // MY BOARDS, then the first board's name field: its text typed over, Return to end.
    click("453 44");
    click("130 151");
    clicks += "xdotool key --window \"$window\" --delay 40";
    for (int i = 0; i < 12; ++i) clicks += " BackSpace";
    clicks += "\nxdotool type --window \"$window\" --delay 60 Tower; sleep 0.3\n";
    clicks += "xdotool key --window \"$window\" Return; sleep 0.3\n";
    std::ofstream(folder / "click.sh")
        << "#!/bin/sh\n"
        << "for i in $(seq 300); do [ -s \"" << ready.string() << "\" ] && break; sleep 0.1; done\nsleep 0.3\n"
        << "window=$(xdotool search --pid $PPID --name Slidepaint | tail -n 1)\n[ -n \"$window\" ] || exit 0\n"
        << "click() { xdotool mousemove --window \"$window\" $1 $2 click --window \"$window\" 1; sleep 0.25; }\n"
        << clicks << "touch \"" << done.string() << "\"\n";
    fs::permissions(folder / "click.sh", fs::perms::owner_all);
    std::ofstream(folder / "both.sh") << "#!/bin/sh\n" << (folder / "click.sh").string() << " &\nexec \"$@\"\n";
    fs::permissions(folder / "both.sh", fs::perms::owner_all);

    const WindowRun run = Run("scene MHome\nframes 5\npress OpenDesigner\nframes 10\nscreenshot " + ready.string() +
                                  "\nwait 9\ndump state\ndesigner boards\nquit\n",
                              "SDL_AUDIODRIVER=dummy", (folder / "both.sh").string());
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(fs::exists(done)) << "the clicks ran";
    const nlohmann::json state = LastState(run.out);
    ASSERT_EQ(state["scene"], "Designer") << run.out;
    const std::vector<std::string> expected{"......", "....E.", "...X..", "......",
                                            "......", ".XXXX.", "......", ".....P"};
    EXPECT_EQ(state["designer"]["board"].get<std::vector<std::string>>(), expected) << run.err;
    EXPECT_NE(run.out.find("\n1 Tower 6x8 open\n"), std::string::npos) << "renamed by typing\n" << run.out;
}

// The level link: every shipped level goes through its link and back to the same board, with a
// camera that frames it; every bad text is refused with a line that says what is wrong; a
// level that cannot travel is refused by the encoder with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Board/CameraFraming.h"
#include "Board/LevelFile.h"
#include "Levels/BoardRules.h"
#include "Levels/Framing.h"
#include "Levels/LevelDrawing.h"
#include "Levels/LevelLink.h"

using namespace Levels;
namespace Link = Levels::LevelLink;

namespace {

constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

LevelModel Shipped(int id) {
    std::ifstream file(std::string(SLIDEPAINT_SOURCE_DIR) + "/Assets/Resources/Levels/" + std::to_string(id) + ".txt");
    std::stringstream text;
    text << file.rdbuf();
    LevelFile::ReadResult read = LevelFile::Parse(text.str());
    EXPECT_TRUE(read.level) << "level " << id << ": " << read.error;
    return read.level.value_or(LevelModel{});
}

Board BoardOf(const LevelModel& level) {
    std::string problem;
    std::optional<Board> board = Board::FromLevel(level, problem);
    EXPECT_TRUE(board) << problem;
    return board.value_or(Board{});
}

void ExpectSameBoard(const Board& a, const Board& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.isCell, b.isCell);
    EXPECT_EQ(a.enemyCells, b.enemyCells);
    EXPECT_EQ(a.start, b.start);
}

// A 5 x 5 board to spoil: a 2 x 1 wall at (1, 1), enemies at (3, 3) and (0, 4), the piece at
// (0, 0).
Link::Contents Small() {
    Link::Contents contents;
    contents.width = contents.height = 5;
    contents.piece = {0, 0};
    contents.walls = {{1, 1, 2, 1}};
    contents.enemies = {{3, 3}, {0, 4}};
    return contents;
}

} // namespace

TEST(LevelLink, EveryShippedLevelTravelsToTheSameBoard) {
    size_t longestLate = 0;
    for (int id = 0; id < 200; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        const LevelModel level = Shipped(id);
        std::string error;
        const std::optional<std::string> text = Link::Encode(level, &error);
        ASSERT_TRUE(text) << error;
        EXPECT_EQ(text->find_first_not_of(Digits), std::string::npos) << *text;
        const Link::Decoded decoded = Link::Decode(*text);
        ASSERT_TRUE(decoded.level) << decoded.error << " in " << *text;
        ExpectSameBoard(BoardOf(level), BoardOf(*decoded.level));
        // The decoded level is a file the game reads, framed as the generator frames its own,
        // and it links to the same text again.
        EXPECT_EQ(LevelFile::Check(*decoded.level), "");
        EXPECT_EQ(
            FramingProblem(decoded.level->CameraModel, level.Dimensions.x, level.Dimensions.y, CameraFraming::Tilt),
            "");
        EXPECT_LE(decoded.level->WallModels.size(), level.WallModels.size());
        EXPECT_EQ(Link::Encode(*decoded.level), text);
        if (id >= 150) longestLate = std::max(longestLate, text->size());
    }
    EXPECT_LT(longestLate, 200u);
    std::cout << "[ info     ] the longest link of levels 150-199 has " << longestLate << " characters\n";
}

TEST(LevelLink, WallsMergeIntoFewBlocksAndEitherFormOfWallsReadsTheSame) {
    // Nine one-cell walls drawn as a 3 x 2 block and a bar of three: two wall records.
    const LevelModel drawn = LevelDrawing::LevelOf({
        "p......",
        ".XXX...",
        ".XXX...",
        ".......",
        "....XXX",
    });
    const Link::Decoded decoded = Link::Decode(*Link::Encode(drawn));
    ASSERT_TRUE(decoded.level) << decoded.error;
    EXPECT_EQ(decoded.level->WallModels.size(), 2u);
    ExpectSameBoard(BoardOf(drawn), BoardOf(*decoded.level));

    // The same walls as a bit a cell.
    Link::Contents rects = Small(), cells = Small();
    cells.walls.clear();
    cells.wallsAsCells = true;
    cells.wallCells.assign(25, 0);
    cells.wallCells[1 * 5 + 1] = cells.wallCells[2 * 5 + 1] = 1;
    const Link::Decoded a = Link::Decode(Link::Write(rects)), b = Link::Decode(Link::Write(cells));
    ASSERT_TRUE(a.level) << a.error;
    ASSERT_TRUE(b.level) << b.error;
    EXPECT_EQ(LevelFile::Write(*a.level), LevelFile::Write(*b.level));

    // Scattered pillars are shorter a bit a cell; the encoder takes the shorter form.
    std::vector<std::string> rows(24, std::string(24, '.'));
    for (int y = 0; y < 24; ++y)
        for (int x = (y % 2); x < 24; x += 2) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'X';
    rows[23][1] = 'p';
    const LevelModel pillars = LevelDrawing::LevelOf(rows);
    const std::string text = *Link::Encode(pillars);
    const Link::ReadResult read = Link::Read(text);
    ASSERT_TRUE(read.contents) << read.error;
    EXPECT_TRUE(read.contents->wallsAsCells);
    ExpectSameBoard(BoardOf(pillars), BoardOf(*Link::Decode(text).level));
}

TEST(LevelLink, BoardsOfTheSmallestAndLargestSidesTravelAndAreFramed) {
    for (const auto& [width, height] : {std::pair{3, 3}, {24, 24}, {3, 24}, {24, 3}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // Every cell but the piece's an enemy: the longest text a board of that size can have.
        Link::Contents full;
        full.width = width;
        full.height = height;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (x || y) full.enemies.push_back({x, y});
        const std::string text = Link::Write(full);
        EXPECT_LE(text.size(), Link::MaxTextBytes);
        const Link::Decoded decoded = Link::Decode(text);
        ASSERT_TRUE(decoded.level) << decoded.error;
        EXPECT_EQ(FramingProblem(decoded.level->CameraModel, width, height, CameraFraming::Tilt), "");
        EXPECT_EQ(Link::Write(*Link::Read(text).contents), text);
    }
}

TEST(LevelLink, BadTextsAreRefusedWithWhatIsWrong) {
    const std::string good = Link::Write(Small());
    ASSERT_TRUE(Link::Decode(good).level) << Link::Decode(good).error;
    auto with = [](auto change) {
        Link::Contents contents = Small();
        change(contents);
        return Link::Write(contents);
    };
    // The good text with its last body digit's lowest bit set, and the check that then matches
    // found by trying them all: only the stray bit is wrong.
    std::string stray;
    {
        std::string body = good.substr(0, good.size() - 2);
        const int last = static_cast<int>(std::string(Digits).find(body.back()));
        body.back() = Digits[last | 1];
        ASSERT_NE(body, good.substr(0, good.size() - 2)) << "the small board's text has no padding bit";
        for (int check = 0; check < 4096 && stray.empty(); ++check) {
            const std::string text = body + Digits[check >> 6] + Digits[check & 63];
            if (Link::Read(text).error.find("damaged") == std::string::npos) stray = text;
        }
    }
    std::string randomBytes;
    for (uint32_t state = 12345, i = 0; i < 64; ++i) {
        state = state * 1103515245u + 12345u;
        randomBytes += static_cast<char>(state >> 24);
    }
    std::string wrongDigit = good;
    wrongDigit[good.size() - 1] = good.back() == 'A' ? 'B' : 'A';

    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "the link is empty"},
        {"cut after its version", good.substr(0, 1), "cut short"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut short"},
        {"one character missing", good.substr(0, good.size() - 1), "cut short"},
        {"trailing junk", good + "AB", "goes on past its end (2 characters too many)"},
        {"stray bits at the end", stray, "stray bits"},
        {"a wrong character", wrongDigit, "damaged"},
        {"a newer version", "H" + good.substr(1), "newer version of the game (version 7)"},
        {"no version", "A" + good.substr(1), "not a level link"},
        {"over 4 KB", std::string(Link::MaxTextBytes + 1, 'B'), "too long: 4097 characters, at most 4096"},
        {"side 0", with([](auto& c) { c.width = 0; }), "the board's side 0 is under the smallest, 3"},
        {"side 2", with([](auto& c) { c.height = 2; }), "the board's side 2 is under the smallest, 3"},
        {"side 10000", with([](auto& c) { c.height = 10000; }), "the board's side 10000 is over the largest, 24"},
        {"side 25", with([](auto& c) { c.width = 25; }), "the board's side 25 is over the largest, 24"},
        {"a number that runs on", "B____AA", "a number in it runs on too long"},
        {"more enemies than cells", "BDDAA2AA", "27 enemies, more than the board has cells"},
        {"a wall off the right side", with([](auto& c) {
             c.walls.push_back({3, 0, 3, 1});
         }),
         "a wall at (3, 0), 3 x 1 cells, reaches off the 5 x 5 board"},
        {"a wall off the top", with([](auto& c) {
             c.walls.push_back({0, 6, 1, 1});
         }),
         "reaches off the 5 x 5 board"},
        {"an enemy off the board", with([](auto& c) {
             c.enemies.push_back({6, 0});
         }),
         "an enemy at (6, 0) is off the 5 x 5 board"},
        {"the piece off the board", with([](auto& c) {
             c.piece = {5, 1};
         }),
         "the piece at (5, 1) is off the 5 x 5 board"},
        {"stacked enemies", with([](auto& c) {
             c.enemies.push_back({3, 3});
         }),
         "two enemies stand on one cell, (3, 3)"},
        {"an enemy on a wall", with([](auto& c) {
             c.enemies.push_back({2, 1});
         }),
         "an enemy at (2, 1) stands on a wall"},
        {"the piece on a wall", with([](auto& c) {
             c.piece = {1, 1};
         }),
         "the piece starts on a wall, at (1, 1)"},
        {"the piece on a wall of cells", with([](auto& c) {
             c.walls.clear();
             c.wallsAsCells = true;
             c.wallCells.assign(25, 0);
             c.wallCells[0] = 1;
         }),
         "the piece starts on a wall, at (0, 0)"},
        {"the piece on an enemy", with([](auto& c) {
             c.piece = {0, 4};
         }),
         "the piece starts on an enemy, at (0, 4)"},
        {"random bytes", randomBytes, "a link has only letters, digits, '-' and '_'"},
        {"standard base64", "B+/A==", "holds '+' at character 2"},
        {"an escaped space", good + "%20", "holds '%' at character"},
        {"a space", "B A", "holds a space at character 2"},
        {"a line break", good + "\n", "holds byte 0x0a at character"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        const Link::Decoded decoded = Link::Decode(bad.text);
        EXPECT_FALSE(decoded.level);
        EXPECT_NE(decoded.error.find(bad.message), std::string::npos) << decoded.error;
        EXPECT_EQ(decoded.error.find('\n'), std::string::npos) << decoded.error;
    }
}

TEST(LevelLink, NoMistypedCharacterIsTakenForAnotherBoard) {
    // Any one character of a real link changed to any other digit: refused, whatever it becomes.
    const std::string good = *Link::Encode(Shipped(150));
    for (size_t at = 0; at < good.size(); ++at)
        for (const char digit : std::string(Digits)) {
            if (digit == good[at]) continue;
            std::string text = good;
            text[at] = digit;
            EXPECT_FALSE(Link::Decode(text).level) << text;
        }
    // Nor is text of the right alphabet and version that was never a link.
    uint64_t state = 99;
    for (int i = 0; i < 2000; ++i) {
        std::string text = "B";
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const size_t length = 8 + (state >> 58);
        for (size_t c = 0; c < length; ++c) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            text += Digits[state >> 58];
        }
        EXPECT_FALSE(Link::Decode(text).level) << text;
    }
}

TEST(LevelLink, LevelsThatCannotTravelAreRefusedWithTheReason) {
    const LevelModel sound = LevelDrawing::LevelOf({
        "p....",
        ".....",
        ".XX..",
        "...E.",
        ".....",
    });
    ASSERT_EQ(Link::Problem(sound), "");
    auto with = [&](auto change) {
        LevelModel level = sound;
        change(level);
        return level;
    };
    const struct {
        const char* what;
        LevelModel level;
        const char* reason;
    } cases[] = {
        {"a wall off cell borders", with([](LevelModel& l) { l.WallModels[0].Position.x += 0.25f; }),
         "does not sit on cell borders"},
        {"a wall a part of a cell wide", with([](LevelModel& l) { l.WallModels[0].Scale.x = 1.5f; }),
         "is not a whole number of cells"},
        {"a long wall turned a quarter", with([](LevelModel& l) {
             l.WallModels.push_back({{1.5f, 0, 0}, {0, 0, 90}, {2, 1, 1}});
         }),
         "turned a quarter"},
        {"a wall reaching off the board", with([](LevelModel& l) {
             l.WallModels.push_back({{4.5f, 0, 0}, {}, {2, 1, 1}});
         }),
         "WallModels[2] at (4.5, 0) reaches off the board"},
        {"an enemy between cells", with([](LevelModel& l) { l.EnemyModels[0].StartPosition.x = 2.5f; }),
         "does not stand on the centre of a cell"},
        {"an enemy on a wall", with([](LevelModel& l) {
             l.EnemyModels[0].StartPosition = {1, 2, -1};
         }),
         "does not stand on the centre of a cell"},
        {"stacked enemies", with([](LevelModel& l) { l.EnemyModels.push_back(l.EnemyModels[0]); }),
         "shares its cell with another enemy"},
        {"the piece on a wall", with([](LevelModel& l) {
             l.PlayerModel.Position = {2, 2, -1};
         }),
         "the piece starts at"},
        {"a side under 3", with([](LevelModel& l) { l.Dimensions.y = 2; }), "side 2 is under the smallest"},
        {"a side over 24", with([](LevelModel& l) { l.Dimensions.x = 30; }), "side 30 is over the largest"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::string error;
        EXPECT_FALSE(Link::Encode(bad.level, &error));
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
        EXPECT_NE(Link::Problem(bad.level).find(bad.reason), std::string::npos);
    }
    // Turned squares and half-turned blocks keep their cells, and travel.
    LevelModel turned = sound;
    turned.WallModels[0].Rotation.z = 180;
    turned.WallModels[1].Rotation.z = 90;
    EXPECT_EQ(Link::Encode(turned), Link::Encode(sound));
}

TEST(LevelLink, ReadAndWriteAreInverse) {
    // A text Read accepts is exactly what Write makes of its contents: no two texts for one
    // board form, so nothing can hide in a link.
    for (const std::string& text : {*Link::Encode(Shipped(0)), *Link::Encode(Shipped(199)), Link::Write(Small())}) {
        const Link::ReadResult read = Link::Read(text);
        ASSERT_TRUE(read.contents) << read.error;
        EXPECT_EQ(Link::Write(*read.contents), text);
    }
}

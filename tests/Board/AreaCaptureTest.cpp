// The capture's flood on drawn boards: which regions it paints and which it keeps.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Board/AreaCapture.h"
#include "Engine/Random.h"

namespace {

// A board drawn top row first: '#' painted, '.' unpainted, 'X' no cell. Run() applies the
// capture's result the way the piece does and returns the board drawn again.
struct Board {
    int width = 0, height = 0;
    std::vector<Spot> spots;

    explicit Board(const std::vector<std::string>& rows) {
        height = static_cast<int>(rows.size());
        width = static_cast<int>(rows.front().size());
        spots.resize(static_cast<size_t>(width * height));
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                const char c = rows[row][x];
                spots[Index(x, height - 1 - row)] = c == '#' ? Spot::Painted : c == 'X' ? Spot::None : Spot::Unpainted;
            }
    }
    size_t Index(int x, int y) const { return static_cast<size_t>(x * height + y); }
    std::vector<int> Candidates() const {
        std::vector<int> candidates;
        for (int p = 0; p < width * height; ++p)
            if (spots[p] == Spot::Unpainted) candidates.push_back(p);
        return candidates;
    }
    std::string Capture(AreaCapture& capture) {
        capture.Run(width, height, spots, Candidates());
        const auto areas = capture.Areas();
        for (size_t a = 0; a < areas.size(); ++a) {
            if (a + 1 == areas.size() && areas[a].HasWall) break;
            for (int p : areas[a].Cells) spots[static_cast<size_t>(p)] = Spot::Painted;
        }
        return Drawing();
    }
    std::string Drawing() const {
        std::string text;
        for (int y = height - 1; y >= 0; --y) {
            for (int x = 0; x < width; ++x) {
                const Spot spot = spots[Index(x, y)];
                text += spot == Spot::Painted ? '#' : spot == Spot::None ? 'X' : '.';
            }
            text += '\n';
        }
        return text;
    }
};

std::string Join(const std::vector<std::string>& rows) {
    std::string text;
    for (const std::string& row : rows) text += row + '\n';
    return text;
}

} // namespace

TEST(AreaCapture, PaintsAllButTheLargestRegionThatTouchesAnEdgeOrAWall) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
    };
    const std::vector<Case> cases = {
        {"a column cuts 2x4 from 3x4: the smaller side is painted",
         {"..#...", "..#...", "..#...", "..#..."},
         {"###...", "###...", "###...", "###..."}},
        {"one region touching the edge stays",
         {".....", ".....", ".....", ".....", "#####"},
         {".....", ".....", ".....", ".....", "#####"}},
        {"a pocket surrounded by ground touches nothing and is painted",
         {"######", "#..#..", "#..#..", "####..", "......"},
         {"######", "####..", "####..", "####..", "......"}},
        {"a pocket against a wall touches it; as the largest it stays",
         {"#####", "#...#", "#.X.#", "#...#", "#####"},
         {"#####", "#...#", "#.X.#", "#...#", "#####"}},
        {"a region that touches nothing is painted even when larger than one that does",
         {"#######", "#.....#", "#.....#", "#######", "..#####"},
         {"#######", "#######", "#######", "#######", "..#####"}},
        {"with no region touching anything, everything is painted",
         {"####", "#..#", "####"},
         {"####", "####", "####"}},
        {"among touching regions of different sizes only the largest stays",
         {"..#...#.", "..#...#.", "..#...#."},
         {"###...##", "###...##", "###...##"}},
        {"nothing unpainted: nothing changes", {"##", "##"}, {"##", "##"}},
    };
    AreaCapture capture;
    for (const Case& c : cases) {
        Board board(c.before);
        EXPECT_EQ(board.Capture(capture), Join(c.after)) << c.what;
    }
}

TEST(AreaCapture, AmongEquallyLargeTouchingRegionsTheSeedsDecideWhichStays) {
    // Two 6-cell regions either side of a column: one is painted, one stays, and over a few
    // seeds both outcomes occur.
    const std::vector<std::string> rows = {"..#..", "..#..", "..#.."};
    const std::string leftPainted = Join({"###..", "###..", "###.."});
    const std::string rightPainted = Join({"..###", "..###", "..###"});
    std::set<std::string> outcomes;
    AreaCapture capture;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        Engine::Random::InitState(seed);
        Board board(rows);
        const std::string after = board.Capture(capture);
        EXPECT_TRUE(after == leftPainted || after == rightPainted) << "seed " << seed << ":\n" << after;
        outcomes.insert(after);
    }
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST(AreaCapture, ManyPocketsAreSortedLikeFewOnes) {
    // A 2-cell-wide band at the bottom touches the edge and stays; above it 48 one-cell pockets
    // in a grid of ground are painted. Enough regions to sort by counting.
    std::vector<std::string> rows;
    rows.push_back(std::string(17, '#'));
    std::string pockets = "#";
    for (int i = 0; i < 8; ++i) pockets += ".#";
    for (int r = 0; r < 6; ++r) {
        rows.push_back(pockets);
        rows.push_back(std::string(17, '#'));
    }
    rows.push_back(std::string(17, '.'));
    rows.push_back(std::string(17, '.'));
    Board board(rows);
    AreaCapture capture;
    const std::string after = board.Capture(capture);
    ASSERT_EQ(capture.Areas().size(), 49u);
    std::vector<std::string> expected(rows.size() - 2, std::string(17, '#'));
    expected.push_back(std::string(17, '.'));
    expected.push_back(std::string(17, '.'));
    EXPECT_EQ(after, Join(expected));
    // Painting order: the pockets (touching nothing) first, the band last.
    for (size_t a = 0; a + 1 < capture.Areas().size(); ++a) {
        EXPECT_FALSE(capture.Areas()[a].HasWall);
        EXPECT_EQ(capture.Areas()[a].Cells.size(), 1u);
    }
    EXPECT_TRUE(capture.Areas().back().HasWall);
    EXPECT_EQ(capture.Areas().back().Cells.size(), 34u);
}

TEST(AreaCapture, EachRegionListsItsCellsOnceInFloodOrderFromItsSeed) {
    // A 1x4 corridor: whatever the seed, the flood spreads outwards from it, so consecutive
    // cells of the list are never farther from the seed than the ones after them.
    Board board({"#####", "....#", "#####"});
    AreaCapture capture;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Engine::Random::InitState(seed);
        capture.Run(board.width, board.height, board.spots, board.Candidates());
        ASSERT_EQ(capture.Areas().size(), 1u);
        const auto cells = capture.Areas()[0].Cells;
        ASSERT_EQ(cells.size(), 4u);
        std::set<int> unique(cells.begin(), cells.end());
        EXPECT_EQ(unique.size(), 4u);
        const int seedX = cells[0] / board.height;
        int previous = 0;
        for (int p : cells) {
            const int distance = std::abs(p / board.height - seedX);
            EXPECT_GE(distance, previous);
            previous = distance;
        }
    }
}

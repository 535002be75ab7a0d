// The designer's screen as a thumb meets it: on every portrait shape from 9:16 to 9:21 and on
// every board from the smallest to the largest, the board lies whole on the screen and under no
// control, and every control is at least 44 CSS pixels each way on a phone 390 CSS pixels wide.
// A real finger's touches (the input, not the designer's API) tap and drag on the cells.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Find.h"
#include "Engine/Screen.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/Text.h"
#include "Flow/Designer/DesignDrafts.h"
#include "Flow/Designer/Designer.h"
#include "Flow/Designer/DesignerBoardView.h"
#include "Scenes/GameFixture.h"

namespace {

class DesignerLayoutTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        _width = Engine::Screen::width;
        _height = Engine::Screen::height;
        Designer::ForgetForTests();
        Scenes::RegisterAll();
    }
    void TearDown() override {
        Designer::ForgetForTests();
        Engine::Screen::width = _width;
        Engine::Screen::height = _height;
        GameTest::TearDown();
    }
    Designer& Open() {
        Engine::SceneManager::LoadSceneNow("Designer");
        RunFrames(2);
        Designer* designer = Designer::Current();
        EXPECT_NE(designer, nullptr);
        return *designer;
    }
    void Finger(const std::vector<Engine::Vector2>& points) {
        Engine::Input::QueueTouchDown(0, points.front());
        RunFrames(1);
        for (size_t i = 1; i < points.size(); ++i) {
            Engine::Input::QueueTouchMove(0, points[i]);
            RunFrames(1);
        }
        Engine::Input::QueueTouchUp(0, points.back());
        RunFrames(1);
    }

private:
    int _width = 0, _height = 0;
};

bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

TEST_F(DesignerLayoutTest, TheWholeBoardShowsUnderNoControlAndEveryControlTakesAThumb) {
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:19.5 phone at 3x", 1170, 2532}, {"9:21", 1080, 2520}};
    const std::pair<int, int> sides[] = {{6, 8}, {4, 4}, {24, 24}, {4, 24}, {24, 4}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Engine::Screen::width = shape.width;
        Engine::Screen::height = shape.height;
        Designer& designer = Open();
        const float cssPixel = static_cast<float>(shape.width) / 390.0f; // screen pixels a CSS pixel
        // The visible buttons of the designer's canvas, or of the list's above it.
        auto shown = [&designer](bool list) {
            const Engine::Canvas* listCanvas = Engine::Canvas::Of(*designer.boardsPanel);
            std::vector<const Engine::Button*> buttons;
            for (const Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>())
                if (button->IsVisible() && (button->GetCanvas() == listCanvas) == list) buttons.push_back(button);
            return buttons;
        };
        auto thumbSized = [cssPixel](const std::vector<const Engine::Button*>& buttons) {
            for (const Engine::Button* button : buttons) {
                const Engine::Rect rect = button->ScreenRect();
                EXPECT_GE(rect.width / cssPixel, 44.0f) << button->Object().Name();
                EXPECT_GE(rect.height / cssPixel, 44.0f) << button->Object().Name();
            }
        };
        // The list's own buttons, over a list of one board.
        designer.ShowBoards();
        RunFrames(1);
        const std::vector<const Engine::Button*> list = shown(true);
        EXPECT_EQ(list.size(), 7u) << "OPEN, SHARE, DELETE, NEW BOARD, the pages and CLOSE";
        thumbSized(list);
        designer.HideBoards();
        RunFrames(1);
        const std::vector<const Engine::Button*> controls = shown(false);
        EXPECT_EQ(controls.size(), 15u) << "MENU, MY BOARDS, the sizes' four, four tools, five actions";
        thumbSized(controls);
        for (const auto& [width, height] : sides) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            ASSERT_EQ(designer.Resize(width, height), "");
            RunFrames(1);
            const Engine::Rect grid = designer.board->GridScreenRect();
            EXPECT_GE(grid.x, 0.0f);
            EXPECT_GE(grid.y, 0.0f);
            EXPECT_LE(grid.x + grid.width, static_cast<float>(shape.width));
            EXPECT_LE(grid.y + grid.height, static_cast<float>(shape.height));
            for (const Engine::Button* button : controls)
                EXPECT_FALSE(Overlap(grid, button->ScreenRect())) << button->Object().Name() << " covers the board";
            if (const Engine::Text* line = designer.message.Get()) {
                const Engine::Rect rect = line->ScreenRect();
                EXPECT_FALSE(Overlap(grid, rect)) << "the message line covers the board";
            }
        }
    }
}

TEST_F(DesignerLayoutTest, AFingersTapsAndDragsOnTheCellsEditTheBoardAndATapBesideItIsRefused) {
    Designer& designer = Open();
    const DesignerBoardView& view = *designer.board;
    Finger({view.CellCentre(1, 6), view.CellCentre(2, 6), view.CellCentre(4, 6)}); // a drag of walls
    ASSERT_TRUE(Engine::Button::PressBound("ToolEnemy"));
    RunFrames(1);
    Finger({view.CellCentre(3, 2)});
    ASSERT_TRUE(Engine::Button::PressBound("ToolPiece"));
    RunFrames(1);
    // The piece carried by the finger from its corner along the bottom row.
    Finger({view.CellCentre(0, 0), view.CellCentre(3, 0), view.CellCentre(5, 0)});
    EXPECT_EQ(Designer::Design().Board().Picture('/'), "....../.XXXX./....../....../....../...E../....../.....P");
    EXPECT_EQ(designer.Message(), "");

    // Beside the grid, inside the board's area: refused, and nothing changes.
    const Engine::Rect grid = view.GridScreenRect(), area = view.AreaScreenRect();
    ASSERT_GT(grid.x, area.x + 2.0f);
    const uint64_t revision = Designer::Design().Revision();
    Finger({{(grid.x + area.x) / 2, grid.Center().y}});
    EXPECT_EQ(Designer::Design().Revision(), revision);
    EXPECT_NE(designer.Message().find("outside the board"), std::string::npos) << designer.Message();
    // The design went to the drafts record as it was made.
    EXPECT_EQ(DesignDrafts::Get().boards.at(0).board, Designer::Design().Board().Picture('/'));
}

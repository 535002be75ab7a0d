// The game scene's interface as a player sees it on the screens the game is played on: the top
// bar is one row of equal-height controls above every shipped board, the start prompt's words
// never cover the piece, the panels stand above every control (what they cover takes no tap),
// and neither the piece nor any control can be taken for paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Board/EnemyLook.h"
#include "Board/PieceLook.h"
#include "Engine/Find.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Screen.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Flow/SwipeHint.h"
#include "Scenes/GameFixture.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
const Shape Shapes[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"3:4", 1536, 2048}, {"16:9", 1920, 1080}};

class InterfaceLayoutTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        _width = Engine::Screen::width;
        _height = Engine::Screen::height;
        const auto shipped = std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/Levels";
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::copy_file(entry.path(), folder / "resources" / "Levels" / entry.path().filename());
    }
    void TearDown() override {
        Engine::Screen::width = _width;
        Engine::Screen::height = _height;
        GameTest::TearDown();
    }
    // Plays every third shipped level on each screen shape and runs `check` on each board.
    template <class Check>
    void OnEveryShapeEveryThirdLevel(Check check) {
        for (const Shape& shape : Shapes) {
            SCOPED_TRACE(shape.name);
            Engine::Screen::width = shape.width;
            Engine::Screen::height = shape.height;
            for (int id = 0; id < GameConfig::instance()->data.maxLevel; id += 3) {
                SCOPED_TRACE(id);
                Play(id);
                check(shape);
            }
        }
    }
    static Engine::Rect RectOf(const char* name) {
        const Engine::SceneObject* object = Engine::FindObject(name);
        const auto* rect = object ? object->GetComponent<Engine::RectTransform>() : nullptr;
        return rect ? rect->ScreenRect() : Engine::Rect{};
    }
    // The top of the board on screen: its cells and border walls, up to the painted tops.
    static float BoardTop() {
        const Engine::Camera* camera = Engine::Camera::Main();
        const float w = static_cast<float>(Board()->Width()), h = static_cast<float>(Board()->Height());
        float top = -1e9f;
        for (float x : {-1.5f, w + 0.5f})
            for (float z : {0.5f, -1.5f}) top = std::max(top, camera->WorldToScreenPoint({x, h + 0.5f, z}).y);
        return top;
    }

private:
    int _width = 0, _height = 0;
};

} // namespace

TEST_F(InterfaceLayoutTest, TheTopBarIsOneRowOfEqualHeightControlsAboveEveryBoardOnEveryScreenShape) {
    const char* row[] = {"MenuButton", "WinCounter", "RewardBtn", "RestartButton", "SettingsButton"};
    OnEveryShapeEveryThirdLevel([&](const Shape& shape) {
        Start(); // the restart button shows from here
        std::vector<Engine::Rect> rects;
        for (const char* name : row) rects.push_back(RectOf(name));
        const float boardTop = BoardTop();
        for (size_t i = 0; i < rects.size(); ++i) {
            SCOPED_TRACE(row[i]);
            ASSERT_FALSE(rects[i].IsEmpty());
            EXPECT_NEAR(rects[i].height, rects[0].height, 0.5f) << "equal height";
            EXPECT_NEAR(rects[i].y, rects[0].y, 0.5f) << "one aligned row";
            EXPECT_GT(rects[i].y, boardTop) << "above the board";
            if (i > 0) { EXPECT_GE(rects[i].x, rects[i - 1].x + rects[i - 1].width) << "after the one before"; }
        }
        EXPECT_GT(RectOf("LevelText").y, boardTop) << "the level label too";
        EXPECT_LE(rects.back().x + rects.back().width, static_cast<float>(shape.width));
        EXPECT_GE(rects.front().x, 0.0f);
    });
}

TEST_F(InterfaceLayoutTest, TheStartPromptsWordsNeverCoverThePiece) {
    OnEveryShapeEveryThirdLevel([&](const Shape&) {
        RunFrames(30);
        ASSERT_TRUE(Manager()->touchStartUI->ActiveInHierarchy());
        const Engine::Rect words = RectOf("HintBacking");
        const Engine::Camera* camera = Engine::Camera::Main();
        const Engine::Vector3 at = Piece()->Transform().Position();
        // The piece's square on screen, corner to corner.
        for (float dx : {-0.5f, 0.5f})
            for (float dy : {-0.5f, 0.5f}) {
                const Engine::Vector3 corner = camera->WorldToScreenPoint(at + Engine::Vector3(dx, dy, 0.0f));
                EXPECT_FALSE(words.Contains({corner.x, corner.y})) << "corner " << dx << "," << dy;
            }
        EXPECT_LT(words.y + words.height, camera->WorldToScreenPoint(at + Engine::Vector3(0, -0.5f, 0)).y);
    });
}

TEST_F(InterfaceLayoutTest, APanelStandsAboveEveryControlAndWhatItCoversTakesNoTap) {
    WriteLevel(0, {"P.."});
    Play(0);
    Start();
    const std::vector<const char*> covered{"MenuButton", "RestartButton", "SettingsButton"};
    std::vector<Engine::Vector2> centres;
    for (const char* name : covered) centres.push_back(RectOf(name).Center());
    ASSERT_TRUE(Engine::Button::PressBound("OpenSetting"));
    RunFrames(1);
    for (size_t i = 0; i < covered.size(); ++i) {
        SCOPED_TRACE(covered[i]);
        const auto hits = Engine::EventSystem::RaycastAll(centres[i]);
        ASSERT_FALSE(hits.empty());
        bool underPanel = false;
        for (const Engine::Transform* at = &hits.front().object->Transform(); at; at = at->Parent())
            underPanel = underPanel || &at->Object() == Manager()->settingUI.Get();
        EXPECT_TRUE(underPanel) << "the settings panel answers first, not " << hits.front().object->Name();
        Engine::Input::QueueTouchDown(0, centres[i]);
        RunFrames(1);
        Engine::Input::QueueTouchUp(0, centres[i]);
        RunFrames(1);
    }
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "Game") << "MENU beneath did not take the tap";
    EXPECT_TRUE(Manager()->settingUI->ActiveInHierarchy());
    EXPECT_TRUE(Manager()->restartBtn->ActiveInHierarchy()) << "RESTART beneath did not take the tap";
}

TEST_F(InterfaceLayoutTest, NeitherThePieceNorAnyControlCanBeTakenForPaint) {
    // Every shipped paint colour is a strong hue; the piece is it in a clearly darker shade,
    // and the interface keeps to greys and white.
    const auto& paints = GameConfig::instance()->data.paintColors;
    ASSERT_FALSE(paints.empty());
    auto spread = [](const Engine::Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
    for (const Engine::Color& paint : paints) {
        SCOPED_TRACE(testing::Message() << paint.r << "," << paint.g << "," << paint.b);
        EXPECT_GE(PieceLook::Contrast(PieceLook::ShadeOf(paint), paint), 2.5f) << "piece against painted ground";
        EXPECT_GE(spread(paint), 0.4f);
    }
    WriteLevel(0, {"P.."});
    Play(0);
    Start();
    int controls = 0;
    for (const Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>(true)) {
        const auto* face = button->GetComponent<Engine::Image>();
        if (!face || face->color.a < 0.5f) continue; // the start prompt's see-through cover
        if (!face->sprite.IsEmpty()) continue;       // the switches' pictures (greys, see tools/make_sprites.py)
        const Engine::Transform* root = &button->Transform();
        while (root->Parent()) root = root->Parent();
        if (root->Object().Name() == "Ad Services") continue; // the stand-in ads' screen
        ++controls;
        EXPECT_LE(spread(face->color), 0.1f) << button->Object().Name() << " looks like no paint";
    }
    EXPECT_GE(controls, 8);
}

TEST_F(InterfaceLayoutTest, TheFirstLevelShowsTheSwipeHintFromTheStartUntilTheFirstSwipe) {
    WriteLevel(0, {"P...", "...."});
    WriteLevel(1, {"P...", "...."});
    Play(0);
    const SwipeHint* hint = Engine::FindObjectOfType<SwipeHint>();
    ASSERT_NE(hint, nullptr);
    RunFrames(30);
    EXPECT_FALSE(hint->Showing()) << "not before the start prompt is answered";
    Start();
    RunFrames(1);
    EXPECT_TRUE(hint->Showing());
    EXPECT_EQ(SwipeHint::FreeWay(), Direction::Right);
    Swipe(Direction::Right);
    EXPECT_FALSE(hint->Showing());
    ASSERT_TRUE(Engine::Button::PressBound("restrtbutton"));
    Start();
    RunFrames(2);
    EXPECT_FALSE(hint->Showing()) << "once swiped, never again in the run";
}

TEST_F(InterfaceLayoutTest, AnEnemyTurnsAndBreathesForTheEyeWhileItsBodyAndColliderStandStill) {
    WriteLevel(0, {"..E.", "P..."});
    Play(0);
    RunFrames(40); // grown in
    ASSERT_EQ(Board()->EnemyActors.size(), 1u);
    EnemyActor* enemy = Board()->EnemyActors.front().Get();
    const EnemyLook* look = enemy->GetComponent<EnemyLook>();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(look->spinner);
    const Engine::Vector3 position = enemy->Transform().Position();
    const Engine::Quaternion rotation = enemy->Transform().Rotation();
    const Engine::Vector3 scale = enemy->Transform().LocalScale();
    const Engine::Vector3 turned = look->spinner->Transform().LocalEulerAngles();
    RunFrames(20);
    EXPECT_GT(std::fabs(look->spinner->Transform().LocalEulerAngles().z - turned.z), 5.0f) << "the look turns";
    EXPECT_EQ(enemy->Transform().Position(), position);
    EXPECT_EQ(enemy->Transform().Rotation(), rotation) << "the collider's object does not turn";
    EXPECT_EQ(enemy->Transform().LocalScale(), scale);
    // Not a second piece: another shape, and no paint colour.
    EXPECT_NE(enemy->Mesh->mesh, Piece()->Mesh->mesh);
    const Engine::Color star = enemy->Mesh->SharedMaterial()->GetColor();
    EXPECT_LE(std::max({star.r, star.g, star.b}) - std::min({star.r, star.g, star.b}), 0.1f);
}

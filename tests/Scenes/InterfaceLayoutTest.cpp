// The game scene's interface as a player sees it on the screens the game is played on: the top
// bar is one row of equal-height controls above every shipped board, the start prompt's words
// never cover the piece, the panels stand above every control (what they cover takes no tap),
// and neither the piece nor any control can be taken for paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Board/CellActor.h"
#include "Board/EnemyLook.h"
#include "Board/PieceLook.h"
#include "Engine/Find.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Screen.h"
#include "Engine/Tween.h"
#include "Engine/UI/Canvas.h"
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
        _dpi = Engine::Screen::dpi;
        const auto shipped = std::filesystem::path(SLIDEPAINT_SOURCE_DIR) / "Assets/Resources/Levels";
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            std::filesystem::copy_file(entry.path(), folder / "resources" / "Levels" / entry.path().filename());
    }
    void TearDown() override {
        Engine::Screen::width = _width;
        Engine::Screen::height = _height;
        Engine::Screen::dpi = _dpi;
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
    float _dpi = 0.0f;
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

namespace {

// Where one thing on the board may be seen: points of its surface, in world units.
struct Seen {
    std::string what;
    std::vector<Engine::Vector3> points;
};

// Points of the face of a box-shaped part toward the camera (its local -z face), in a grid of
// `n` x `n`, moved by `lift` along z.
void FacePoints(const Engine::Transform& part, int n, float lift, std::vector<Engine::Vector3>& into) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const float u = -0.5f + static_cast<float>(i) / static_cast<float>(n - 1);
            const float v = -0.5f + static_cast<float>(j) / static_cast<float>(n - 1);
            into.push_back(part.TransformPoint({u, v, -0.5f}) + Engine::Vector3(0, 0, lift));
        }
}

// What the player must see of the board: every cell's tile face, and its top piece's face as it
// stands once painted, the piece's disc and body, and every enemy's star.
std::vector<Seen> WhatMustShow(const LevelManager& board, const PlayerActor& pieceActor) {
    std::vector<Seen> seen;
    const float painted = GameConfig::instance()->data.drawCellHeight;
    for (const Engine::Ref<CellActor>& cell : board.CellActors) {
        Seen one{"cell " + cell->ToString(), {}};
        FacePoints(cell->_mesh->Transform(), 2, 0.0f, one.points);
        const Engine::Transform& top = cell->Top->Transform();
        FacePoints(top, 2, painted - top.Position().z, one.points);
        seen.push_back(std::move(one));
    }
    Seen piece{"the piece", {}};
    for (const char* part : {"Ring", "Body"}) {
        const Engine::Transform* at = pieceActor.Transform().Find(part);
        EXPECT_NE(at, nullptr) << part;
        if (!at) continue;
        for (int k = 0; k < 16; ++k) {
            const float angle = static_cast<float>(k) * 2.0f * Engine::Math::Pi / 16.0f;
            piece.points.push_back(at->TransformPoint({0.5f * std::cos(angle), 0.5f * std::sin(angle), 0.0f}));
        }
        piece.points.push_back(at->TransformPoint({0.0f, 0.0f, -0.5f}));
    }
    seen.push_back(std::move(piece));
    for (const Engine::Ref<EnemyActor>& enemy : board.EnemyActors) {
        Seen one{"the enemy at " + std::to_string(enemy->Transform().Position().x) + "," +
                     std::to_string(enemy->Transform().Position().y),
                 {}};
        for (const char* part : {"Body", "Spikes"}) {
            const Engine::Transform* at = enemy->Transform().Find(part);
            EXPECT_NE(at, nullptr) << part;
            if (!at) continue;
            for (float x : {-0.5f, 0.5f})
                for (float y : {-0.5f, 0.5f})
                    for (float z : {-0.5f, 0.5f}) one.points.push_back(at->TransformPoint({x, y, z}));
        }
        seen.push_back(std::move(one));
    }
    return seen;
}

// A drawn wall as the camera meets it: the box in its own units and where it lies on the board.
struct Blocker {
    std::string name;
    glm::mat4 toLocal;
    Engine::Vector3 low, high; // its world bounds
};

std::vector<Blocker> DrawnWalls() {
    std::vector<Blocker> walls;
    for (const Engine::SceneObject* wall : Engine::FindObjectsWithTag("Wall")) {
        const auto* mesh = wall->GetComponent<Engine::MeshRenderer>();
        if (!wall->ActiveInHierarchy() || !mesh || !mesh->isVisible) continue;
        Blocker blocker{wall->Name(), glm::inverse(wall->Transform().LocalToWorldMatrix()), Engine::Vector3(1e9f),
                        Engine::Vector3(-1e9f)};
        for (float x : {-0.5f, 0.5f})
            for (float y : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    const Engine::Vector3 corner = wall->Transform().TransformPoint({x, y, z});
                    blocker.low = glm::min(blocker.low, corner);
                    blocker.high = glm::max(blocker.high, corner);
                }
        walls.push_back(blocker);
    }
    return walls;
}

// Whether the sight line from `eye` to `point` passes through the wall (touching its faces, as a
// tile's face level with a wall's top does, is not passing through).
bool Hides(const Blocker& wall, const Engine::Vector3& eye, const Engine::Vector3& point) {
    // Only the stretch of the line within the wall's depth can meet it.
    const float dz = point.z - eye.z;
    if (std::fabs(dz) < 1e-6f) return false;
    const float t0 = std::clamp((wall.low.z - eye.z) / dz, 0.0f, 1.0f);
    const float t1 = std::clamp((wall.high.z - eye.z) / dz, 0.0f, 1.0f);
    const Engine::Vector3 a = eye + (point - eye) * std::min(t0, t1), b = eye + (point - eye) * std::max(t0, t1);
    if (std::max(a.x, b.x) < wall.low.x || std::min(a.x, b.x) > wall.high.x || std::max(a.y, b.y) < wall.low.y ||
        std::min(a.y, b.y) > wall.high.y)
        return false;
    // Through the box in its own units, each side a hair inside its faces.
    const glm::vec3 from = glm::vec3(wall.toLocal * glm::vec4(eye, 1.0f));
    const glm::vec3 to = glm::vec3(wall.toLocal * glm::vec4(point, 1.0f));
    const float half = 0.5f - 1e-4f;
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        if (std::fabs(d) < 1e-9f) {
            if (std::fabs(from[axis]) > half) return false;
            continue;
        }
        float near = (-half - from[axis]) / d, far = (half - from[axis]) / d;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    return true;
}

} // namespace

TEST_F(InterfaceLayoutTest, EveryCellThePieceAndEveryEnemyShowWholeUnderNoControlOnEveryPortraitShapeAndLevel) {
    const Shape portraits[] = {
        {"360 x 640 at 3x (9:16)", 1080, 1920}, {"390 x 844 at 3x (9:19.5)", 1170, 2532}, {"9:21", 1080, 2520}};
    for (const Shape& shape : portraits) {
        SCOPED_TRACE(shape.name);
        Engine::Screen::width = shape.width;
        Engine::Screen::height = shape.height;
        Play(0); // the scene fits its camera to the screen once; each level is then built in it
        for (int id = 0; id < GameConfig::instance()->data.maxLevel; ++id) {
            SCOPED_TRACE(id);
            GameData::instance()->targetLevel = id;
            Board()->LoadNextLevel(0);
            RunFrames(1);
            for (const Engine::Ref<EnemyActor>& enemy : Board()->EnemyActors)
                Engine::Tween::KillAllOf(enemy->Object(), true); // grown in at once
            const Engine::Camera* camera = Engine::Camera::Main();
            ASSERT_NE(camera, nullptr);
            const Engine::Vector3 eye = camera->Transform().Position();
            const std::vector<Blocker> walls = DrawnWalls();
            ASSERT_GE(walls.size(), 2u) << "the border's floor and top wall at least";
            // The controls and labels on screen while the board is played (the start prompt,
            // see-through, covers the screen until then), the skip entry's place and the
            // one-time notes' strip.
            std::vector<std::pair<std::string, Engine::Rect>> covers;
            for (const Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>())
                if (button->IsVisible() && &button->Object() != Manager()->touchStartUI.Get())
                    covers.emplace_back(button->Object().Name(), button->ScreenRect());
            for (const char* name : {"RestartButton", "RewardBtn", "LevelText", "ParText", "NoteBacking"})
                covers.emplace_back(name, RectOf(name));
            ASSERT_GE(covers.size(), 6u);
            int problems = 0;
            for (const Seen& thing : WhatMustShow(*Board(), *Piece())) {
                for (const Engine::Vector3& point : thing.points) {
                    const Engine::Vector3 screen = camera->WorldToScreenPoint(point);
                    std::string problem;
                    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f ||
                        screen.x > static_cast<float>(shape.width) || screen.y > static_cast<float>(shape.height))
                        problem = "is off the screen";
                    for (const Blocker& wall : walls)
                        if (problem.empty() && Hides(wall, eye, point)) problem = "is hidden by " + wall.name;
                    for (const auto& [name, rect] : covers)
                        if (problem.empty() && rect.Contains({screen.x, screen.y})) problem = "lies under " + name;
                    if (!problem.empty() && ++problems <= 3)
                        ADD_FAILURE() << thing.what << " " << problem << " at " << point.x << "," << point.y << ","
                                      << point.z;
                }
            }
            if (problems > 0) return; // one level's report is enough to go on
        }
    }
}

TEST_F(InterfaceLayoutTest, EveryControlOfThePlayersScreensTakesAThumbOnTheSmallestPhone) {
    // A 360 x 640 CSS pixel phone at pixel ratio 3.
    Engine::Screen::width = 1080;
    Engine::Screen::height = 1920;
    const float cssPixel = 3.0f;
    WriteLevel(0, {"..E", "P.."});
    auto check = [&](const char* scene, size_t least) {
        SCOPED_TRACE(scene);
        size_t seen = 0;
        // Shown or not: the panels' buttons count as much as the top bar's.
        for (const Engine::Button* button : Engine::FindObjectsOfType<Engine::Button>(true)) {
            const Engine::Transform* root = &button->Transform();
            while (root->Parent()) root = root->Parent();
            if (root->Object().Name() == "Ad Services") continue; // the stand-in ads' own screen
            const Engine::Rect rect = button->ScreenRect();
            EXPECT_GE(rect.width / cssPixel, 44.0f) << button->Object().Name();
            EXPECT_GE(rect.height / cssPixel, 44.0f) << button->Object().Name();
            ++seen;
        }
        EXPECT_GE(seen, least);
    };
    Play(0);
    check("Game", 14); // MENU, RESTART, SETTINGS, SKIP LEVEL, three switches, CLOSE, NEXT, ...
    Engine::SceneManager::LoadSceneNow("MHome");
    RunFrames(1);
    check("MHome", 3);
    Engine::SceneManager::LoadSceneNow("Start");
    RunFrames(1);
    check("Start", 2);
}

TEST_F(InterfaceLayoutTest, APhoneOnItsSideIsAskedToBeTurnedUprightAndNothingBeneathTakesATouch) {
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        bool asked;
    };
    const Case cases[] = {
        {"a phone on its side (844 x 390 points), the whole screen", 2532, 1170, 480, true},
        {"a phone on its side, the browser page's 3:4 column (292 x 390 points)", 876, 1170, 480, true},
        {"the same phone upright", 1170, 2532, 480, false},
        {"a small phone upright (320 x 568 points)", 640, 1136, 320, false},
        {"a tablet on its side (1024 x 768 points)", 2048, 1536, 320, false},
        {"a computer's browser window, its column (675 x 900 points)", 675, 900, 160, false},
        {"a short window (1000 x 560 points)", 1000, 560, 160, true},
    };
    WriteLevel(0, {"P...", "...."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Screen::width = c.width;
        Engine::Screen::height = c.height;
        Engine::Screen::dpi = c.dpi;
        Play(0);
        Start();
        const Engine::Vector2 before = PieceAt();
        const Engine::Rect restart = RectOf("RestartButton");
        // On the screen as it is: the notice covers it whole, in words a finger's width tall.
        EXPECT_EQ(Engine::FindObject("UprightNotice")->GetComponent<Engine::Canvas>()->IsShown(), c.asked);
        if (c.asked) {
            const Engine::Rect title = RectOf("Title");
            EXPECT_GE(title.height * 160.0f / c.dpi, 30.0f) << "the words' box, points";
            const auto hits = Engine::EventSystem::RaycastAll(restart.Center());
            ASSERT_FALSE(hits.empty());
            EXPECT_EQ(hits.front().object->Name(), "Backdrop") << "the notice answers first";
        }
        // A swipe and a tap on RESTART: neither reaches the game while it asks.
        Stroke({60.0f * c.dpi / 160.0f, 0.0f}); // to the right, where the way is free
        Settle();
        EXPECT_EQ(PieceAt() != before, !c.asked) << "the swipe steers only when nothing is asked";
        if (!c.asked) continue;
        Engine::Input::QueueTouchDown(0, restart.Center());
        RunFrames(1);
        Engine::Input::QueueTouchUp(0, restart.Center());
        RunFrames(1);
        EXPECT_TRUE(Manager()->restartBtn->ActiveInHierarchy()) << "RESTART beneath did not take the tap";
        // Turned upright, the game goes on where it was.
        {
            Engine::Screen::width = 1080; // a phone's shape, tall enough whatever its density
            Engine::Screen::height = 1080 * 21 / 9;
            RunFrames(1);
            EXPECT_FALSE(Engine::FindObject("UprightNotice")->GetComponent<Engine::Canvas>()->IsShown());
            EXPECT_EQ(PieceAt(), before);
        }
    }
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

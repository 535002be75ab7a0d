// The rendering model: shared and own materials, trails, particle bursts, camera projections,
// the main camera, camera shake and the headless screen capture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "Engine/Paths.h"
#include "Engine/Rendering/Camera.h"
#include "Engine/Rendering/CameraShake.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/ParticleSystem.h"
#include "Engine/Rendering/ScreenCapture.h"
#include "Engine/Rendering/TrailRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Screen.h"
#include "Engine/Time.h"
#include "EngineFixture.h"

using namespace Engine;

namespace {

class RenderingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _width = Screen::width;
        _height = Screen::height;
        Screen::width = 1080;
        Screen::height = 1920;
    }
    void TearDown() override {
        Screen::width = _width;
        Screen::height = _height;
        ScreenCapture::SetBackend(nullptr);
        EngineTest::TearDown();
    }

private:
    int _width = 0, _height = 0;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace

TEST_F(RenderingTest, RecolouringASharedMaterialReachesEveryRendererButNotOwnCopies) {
    MaterialPtr paint = Material::Create("DrawnCell", Color::White());
    std::vector<MeshRenderer*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(SceneObject::Create("cell")->AddComponent<MeshRenderer>(MeshKind::Box, paint));
    MeshRenderer* other =
        SceneObject::Create("wall")->AddComponent<MeshRenderer>(MeshKind::Box, Material::Create("Wall"));
    EXPECT_EQ(MeshRenderer::UsersOf(paint.get()), cells);

    // One renderer takes its own copy: it keeps the colour it had and leaves the shared list.
    const MaterialPtr own = cells[2]->GetMaterial();
    EXPECT_NE(own, paint);
    EXPECT_EQ(cells[2]->GetMaterial(), own) << "the copy is made once";
    paint->SetColor(Color::Red());
    EXPECT_EQ(cells[0]->SharedMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(cells[1]->SharedMaterial()->GetColor(), Color::Red());
    EXPECT_EQ(cells[2]->SharedMaterial()->GetColor(), Color::White());
    EXPECT_EQ(other->SharedMaterial()->GetColor(), Color::White());
    EXPECT_EQ(MeshRenderer::UsersOf(paint.get()), (std::vector<MeshRenderer*>{cells[0], cells[1]}));

    // Destroyed renderers leave the list the backend walks.
    Destroy(&cells[0]->Object());
    RunFrames(1);
    EXPECT_EQ(MeshRenderer::UsersOf(paint.get()), (std::vector<MeshRenderer*>{cells[1]}));
    EXPECT_EQ(MeshRenderer::All().size(), 3u);
}

TEST_F(RenderingTest, TrailRecordsMovementWhileEmittingAgesOutAndClears) {
    SceneObject* piece = SceneObject::Create("piece");
    auto* trail = piece->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;

    RunFrames(3); // standing still: one point where it stands
    EXPECT_EQ(trail->PositionCount(), 1);
    for (int i = 1; i <= 5; ++i) {
        piece->Transform().SetPosition({i * 0.5f, 0, -1});
        RunFrames(1);
    }
    ASSERT_EQ(trail->PositionCount(), 6);
    EXPECT_EQ(trail->Points().back().position, Vector3(2.5f, 0, -1));

    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
    trail->SetEmitting(false);
    piece->Transform().SetPosition({5, 0, -1});
    RunFrames(2);
    EXPECT_EQ(trail->PositionCount(), 0);

    trail->SetEmitting(true);
    RunFrames(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    trail->SetEmitting(false);
    RunFrames(40); // two thirds of a second: the point is older than the trail's time
    EXPECT_EQ(trail->PositionCount(), 0);
}

// Points age out by the clock they were born under: when a new timeline starts while a trail
// holds points, the ones born after it age out first and the older ones, born "later" than
// the new clock reads, stay.
TEST_F(RenderingTest, TrailPointsAgeOutByTheirBirthAcrossANewTimeline) {
    RunFrames(60); // a second in: the clock is ahead of where the new timeline starts
    SceneObject* piece = SceneObject::Create("piece");
    auto* trail = piece->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    RunFrames(1);
    for (int i = 1; i <= 3; ++i) {
        piece->Transform().SetPosition({i * 1.0f, 0, 0});
        RunFrames(1);
    }
    ASSERT_EQ(trail->PositionCount(), 4);
    Time::Reset();
    for (int i = 4; i <= 5; ++i) {
        piece->Transform().SetPosition({i * 1.0f, 0, 0});
        RunFrames(1);
    }
    ASSERT_EQ(trail->PositionCount(), 6);
    trail->SetEmitting(false);
    RunFrames(40);
    ASSERT_EQ(trail->PositionCount(), 4);
    EXPECT_EQ(trail->Points().back().position, Vector3(3, 0, 0));
}

TEST_F(RenderingTest, BurstsFlyOutAndFinishOnTheirOwn) {
    for (BurstKind kind : {BurstKind::Explosion, BurstKind::Confetti}) {
        SceneObject* enemy = SceneObject::Create("enemy");
        enemy->Transform().SetPosition({3, 4, 0});
        auto* burst = enemy->AddComponent<ParticleSystem>(kind, Color::Blue());
        burst->count = 20;
        burst->lifetime = 0.5f;
        EXPECT_FALSE(burst->IsPlaying());

        burst->Play();
        EXPECT_TRUE(burst->IsPlaying());
        ASSERT_EQ(burst->Particles().size(), 20u);
        RunFrames(10);
        float spread = 0.0f;
        for (const ParticleSystem::Particle& particle : burst->Particles())
            spread = std::max(spread, glm::distance(particle.position, Vector3(3, 4, 0)));
        EXPECT_GT(spread, 0.3f) << "particles leave the burst's origin";
        RunFrames(30); // past the longest life (0.6 s)
        EXPECT_FALSE(burst->IsPlaying());
        EXPECT_TRUE(burst->Particles().empty());

        burst->Play();
        burst->Stop();
        EXPECT_FALSE(burst->IsPlaying());
        burst->Play();
        enemy->SetActive(false); // back to its pool
        EXPECT_TRUE(burst->Particles().empty());
    }
}

// Two bursts alike, one looked at after every step (as a backend drawing it does) and one only
// now and then or never: whenever the second is looked at, its particles are the first's to
// the bit, through overlapping bursts, uneven steps and a change of kind and pull midway.
TEST_F(RenderingTest, ParticlesLookedAtLateAreTheParticlesLookedAtEveryStep) {
    auto makeBurst = [](BurstKind kind) {
        SceneObject* object = SceneObject::Create("burst");
        object->Transform().SetPosition({1, 2, -3});
        auto* burst = object->AddComponent<ParticleSystem>(kind, Color::Blue());
        burst->Seed(77);
        burst->count = 25;
        burst->lifetime = 0.8f;
        return burst;
    };
    auto same = [](const ParticleSystem& a, const ParticleSystem& b) {
        const auto& x = a.Particles();
        const auto& y = b.Particles();
        return x.size() == y.size() &&
               (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(ParticleSystem::Particle)) == 0);
    };
    for (BurstKind kind : {BurstKind::Explosion, BurstKind::Confetti}) {
        for (int lookEvery : {7, 1000}) {
            SCOPED_TRACE(std::string(kind == BurstKind::Confetti ? "confetti" : "explosion") + ", looked at every " +
                         std::to_string(lookEvery));
            ParticleSystem* watched = makeBurst(kind);
            ParticleSystem* unwatched = makeBurst(kind);
            int lastPlaying = -1;
            for (int step = 0; step < 150; ++step) {
                if (step == 0 || step == 20) {
                    watched->Play();
                    unwatched->Play();
                }
                if (step == 30) {
                    for (ParticleSystem* burst : {watched, unwatched}) {
                        burst->kind = kind == BurstKind::Confetti ? BurstKind::Explosion : BurstKind::Confetti;
                        burst->gravity = 3.0f;
                    }
                }
                const float seconds = step % 5 == 0 ? 0.0f : 0.011f + 0.003f * static_cast<float>(step % 4);
                watched->Simulate(seconds);
                unwatched->Simulate(seconds);
                (void)watched->Particles();
                if (watched->IsPlaying()) lastPlaying = step;
                if (step % lookEvery == 0) {
                    EXPECT_TRUE(same(*watched, *unwatched)) << "step " << step;
                    EXPECT_EQ(watched->IsPlaying(), unwatched->IsPlaying()) << "step " << step;
                }
            }
            EXPECT_GT(lastPlaying, 40) << "the second burst outlives the first";
            EXPECT_LT(lastPlaying, 149) << "and ends within the run";
            EXPECT_FALSE(unwatched->IsPlaying());
            EXPECT_TRUE(unwatched->Particles().empty());
        }
    }
}

TEST_F(RenderingTest, CameraProjectsTheLeftHandedWorldAndRoundTrips) {
    SceneObject* object = SceneObject::Create("Main Camera");
    auto* camera = object->AddComponent<Camera>();
    object->Transform().SetPosition({0, 0, -10});
    camera->fieldOfView = 90.0f; // at distance d the view is 2d high

    ExpectNear(camera->WorldToScreenPoint({0, 0, 0}), {540, 960, 10}, 1e-3f, "centre");
    // +x is to the right and +y up for a camera looking toward +z.
    ExpectNear(camera->WorldToScreenPoint({0, 10, 0}), {540, 1920, 10}, 1e-2f, "top edge");
    ExpectNear(camera->WorldToScreenPoint({10 * 0.5625f, 0, 0}), {1080, 960, 10}, 1e-2f, "right edge");
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";

    const Vector3 points[] = {{1, 2, 3}, {-4, 0.5f, 30}, {7, -3, -5}};
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        object->Transform().SetEulerAngles({20, -10, 0});
        for (const Vector3& point : points)
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(point)), point, 1e-3f,
                       orthographic ? "orthographic" : "perspective");
    }
    camera->orthographic = true;
    camera->orthographicSize = 8.0f;
    object->Transform().SetEulerAngles({0, 0, 0});
    ExpectNear(camera->WorldToScreenPoint({0, 8, 50}), {540, 1920, 60}, 1e-2f, "orthographic top edge");

    // The projection matrix agrees with WorldToScreenPoint.
    camera->orthographic = false;
    const Vector3 world{1.5f, -2, 4};
    const glm::vec4 clip = camera->ProjectionMatrix() * camera->ViewMatrix() * glm::vec4(world, 1);
    const Vector3 screen = camera->WorldToScreenPoint(world);
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f * 1080, screen.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f * 1920, screen.y, 1e-2f);
}

TEST_F(RenderingTest, MainCameraIsTheFirstEnabledOneWithTheTag) {
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject::Create("untagged")->AddComponent<Camera>();
    SceneObject* first = SceneObject::Create("first");
    first->SetTag("MainCamera");
    auto* firstCamera = first->AddComponent<Camera>();
    SceneObject* second = SceneObject::Create("second");
    second->SetTag("MainCamera");
    auto* secondCamera = second->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), firstCamera);
    firstCamera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), secondCamera);
    second->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(RenderingTest, CameraShakeMovesTheCameraAndPutsItBack) {
    SceneObject* rig = SceneObject::Create("rig");
    rig->Transform().SetLocalPosition({9.5f, -31.6f, -136.3f});
    auto* shake = rig->AddComponent<CameraShake>();
    shake->ShakeOnce(1.0f, 1.0f, 0.3f, 0.3f);
    float furthest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        furthest = std::max(furthest, glm::distance(rig->Transform().LocalPosition(), Vector3(9.5f, -31.6f, -136.3f)));
    }
    EXPECT_GT(furthest, 0.01f);
    EXPECT_TRUE(shake->IsShaking());
    RunFrames(10); // 0.67 s in all: past fade-in and fade-out
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(rig->Transform().LocalPosition(), Vector3(9.5f, -31.6f, -136.3f));

    // A level placing the rig mid-shake wins: the shake ends at the new place.
    shake->Shake(0.5f, 2.0f);
    RunFrames(5);
    rig->Transform().SetLocalPosition({1, 2, 3});
    RunFrames(60);
    EXPECT_EQ(rig->Transform().LocalPosition(), Vector3(1, 2, 3));
}

TEST_F(RenderingTest, HeadlessScreenCaptureWritesNothingAndSaysSo) {
    const std::filesystem::path target = std::filesystem::temp_directory_path() / "slidepaint-capture-test.jpg";
    std::filesystem::remove(target);
    EXPECT_FALSE(ScreenCapture::CaptureScreenshot(target.string()));
    RunFrames(2);
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(LogContains("no frame is drawn"));

    // A drawing backend gets the request, relative names placed in the data folder.
    struct Recording : ScreenCaptureBackend {
        std::vector<std::filesystem::path> requests;
        bool RequestCapture(const std::filesystem::path& file) override {
            requests.push_back(file);
            return true;
        }
    };
    auto backend = std::make_shared<Recording>();
    ScreenCapture::SetBackend(backend);
    const std::filesystem::path previous = Paths::PersistentDataPath();
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "slidepaint-capture-data";
    Paths::SetPersistentDataPath(data);
    EXPECT_TRUE(ScreenCapture::CaptureScreenshot("shot.jpg"));
    Paths::SetPersistentDataPath(previous);
    EXPECT_EQ(backend->requests, (std::vector<std::filesystem::path>{data / "shot.jpg"}));
}

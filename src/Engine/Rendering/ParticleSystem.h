// A particle burst: Play() throws out `count` particles from the object's world position, which
// then fly, fall and fade on their own over `lifetime` seconds of scaled time; the system is
// playing until the last one is gone. Explosion: a quick sphere of debris in the system's
// colour. Confetti: a wider, slower upward spray of coloured flakes that drift down.
// Particles live in world space and advance in OnUpdate, so a backend just draws Particles().
// Each system has its own small random sequence, so bursts never disturb the game's random
// picks. Deactivating the object clears its particles.
// The steps are kept and applied when the particles are next looked at (a backend drawing them,
// IsPlaying, the next burst), each particle through the same steps in the same order, so what
// is read is what stepping every frame would give, to the bit; a burst nobody looks at (a
// headless run) is forgotten once its last particle is sure to be gone, without being stepped.
#pragma once

#include <cstdint>
#include <vector>

#include "Engine/Math.h"
#include "Engine/Rendering/LiveList.h"
#include "Engine/Rendering/Renderer.h"

namespace Engine {

enum class BurstKind { Explosion, Confetti };

class ParticleSystem : public Renderer {
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        Color color = Color::White();
        float size = 0.1f;
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    BurstKind kind = BurstKind::Explosion;
    Color color = Color::White();
    int count = 30;
    float lifetime = 1.0f; // seconds a particle lives (each varies a little around it)
    float speed = 5.0f;    // world units per second at launch
    float size = 0.15f;
    float gravity = 9.8f; // world units per second², pulling toward −y
    bool playOnEnable = false;

    ParticleSystem() = default;
    explicit ParticleSystem(BurstKind burstKind, Color burstColor = Color::White())
        : kind(burstKind), color(burstColor) {}

    // Emits one burst (added to any particles still alive) and marks the system playing.
    void Play();
    // Stops the system; with clear (the default) its particles vanish at once, otherwise they
    // live out their time.
    void Stop(bool clear = true);
    // True from Play until the last particle has died (or Stop with clear).
    bool IsPlaying() const {
        CatchUp();
        return _playing;
    }
    bool IsAlive() const { return !Particles().empty(); }
    const std::vector<Particle>& Particles() const {
        CatchUp();
        return _particles;
    }
    // Seeds this system's own random sequence (tests, replays).
    void Seed(uint32_t seed) { _random = seed ? seed : 1u; }

    // Advances the particles by Time::deltaTime.
    void Simulate(float seconds);

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    static const std::vector<ParticleSystem*>& All() { return LiveList<ParticleSystem>::All(); }

private:
    // One step not yet applied: its length and what the system's kind and pull made of it.
    struct Step {
        float seconds, pull, keep;
        bool confetti;
    };
    // Steps kept at most before they are applied anyway (a burst living longer than this).
    static constexpr size_t MaxKeptSteps = 512;

    float NextUnit(); // uniform in [0, 1)
    // Applies the kept steps to the particles and drops the ones whose time is up.
    void CatchUp() const {
        if (!_steps.empty()) ApplySteps();
    }
    void ApplySteps() const;
    // Works out _youngestAge and _longestLife from the particles as they stand.
    void Bound() const;
    void Forget();

    mutable std::vector<Particle> _particles;
    mutable std::vector<Step> _steps;
    // The age the youngest particle reaches through the kept steps (each step adds to every age
    // alike, so no particle is younger), and the longest lifetime: once the first reaches the
    // second, every particle is gone.
    mutable float _youngestAge = 0.0f, _longestLife = 0.0f;
    mutable bool _playing = false;
    uint32_t _random = 0x9E3779B9u;
    LiveList<ParticleSystem> _live{this};
};

} // namespace Engine

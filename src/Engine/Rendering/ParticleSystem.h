// A particle burst: Play() throws out `count` particles from the object's world position, which
// then fly, fall and fade on their own over `lifetime` seconds of scaled time; the system is
// playing until the last one is gone. Explosion: a quick sphere of debris in the system's
// colour. Confetti: a wider, slower upward spray of coloured flakes that drift down.
// Particles live in world space and advance in OnUpdate, so a backend just draws Particles().
// Each system has its own small random sequence, so bursts never disturb the game's random
// picks. Deactivating the object clears its particles.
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
    bool IsPlaying() const { return _playing; }
    bool IsAlive() const { return !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }
    // Seeds this system's own random sequence (tests, replays).
    void Seed(uint32_t seed) { _random = seed ? seed : 1u; }

    // Advances the particles by Time::deltaTime.
    void Simulate(float seconds);

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    static const std::vector<ParticleSystem*>& All() { return LiveList<ParticleSystem>::All(); }

private:
    float NextUnit(); // uniform in [0, 1)

    std::vector<Particle> _particles;
    bool _playing = false;
    uint32_t _random = 0x9E3779B9u;
    LiveList<ParticleSystem> _live{this};
};

} // namespace Engine

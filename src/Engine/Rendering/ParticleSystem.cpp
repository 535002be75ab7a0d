#include "Engine/Rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {
namespace {

// Bright confetti colours; the system's own colour comes first.
constexpr Color ConfettiColors[] = {
    {1.00f, 0.27f, 0.33f, 1}, {1.00f, 0.80f, 0.20f, 1}, {0.25f, 0.80f, 0.45f, 1},
    {0.25f, 0.60f, 1.00f, 1}, {0.75f, 0.40f, 1.00f, 1},
};

constexpr float Infinity = std::numeric_limits<float>::infinity();

} // namespace

float ParticleSystem::NextUnit() {
    // xorshift32: small, fast and private to this system.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
    CatchUp();
    const Vector3 origin = Transform().Position();
    const int total = std::max(count, 0);
    _particles.reserve(_particles.size() + static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        Particle particle;
        particle.position = origin;
        // A direction on the unit sphere (explosion) or in a cone about +y (confetti).
        const float angle = NextUnit() * 2.0f * Math::Pi;
        if (kind == BurstKind::Explosion) {
            const float up = NextUnit() * 2.0f - 1.0f;
            const float ring = std::sqrt(std::max(0.0f, 1.0f - up * up));
            const Vector3 direction{ring * std::cos(angle), up, ring * std::sin(angle)};
            particle.velocity = direction * speed * (0.6f + 0.4f * NextUnit());
            particle.color = color;
            particle.size = size * (0.7f + 0.6f * NextUnit());
            particle.lifetime = lifetime * (0.6f + 0.4f * NextUnit());
        } else {
            const float spread = 0.6f * NextUnit();
            const Vector3 direction{std::sin(spread) * std::cos(angle), std::cos(spread),
                                    std::sin(spread) * std::sin(angle)};
            particle.velocity = direction * speed * (0.7f + 0.6f * NextUnit());
            const int pick = static_cast<int>(NextUnit() * 6.0f);
            particle.color = pick == 0 ? color : ConfettiColors[std::min(pick - 1, 4)];
            particle.size = size * (0.8f + 0.4f * NextUnit());
            particle.lifetime = lifetime * (0.8f + 0.4f * NextUnit());
        }
        _particles.push_back(particle);
    }
    _playing = !_particles.empty();
    Bound();
    if (_playing) SetIdle(UpdateHook, false);
}

void ParticleSystem::Bound() const {
    _youngestAge = Infinity;
    _longestLife = 0.0f;
    for (const Particle& particle : _particles) {
        _youngestAge = std::min(_youngestAge, particle.age);
        _longestLife = std::max(_longestLife, particle.lifetime);
        // An age or a lifetime that is not a number never ends (it is never old enough).
        if (std::isnan(particle.age) || std::isnan(particle.lifetime)) _longestLife = Infinity;
    }
}

void ParticleSystem::Forget() {
    _particles.clear();
    _steps.clear();
    _playing = false;
}

void ParticleSystem::Stop(bool clear) {
    if (clear) Forget();
    _playing = !Particles().empty();
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f || _particles.empty()) return;
    // Confetti flutters: strong air drag and a weak pull, so flakes drift down slowly.
    const bool confetti = kind == BurstKind::Confetti;
    const float drag = confetti ? 2.5f : 0.8f;
    const float pull = confetti ? gravity * 0.25f : gravity;
    _steps.push_back({seconds, pull, std::exp(-drag * seconds), confetti});
    _youngestAge += seconds;
    if (_youngestAge >= _longestLife) Forget(); // every particle's time is up
    else if (_steps.size() >= MaxKeptSteps)
        ApplySteps();
}

void ParticleSystem::ApplySteps() const {
    for (Particle& particle : _particles) {
        for (const Step& step : _steps) {
            particle.age += step.seconds;
            particle.velocity.y -= step.pull * step.seconds;
            particle.velocity *= step.keep;
            particle.position += particle.velocity * step.seconds;
        }
        // Only the last step's fade stays.
        const float left = 1.0f - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        particle.color.a = _steps.back().confetti ? std::min(1.0f, left * 3.0f) : left;
    }
    _steps.clear();
    // A particle stays gone once its time is up (its age only grows), so dropping the dead after
    // all the steps leaves the ones that dropping after each step would.
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (_particles.empty()) _playing = false;
    Bound();
}

void ParticleSystem::OnEnable() {
    // Most systems stand idle: they leave the update pass until a burst is played.
    SetIdle(UpdateHook, _particles.empty());
    if (playOnEnable) Play();
}

void ParticleSystem::OnUpdate() {
    if (!_particles.empty()) Simulate(Time::deltaTime);
    if (_particles.empty()) SetIdle(UpdateHook, true);
}

void ParticleSystem::OnDisable() { Forget(); }

} // namespace Engine

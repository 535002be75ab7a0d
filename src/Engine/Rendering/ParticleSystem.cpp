#include "Engine/Rendering/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Engine/Time.h"
#include "Engine/Transform.h"

namespace Engine {
namespace {

// Bright confetti colours; the system's own colour comes first.
constexpr Color ConfettiColors[] = {
    {1.00f, 0.27f, 0.33f, 1}, {1.00f, 0.80f, 0.20f, 1}, {0.25f, 0.80f, 0.45f, 1},
    {0.25f, 0.60f, 1.00f, 1}, {0.75f, 0.40f, 1.00f, 1},
};

} // namespace

float ParticleSystem::NextUnit() {
    // xorshift32: small, fast and private to this system.
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play() {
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
}

void ParticleSystem::Stop(bool clear) {
    if (clear) _particles.clear();
    _playing = !_particles.empty();
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0.0f || _particles.empty()) return;
    // Confetti flutters: strong air drag and a weak pull, so flakes drift down slowly.
    const float drag = kind == BurstKind::Confetti ? 2.5f : 0.8f;
    const float pull = kind == BurstKind::Confetti ? gravity * 0.25f : gravity;
    const float keep = std::exp(-drag * seconds);
    for (Particle& particle : _particles) {
        particle.age += seconds;
        particle.velocity.y -= pull * seconds;
        particle.velocity *= keep;
        particle.position += particle.velocity * seconds;
        const float left = 1.0f - std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
        particle.color.a = kind == BurstKind::Confetti ? std::min(1.0f, left * 3.0f) : left;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
    if (_particles.empty()) _playing = false;
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnUpdate() { Simulate(Time::deltaTime); }

void ParticleSystem::OnDisable() {
    _particles.clear();
    _playing = false;
}

} // namespace Engine

/*
 * Scales the paint material's colour down into the body's own material on each late update, and
 * computes contrast from linearised sRGB channels.
 */
#include "Board/PieceLook.h"

#include <algorithm>
#include <cmath>

#include "Engine/Rendering/MeshRenderer.h"

namespace {
float Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}
float Luminance(const Engine::Color& c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
} // namespace

Engine::Color PieceLook::ShadeOf(const Engine::Color& paint) {
    // Alpha is kept; a channel of 0.8 becomes 0.44.
    return {paint.r * ShadeFactor, paint.g * ShadeFactor, paint.b * ShadeFactor, paint.a};
}

float PieceLook::Contrast(const Engine::Color& a, const Engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    // Argument order is irrelevant; black against white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

void PieceLook::OnLateUpdate() {
    if (!paint || !shade) return;
    const Engine::Color wanted = ShadeOf(paint->GetColor());
    // An unchanged paint colour causes no material write.
    if (shade->GetColor() != wanted) shade->SetColor(wanted);
}

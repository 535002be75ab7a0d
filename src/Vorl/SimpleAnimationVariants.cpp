/*
 * Each OnFrameChange finds its target component when it holds none, keeps the reference and hands
 * it the current frame. While the target is missing, the lookup repeats at each step but the error
 * is logged once per animation. The index is used unchecked, relying on AdvanceFrame having put it
 * in range.
 */
#include "Vorl/SimpleAnimationVariants.h"

#include "Engine/Log.h"
#include "Engine/SceneObject.h"

namespace Vorl {
namespace {

void ReportMissing(bool& reported, const Engine::Component& animation, const char* what) {
    if (reported) return;
    reported = true;
    Engine::Log::Error(std::string("[SimpleAnimation] ") + animation.Object().Name() + " has no " + what +
                       " to show frames on");
}

} // namespace

void SpriteAnimation::OnFrameChange() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<Engine::SpriteRenderer>();
    if (!_spriteRenderer) return ReportMissing(_reported, *this, "sprite renderer");
    _spriteRenderer->sprite = Frames[static_cast<size_t>(currentFrame)];
}

void ImageAnimation::OnFrameChange() {
    if (!_Image) _Image = GetComponent<Engine::Image>();
    if (!_Image) return ReportMissing(_reported, *this, "image");
    _Image->sprite = Frames[static_cast<size_t>(currentFrame)];
}

void MeshAnimation::OnFrameChange() {
    if (!_meshRenderer) {
        _meshRenderer = GetComponent<Engine::MeshRenderer>();
        // A kept material came from the previous renderer; dropping it makes the code below fetch
        // the new renderer's own.
        _Material = nullptr;
    }
    if (!_meshRenderer) return ReportMissing(_reported, *this, "mesh renderer");
    if (!_Material) _Material = _meshRenderer->GetMaterial();
    _Material->SetMainTexture(Frames[static_cast<size_t>(currentFrame)].TextureName());
}

} // namespace Vorl

// The three places a Vorl::SimpleAnimation can show its frames: a sprite renderer, an
// interface image, or the main texture of a mesh's own material. Each finds its target on its
// own object the first time it shows a frame; a missing target is logged once and skipped.
#pragma once

#include "Engine/Ref.h"
#include "Engine/Rendering/Material.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/Rendering/SpriteRenderer.h"
#include "Engine/UI/Image.h"
#include "Vorl/SimpleAnimation.h"

namespace Vorl {

// Shows the frame as the sprite of the sprite renderer on its object.
class SpriteAnimation : public SimpleAnimation {
public:
    SpriteAnimation() { playOnEnable = true; }

protected:
    void OnFrameChange() override;

private:
    Engine::Ref<Engine::SpriteRenderer> _spriteRenderer;
    bool _reported = false;
};

// Shows the frame as the sprite of the interface image on its object.
class ImageAnimation : public SimpleAnimation {
public:
    ImageAnimation() { playOnEnable = true; }

protected:
    void OnFrameChange() override;

private:
    Engine::Ref<Engine::Image> _Image;
    bool _reported = false;
};

// Shows the frame's texture as the main texture of the mesh renderer's own material (a copy
// made on first use, so other meshes with the same material are not animated with it). The
// engine has no edit mode, so the application is always playing when this runs.
class MeshAnimation : public SimpleAnimation {
public:
    MeshAnimation() { playOnEnable = true; }

protected:
    void OnFrameChange() override;

private:
    Engine::Ref<Engine::MeshRenderer> _meshRenderer;
    Engine::MaterialPtr _Material;
    bool _reported = false;
};

} // namespace Vorl

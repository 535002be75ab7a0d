#include "Board/CellRise.h"

#include <memory>
#include <vector>

#include "Board/GameConfig.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/MeshRenderer.h"
#include "Engine/SceneObject.h"
#include "Engine/Tween.h"

namespace CellRise {
namespace {

// The tops painted between two tween passes, and their tweens. Batches are kept for the whole
// run and taken again once their tweens are over, so that a capture allocates nothing new.
struct Batch {
    std::vector<Engine::Ref<Engine::MeshRenderer>> tops;
    std::vector<float> from; // each top's height when the rise began
    bool risen = false;      // the rise has taken its start heights
    bool open = false;       // still taking tops: its drop has not run yet
    Engine::Tween drop, rise;

    bool Busy() const { return open || drop.IsActive() || rise.IsActive(); }
};

std::vector<std::unique_ptr<Batch>>& Batches() {
    static std::vector<std::unique_ptr<Batch>> batches;
    return batches;
}

Batch* open = nullptr; // the batch taking tops until the next tween pass

void SetHeight(Engine::MeshRenderer& top, float z) { top.Object().Transform().SetPositionAxis(2, z); }

// The rise at eased progress t: each top from where it stood when the rise began. The start
// height is read just before the top moves, one top after the other, as each top's own tween
// would read it (a top listed twice starts its second rise where the first put it).
void Rise(Batch& batch, float height, float t) {
    const bool first = !batch.risen;
    if (first) {
        batch.risen = true;
        batch.from.resize(batch.tops.size());
    }
    // Moving a top changes neither list (tops join the open batch, never a rising one), so
    // they are read through plain pointers: this runs for every rising top every frame.
    const Engine::Ref<Engine::MeshRenderer>* tops = batch.tops.data();
    float* from = batch.from.data();
    const size_t count = batch.tops.size();
    for (size_t i = 0; i < count; ++i) {
        Engine::MeshRenderer* top = tops[i].Get();
        if (!top) continue;
        Engine::Transform& transform = top->Object().Transform();
        if (first) from[i] = transform.Position().z;
        transform.SetPositionAxis(2, from[i] + (height - from[i]) * t);
    }
}

// The tween pass reached the batch: every top drops to the board, and the rise is set off
// (it starts at the next pass, as a tween made during a pass does).
void Drop(Batch& batch) {
    if (open == &batch) open = nullptr;
    batch.open = false;
    for (const Engine::Ref<Engine::MeshRenderer>& top : batch.tops)
        if (top) SetHeight(*top.Get(), 0.0f);
    const GameConfig::Data& config = GameConfig::instance()->data;
    const float height = config.drawCellHeight;
    batch.risen = false;
    Batch* rising = &batch;
    batch.rise = Engine::Tween::Value(nullptr, 0.0f, 1.0f, config.drawCellDuration,
                                      [rising, height](float t) { Rise(*rising, height, t); });
}

Batch& FreeBatch() {
    for (const std::unique_ptr<Batch>& batch : Batches())
        if (!batch->Busy()) return *batch;
    Batches().push_back(std::make_unique<Batch>());
    return *Batches().back();
}

} // namespace

void Start(const Engine::Ref<Engine::MeshRenderer>& top) { Rising().push_back(top); }

std::vector<Engine::Ref<Engine::MeshRenderer>>& Rising() {
    // A batch whose drop was killed before its pass (all tweens killed) takes no more tops.
    if (open && !open->drop.IsActive()) {
        open->open = false;
        open = nullptr;
    }
    if (!open) {
        Batch& batch = FreeBatch();
        batch.tops.clear();
        batch.open = true;
        open = &batch;
        batch.drop = Engine::Tween::DelayedCall(0.0f, [dropping = &batch] { Drop(*dropping); });
    }
    return open->tops;
}

} // namespace CellRise

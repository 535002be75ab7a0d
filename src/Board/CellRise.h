// The rise of painted cells' top pieces: a painted cell's top drops to the board and then
// rises toward the camera (to drawCellHeight over drawCellDuration, out-quad). Every cell
// painted between two tween passes rises in step with the others, so the cells of one capture
// share one pair of tweens (a drop, then a rise) instead of two tweens each; frame by frame
// each top moves exactly as its own tweens would move it. Main thread only.
#pragma once

#include <vector>

#include "Engine/Ref.h"

namespace Engine {
class MeshRenderer;
} // namespace Engine

namespace CellRise {

// Drops `top` to the board at the next tween pass and raises it from the pass after.
void Start(const Engine::Ref<Engine::MeshRenderer>& top);

// The tops that drop at the next tween pass: a top appended rises as Start would raise it.
// For painting many cells in one go; valid until the next tween pass or the next Start.
std::vector<Engine::Ref<Engine::MeshRenderer>>& Rising();

} // namespace CellRise

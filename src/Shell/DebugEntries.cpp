// See DebugEntries.h.
#include "Shell/DebugEntries.h"

#include "Engine/Platform/DebugPanel.h"
#include "Engine/Scene.h"
#include "Engine/Tween.h"

namespace Shell {

void Editor() {
    // Tweens stop before the load, so none goes on driving objects of the scene being left.
    Engine::Tween::KillAll(false);
    Engine::SceneManager::LoadScene("EditorScene");
}

void RegisterDebugEntries() { Engine::DebugPanel::Register("Editor", Editor); }

} // namespace Shell

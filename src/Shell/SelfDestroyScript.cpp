// See SelfDestroyScript.h.
#include "Shell/SelfDestroyScript.h"

#include "Engine/SceneObject.h"

// Object() is the owner, so its other components go with it.
void SelfDestroyScript::OnStart() { Engine::Destroy(&Object(), Lifetime); }

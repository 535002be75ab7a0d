// Put one in the first scene: the first AudioInitiator survives scene loads and initialises the
// "Audio" settings asset (its two shared sources); later copies destroy their objects.
#pragma once

#include "Vorl/ManagerSingleton.h"

namespace Vorl {

class AudioInitiator : public ManagerSingleton<AudioInitiator> {
public:
    // The singleton step first; Init then runs the asset's set-up once per run (harmless on a
    // copy that is about to go).
    void OnCreate() override;
};

} // namespace Vorl

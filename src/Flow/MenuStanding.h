// The menu's word on where the player stands in the campaign: the level PLAY leads to
// ("LEVEL 12", as the game's own label will read), the wins so far, and the play button's
// caption, PLAY on a fresh start and CONTINUE once the first level is won. Read from the saved
// progress when the menu opens.
#pragma once

#include "Engine/Component.h"
#include "Engine/Ref.h"

namespace Engine {
class Text;
} // namespace Engine

class MenuStanding : public Engine::Component {
public:
    Engine::Ref<Engine::Text> levelLine;
    Engine::Ref<Engine::Text> winsLine;
    Engine::Ref<Engine::Text> playCaption;

    // Writes the three texts from the saved progress and the win counter.
    void Refresh();
};

// The "Designer" scene: the player's level designer (Flow/Designer/Designer.h), opened by the
// menu's CREATE, laid out for a thumb on a portrait phone.
#pragma once

namespace Scenes {

void BuildDesignerScene();

} // namespace Scenes

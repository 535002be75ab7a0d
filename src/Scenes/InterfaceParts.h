// Building blocks for the interface of the start, menu, game-config and editor scenes: a
// canvas, anchored rectangles, labels, buttons and a text field, as an engine editor would
// place them. Layouts are in reference units (1080 x 1920, see Engine/UI/Canvas.h).
#pragma once

#include <string>

#include "Engine/Math.h"

namespace Engine {
class Button;
class InputField;
class SceneObject;
class Text;
} // namespace Engine

namespace Scenes {

// Where an interface object sits in its parent (see Engine/UI/RectTransform.h).
struct Layout {
    Engine::Vector2 anchorMin, anchorMax, position, size;
    Engine::Vector2 pivot{0.5f, 0.5f};
};

Layout FullScreenLayout();
// A `size` rectangle whose centre is `position` units from the parent's centre.
Layout Centred(Engine::Vector2 position, Engine::Vector2 size);

// A root object with a canvas of that sorting order and a raycaster.
Engine::SceneObject* MakeCanvas(const char* name, int sortingOrder = 0);
Engine::SceneObject* UiObject(Engine::SceneObject& parent, const char* name, const Layout& layout);
Engine::Text* MakeLabel(Engine::SceneObject& parent, const char* name, std::string text, int size,
                        const Layout& layout = FullScreenLayout());
// A coloured button with a caption.
Engine::Button* MakeButton(Engine::SceneObject& parent, const char* name, const char* caption, const Layout& layout,
                           Engine::Color colour);
// A text field with its label showing the text.
Engine::InputField* MakeField(Engine::SceneObject& parent, const char* name, const Layout& layout);
// The scene's event system (one per scene).
void MakeEventSystem();

} // namespace Scenes

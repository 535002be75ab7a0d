// Building blocks for the interface of the start, menu, game-config and editor scenes: a
// canvas, anchored rectangles, labels, buttons and a text field, as an engine editor would
// place them. Layouts are in reference units (1080 x 1920, see Engine/UI/Canvas.h).
#pragma once

#include <string>

#include "Engine/Math.h"
#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/Text.h"

namespace Engine {
class InputField;
} // namespace Engine

namespace Scenes {

// Where an interface object sits in its parent (see Engine/UI/RectTransform.h).
struct Layout {
    Engine::Vector2 anchorMin, anchorMax, position, size;
    Engine::Vector2 pivot{0.5f, 0.5f};
};

Layout FullScreenLayout();

// The least side of anything the player taps: 44 CSS pixels on the smallest phone the game is
// made for, 360 x 640 CSS pixels, on which the interface's 1080 reference units span the width.
inline constexpr float ThumbSide = 44.0f * 1080.0f / 360.0f;

// The game scene's top bar: one row of controls of equal height along the top edge, all above
// the board's safe area (which starts 278 of 1920 reference units below the top, see
// Board/CameraFraming.h). Below the row, centred, the level label and the par.
namespace TopBar {
inline constexpr float Margin = 20.0f; // from the top edge and the sides
inline constexpr float Height = ThumbSide;
inline constexpr int CaptionSize = 38;
// The level label's box under the row, and under it the par's ("PAR 7"), which ends above the
// board's safe area.
inline constexpr float LabelTop = Margin + Height + 6.0f;
inline constexpr float LabelHeight = 70.0f;
inline constexpr float ParTop = LabelTop + LabelHeight;
inline constexpr float ParHeight = 40.0f;
inline constexpr int ParSize = 36;
inline const Engine::Color ParColour{0.7f, 0.72f, 0.78f, 1.0f}; // the grey of the bar's captions
// A slot `width` units wide whose left (right) edge is `edge` units from the screen's left
// (right) edge.
Layout FromLeft(float edge, float width);
Layout FromRight(float edge, float width);
} // namespace TopBar

// The interface's colours: neutral greys and white, so that no control is mistaken for paint
// (every paint colour is a strong hue).
namespace InterfaceColours {
inline const Engine::Color Bar{0.22f, 0.24f, 0.31f, 1.0f};     // top-bar controls, white captions
inline const Engine::Color Primary{0.96f, 0.96f, 0.98f, 1.0f}; // the one main action of a panel
inline const Engine::Color PrimaryCaption{0.12f, 0.13f, 0.18f, 1.0f};
inline const Engine::Color Secondary{0.32f, 0.34f, 0.42f, 1.0f}; // other panel buttons
inline const Engine::Color Backdrop{0.05f, 0.06f, 0.09f, 1.0f};  // panels, with their own alpha
} // namespace InterfaceColours
// A `size` rectangle whose centre is `position` units from the parent's centre.
Layout Centred(Engine::Vector2 position, Engine::Vector2 size);

// A root object with a canvas of that sorting order and a raycaster.
Engine::SceneObject* MakeCanvas(const char* name, int sortingOrder = 0);
Engine::SceneObject* UiObject(Engine::SceneObject& parent, const char* name, const Layout& layout);
Engine::Text* MakeLabel(Engine::SceneObject& parent, const char* name, std::string text, int size,
                        const Layout& layout = FullScreenLayout());
// The tap sound every button of the game's interface makes when it is clicked.
void AddTapSound(Engine::Button& button);
// A button of the given kind with a coloured face, a caption (none for a null caption) and the
// tap sound.
template <class ButtonType = Engine::Button>
ButtonType* MakeButton(Engine::SceneObject& parent, const char* name, const char* caption, const Layout& layout,
                       Engine::Color colour, int captionSize = 56,
                       Engine::Color captionColour = Engine::Color::White()) {
    Engine::SceneObject* object = UiObject(parent, name, layout);
    object->AddComponent<Engine::Image>(colour);
    if (caption) MakeLabel(*object, "Caption", caption, captionSize)->color = captionColour;
    auto* button = object->AddComponent<ButtonType>();
    AddTapSound(*button);
    return button;
}
// A text field with its label showing the text.
Engine::InputField* MakeField(Engine::SceneObject& parent, const char* name, const Layout& layout);
// The scene's event system (one per scene).
void MakeEventSystem();
// The notice that covers the scene while a phone is held on its side (Shell/UprightNotice.h).
// Its words are sized for the short side of such a screen, on which the reference height spans
// the screen's height.
void AddUprightNotice();

} // namespace Scenes

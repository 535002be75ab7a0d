// See InterfaceParts.h.
#include "Scenes/InterfaceParts.h"

#include "Engine/SceneObject.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/EventSystem.h"
#include "Engine/UI/GraphicRaycaster.h"
#include "Engine/UI/Image.h"
#include "Engine/UI/InputField.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Shell/UprightNotice.h"
#include "Vorl/Audio.h"

namespace Scenes {

// Builds the shared pieces that scenes assemble their interfaces from. The layout helpers only
// return anchors, position, size and pivot; UiObject turns such a layout into a child object, and
// MakeLabel and MakeField build on it. MakeCanvas makes the root those children hang from, so a
// scene calls it first. AddUprightNotice puts the same pieces together into a full-screen cover.
Layout FullScreenLayout() { return {{0, 0}, {1, 1}, {0, 0}, {0, 0}}; }

Layout TopBar::FromLeft(float edge, float width) { return {{0, 1}, {0, 1}, {edge, -Margin}, {width, Height}, {0, 1}}; }

// Anchor and pivot are both the top right corner, so edge is the gap from the parent's right side
// to the control's right side, negated because x grows rightward. SETTINGS passes Margin with
// width 220 and RESTART passes Margin + 220 + 14, which leaves 14 units between them.
Layout TopBar::FromRight(float edge, float width) {
    return {{1, 1}, {1, 1}, {-edge, -Margin}, {width, Height}, {1, 1}};
}

Layout Centred(Engine::Vector2 position, Engine::Vector2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, position, size}; }

Engine::SceneObject* MakeCanvas(const char* name, int sortingOrder) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    object->AddComponent<Engine::RectTransform>()->Stretch();
    object->AddComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    object->AddComponent<Engine::GraphicRaycaster>();
    return object;
}

Engine::SceneObject* UiObject(Engine::SceneObject& parent, const char* name, const Layout& layout) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name);
    object->Transform().SetParent(&parent.Transform(), false);
    object->AddComponent<Engine::RectTransform>(layout.anchorMin, layout.anchorMax, layout.position, layout.size,
                                                layout.pivot);
    return object;
}

Engine::Text* MakeLabel(Engine::SceneObject& parent, const char* name, std::string text, int size,
                        const Layout& layout) {
    return UiObject(parent, name, layout)->AddComponent<Engine::Text>(std::move(text), size);
}

// The listener captures nothing, so it doesn't depend on the lifetime of whatever built the
// button.
void AddTapSound(Engine::Button& button) {
    button.onClick.AddListener([] { Vorl::Audio::Play(Vorl::AudioList::Tap); });
}

Engine::InputField* MakeField(Engine::SceneObject& parent, const char* name, const Layout& layout) {
    Engine::SceneObject* object = UiObject(parent, name, layout);
    object->AddComponent<Engine::Image>(Engine::Color{0.95f, 0.95f, 0.97f, 1.0f});
    auto* field = object->AddComponent<Engine::InputField>();
    // The text is a child of the object holding the pale image, so it lies over that image and
    // needs the dark colour to be readable.
    field->textComponent = MakeLabel(*object, "Text", "", 56);
    field->textComponent->color = {0.1f, 0.1f, 0.12f, 1.0f};
    return field;
}

void MakeEventSystem() { Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>(); }

void AddUprightNotice() {
    // Above every canvas of the game and of the stand-in ads; its backdrop takes every touch.
    Engine::SceneObject* object = MakeCanvas("UprightNotice", 1000000);
    auto* canvas = object->GetComponent<Engine::Canvas>();
    canvas->blocksGameInput = true;
    UiObject(*object, "Backdrop", FullScreenLayout())
        ->AddComponent<Engine::Image>(Engine::Color{0.16f, 0.18f, 0.24f, 1.0f});
    // A phone's picture, drawn upright, and the words under it, within the 1080 reference
    // units of width the page's column of a phone on its side keeps.
    Engine::SceneObject* phone = UiObject(*object, "Phone", Centred({0, 420}, {300, 500}));
    phone->AddComponent<Engine::Image>(InterfaceColours::Primary);
    // Nested in the phone and centred on it: 250 x 400 inside 300 x 500 leaves a frame of 25 at
    // the sides and 50 above and below.
    UiObject(*phone, "Screen", Centred({0, 0}, {250, 400}))->AddComponent<Engine::Image>(InterfaceColours::Bar);
    MakeLabel(*object, "Title", "TURN YOUR PHONE UPRIGHT", 120, Centred({0, -60}, {1040, 300}));
    MakeLabel(*object, "Line", "Slidepaint is played in portrait. On a computer, make the window taller.", 64,
              Centred({0, -380}, {1040, 240}))
        ->color = TopBar::ParColour;
    object->AddComponent<UprightNotice>()->canvas = canvas;
    // Only the canvas is switched off. The object stays active with its UprightNotice, which holds
    // the canvas pointer.
    canvas->SetEnabled(false);
}

} // namespace Scenes

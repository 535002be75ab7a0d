// The event system: once a frame, in its OnUpdate, it reads the pointer (the first touch, or
// the left mouse button when there is no touch) and sends it to the interface.
//   touch begins  -> hit test; the topmost element's button (the element itself or the nearest
//                    button above it) gets OnPointerDown if it is interactable; an input field
//                    hit is focused, and a focused field elsewhere ends its edit.
//   touch moves   -> the held button's pressed look follows whether the pointer is over it.
//   touch ends    -> OnPointerClick if the topmost button under the pointer is the held one and
//                    it is still interactable, then OnPointerUp. A cancelled touch only releases.
// The hit test asks the canvases from the highest sorting order down (see GraphicRaycaster).
// The interface never hides a touch from the game: Input still reports it to everyone. But a
// touch that began on the interface belongs to it for as long as it lasts (BeganOnInterface):
// one that began on an interactable control (a button or a text field, the topmost thing hit),
// or while something stood in front of the game (Canvas::IsGameInputBlocked: an ad, a modal
// panel). The game does not steer by such a touch, however it moves afterwards.
// A touch that goes down and up between two frames, without moving, counts as a tap.
// One per scene is enough; a second one does nothing.
#pragma once

#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Ref.h"
#include "Engine/Rendering/LiveList.h"
#include "Engine/UI/GraphicRaycaster.h"

namespace Engine {

class Button;
class InputField;
class SceneObject;

class EventSystem : public Component {
public:
    // The first enabled event system in creation order, or nullptr.
    static EventSystem* Current();

    // Every hit of every ready canvas at `screenPoint`, topmost first.
    static std::vector<UIRaycastResult> RaycastAll(const Vector2& screenPoint);
    // The pointer position this frame (first touch, else the mouse).
    static Vector2 PointerPosition();
    // Whether the pointer is over any element of a ready canvas.
    static bool IsPointerOverUI();
    // Whether the touch of this finger began on the interface (see the top of this file).
    // False when no event system runs.
    static bool BeganOnInterface(int fingerId);

    Button* HeldButton() const { return _held.Get(); }
    // The text field being edited, or nullptr. It takes the text typed each frame (Backspace
    // takes a character away, Return ends the edit).
    InputField* FocusedField() const { return _focused.Get(); }

    void OnUpdate() override;
    void OnDisable() override;

private:
    // Notes the touches that begin on the interface this frame and forgets those gone.
    void FollowInterfaceTouches();
    void Press(const Vector2& point);
    void Release(const Vector2& point, bool cancelled);

    LiveList<EventSystem> _live{this};
    Ref<Button> _held;
    Ref<InputField> _focused;
    int _pointerId = -2;                // finger id, -1 the mouse, -2 none
    std::vector<int> _interfaceTouches; // finger ids of the touches that began on the interface
    // The hit test FollowInterfaceTouches made this frame for the first touch as it began,
    // which the press that follows in the same update takes over (a touch is tested once).
    struct BeganHit {
        bool tested = false;
        Vector2 point{0.0f};
        SceneObject* hit = nullptr;
    } _began;
};

} // namespace Engine

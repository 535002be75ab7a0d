// The registry of the interface's elements: every UIElement of the loaded scenes, active or
// not, gathered when the registry is first used and gathered again by UpdateElements (the game
// manager does so at its creation, once its scene's interface exists). Entries are checked
// handles: an element destroyed since the last gathering reads as absent and is passed over,
// so a lookup after a scene change finds nothing instead of a dead element.
#pragma once

#include <vector>

#include "Engine/Ref.h"
#include "Flow/UIElement.h"

class UIContext {
public:
    static inline std::vector<Engine::Ref<UIElement>> elements;

    // Refills `elements` with every UIElement of the loaded scenes, active or not.
    static void UpdateElements();

    // The first live element that is a T, or nullptr.
    template <class T>
    static T* GetElement() {
        for (const Engine::Ref<UIElement>& element : GetAll())
            if (auto* typed = dynamic_cast<T*>(element.Get())) return typed;
        return nullptr;
    }
    // Every live element that is a T, in registry order (a new list).
    template <class T>
    static std::vector<T*> GetElements() {
        std::vector<T*> found;
        for (const Engine::Ref<UIElement>& element : GetAll())
            if (auto* typed = dynamic_cast<T*>(element.Get())) found.push_back(typed);
        return found;
    }
    // The registry itself (gathered on first use).
    static std::vector<Engine::Ref<UIElement>>& GetAll();

private:
    static inline bool _gathered = false;
};

// The toolkit's object pools: ready-made copies of engine object templates, grouped in named
// pools, switched on to borrow and off to return instead of created and destroyed. The
// configuration is the "Pool" settings asset (Assets/Resources/Pool.json); PoolManager starts it
// (Init) and tracks the borrowed copies. Copies live for the whole run, survive scene loads and
// are never destroyed by the pool; a copy is borrowed while it is switched on and free while it
// is off, and nothing else records ownership. (The board's pools are a different service.)
//
// Unknown keys are the caller's mistake: they are logged and the call does nothing (or returns
// nullptr). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Engine/Math.h"
#include "Engine/Ref.h"
#include "Engine/SceneObject.h"
#include "Vorl/PoolInfo.h"
#include "Vorl/PoolList.h"
#include "Vorl/ScriptableSingleton.h"

namespace Vorl {

namespace detail {
// What a borrow hands back: the object itself, its transform, or one of its components.
template <class T>
T* PartOf(Engine::SceneObject& object) {
    if constexpr (std::is_same_v<T, Engine::SceneObject>) return &object;
    else if constexpr (std::is_same_v<T, Engine::Transform>)
        return &object.Transform();
    else
        return object.GetComponent<T>();
}
} // namespace detail

class Pool : public ScriptableSingleton<Pool> {
public:
    std::vector<PoolInfo> initData; // authored

    // Filled by the set-up, not saved with the asset.
    std::map<std::string, int> poolHolder;                               // key -> index in initData
    std::vector<std::vector<Engine::Ref<Engine::SceneObject>>> poolList; // copies of pool i, in creation order
    Engine::Ref<Engine::SceneObject> inst;                               // the copy made most recently

    template <class V>
    void Fields(V& v) {
        v("initData", initData);
    }

    // Once per run, through Init(): the "Initialized" line, then for each pool in order its
    // `poolAmount` copies, switched off and kept across scene loads. A key met twice is logged
    // and ends the set-up there; a pool whose template is missing is logged and left empty.
    void OnInitialized() override;

    // Borrows from pool `key`: the first copy that is switched off is switched to `active`.
    // When every copy is on, the pool grows by one copy, made like the others, switched to
    // `active` and returned. Returns the copy's T (SceneObject, Transform or a component).
    template <class T>
    static T* GetPool(PoolList key, bool active) {
        Engine::SceneObject* copy = Borrow(key, active);
        return copy ? detail::PartOf<T>(*copy) : nullptr;
    }
    // Borrows switched on, then places the copy at a world position and rotation.
    template <class T>
    static T* GetPool(PoolList key, const Engine::Vector3& position, const Engine::Quaternion& rotation) {
        Engine::SceneObject* copy = Borrow(key, true);
        if (!copy) return nullptr;
        Place(*copy, position, rotation);
        return detail::PartOf<T>(*copy);
    }
    static Engine::Transform* GetPool(PoolList key, const Engine::Vector3& position,
                                      const Engine::Quaternion& rotation) {
        return GetPool<Engine::Transform>(key, position, rotation);
    }

    // Switches off at most `amount` copies that are on, among the first entries of the pool:
    // the first `amount` entries are examined, and each copy that is on and that `exclude`
    // keeps (answers true for its T) stays on and lets one more entry be examined. Copies that
    // are already off use up their place. `exclude` may be empty.
    template <class T>
    static void CollectPool(PoolList key, int amount, std::function<bool(T*)> exclude) {
        Collect(key, amount,
                [&exclude](Engine::SceneObject& copy) { return exclude && exclude(detail::PartOf<T>(copy)); });
    }

    // Switches off every copy of every pool that still exists.
    static void DisableAll();

    // The key form of a name, as Audio::GetKey: "Enemy's Ship 2" -> "EnemyShip2".
    static std::string GetKey(std::string_view input);

private:
    static Engine::SceneObject* Borrow(PoolList key, bool active);
    static void Collect(PoolList key, int amount, const std::function<bool(Engine::SceneObject&)>& exclude);
    static void Place(Engine::SceneObject& copy, const Engine::Vector3& position, const Engine::Quaternion& rotation);
    // The pool's index, or -1 after logging an unknown key.
    int IndexOf(PoolList key) const;
    // A new copy of pool `index`'s template with its PoolEvent, kept across scene loads and
    // appended to the pool; nullptr when the template is missing.
    Engine::SceneObject* MakeCopy(int index);
};

} // namespace Vorl

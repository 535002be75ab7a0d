/*
 * Builds the pools from initData and lends their copies by switching objects on and off.
 * poolHolder turns a key into an index that is used for both initData and poolList, so the two
 * must stay in step; IndexOf does that lookup for Borrow and Collect, which give up on -1. A
 * borrow scans for the first copy that is off and grows the pool through MakeCopy when there is
 * none. Collect and DisableAll free copies again just by switching them off.
 */
#include "Vorl/Pool.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/Templates.h"
#include "Vorl/AudioKey.h"
#include "Vorl/PoolEvent.h"

namespace Vorl {

void Pool::OnInitialized() {
    ScriptableSingleton::OnInitialized();
    for (int index = 0; index < static_cast<int>(initData.size()); ++index) {
        const PoolInfo& info = initData[static_cast<std::size_t>(index)];
        if (!poolHolder.emplace(info.key, index).second) {
            Engine::Log::Error("Vorl.Pool: the key \"" + info.key +
                               "\" is used by two pools; the set-up stops at the second.");
            return;
        }
        // Added before any copy is made, because MakeCopy stores into poolList[index]; one entry
        // per accepted pool keeps its positions equal to those in initData, even for a pool that
        // ends up empty.
        poolList.emplace_back();
        for (int made = 0; made < info.poolAmount; ++made) {
            Engine::SceneObject* copy = MakeCopy(index);
            if (!copy) break; // the template is missing: logged once, the pool stays empty
            copy->SetActive(false);
        }
    }
}

Engine::SceneObject* Pool::MakeCopy(int index) {
    const PoolInfo& info = initData[static_cast<std::size_t>(index)];
    if (info.source.empty() || !Engine::Templates::Has(info.source)) {
        Engine::Log::Error("Vorl.Pool: the pool \"" + info.key + "\" names no object template (\"" + info.source +
                           "\"); it makes no copies.");
        return nullptr;
    }
    Engine::SceneObject* copy = Engine::Instantiate(info.source);
    if (!copy) return nullptr;
    copy->AddComponent<PoolEvent>();
    poolList[static_cast<std::size_t>(index)].emplace_back(copy);
    Engine::DontDestroyOnLoad(copy);
    inst = copy;
    return copy;
}

int Pool::IndexOf(PoolList key) const {
    const auto found = poolHolder.find(std::string(key.Name()));
    if (found != poolHolder.end()) return found->second;
    Engine::Log::Error("Vorl.Pool: there is no pool \"" + std::string(key.Name()) + "\"" +
                       (IsInitialized ? "." : " (the pools have not been started: a PoolManager starts them)."));
    return -1;
}

Engine::SceneObject* Pool::Borrow(PoolList key, bool active) {
    Pool& pool = *instance();
    const int index = pool.IndexOf(key);
    if (index < 0) return nullptr;
    // A copy counts as free when its own switch is off, and an entry whose Get() gives null is
    // passed over. Borrowing with `active` false leaves the copy free, so the next borrow finds
    // the same one.
    for (const Engine::Ref<Engine::SceneObject>& entry : pool.poolList[static_cast<std::size_t>(index)]) {
        Engine::SceneObject* copy = entry.Get();
        if (copy && !copy->ActiveSelf()) {
            copy->SetActive(active);
            return copy;
        }
    }
    // Every copy is out: grow. The new copy is made like the start copies, so that it is
    // tracked while on and `active` means the same for it.
    Engine::SceneObject* copy = pool.MakeCopy(index);
    if (copy) copy->SetActive(active);
    return copy;
}

void Pool::Place(Engine::SceneObject& copy, const Engine::Vector3& position, const Engine::Quaternion& rotation) {
    copy.Transform().SetPosition(position);
    copy.Transform().SetRotation(rotation);
}

void Pool::Collect(PoolList key, int amount, const std::function<bool(Engine::SceneObject&)>& exclude) {
    Pool& pool = *instance();
    const int index = pool.IndexOf(key);
    if (index < 0) return;
    const auto& copies = pool.poolList[static_cast<std::size_t>(index)];
    const int count = static_cast<int>(copies.size());
    int limit = std::min(amount, count);
    for (int at = 0; at < limit; ++at) {
        Engine::SceneObject* copy = copies[static_cast<std::size_t>(at)].Get();
        if (!copy || !copy->ActiveSelf()) continue;
        // An excluded copy does not use up the amount: with 3 copies on, amount 2 and the first
        // excluded, limit goes from 2 to 3 and the other two are switched off. The cap at count
        // keeps `at` inside the list.
        if (exclude(*copy)) limit = std::min(limit + 1, count);
        else
            copy->SetActive(false);
    }
}

void Pool::DisableAll() {
    for (const auto& copies : instance()->poolList)
        for (const Engine::Ref<Engine::SceneObject>& entry : copies)
            if (Engine::SceneObject* copy = entry.Get()) copy->SetActive(false);
}

std::string Pool::GetKey(std::string_view input) { return detail::KeyForm(input); }

} // namespace Vorl

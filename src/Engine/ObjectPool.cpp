#include "Engine/ObjectPool.h"

#include <algorithm>

#include "Engine/Log.h"
#include "Engine/SceneObject.h"
#include "Engine/Templates.h"

namespace Engine {

void ObjectPool::OnCreate() {
    instance = this;
    for (const Pool& pool : pools) {
        Store& store = StoreOf(pool.name);
        BuildScope scope; // inactive objects get their creation hooks when first lent
        while (store.created < pool.initialSize) {
            SceneObject* object = Make(pool, Vector3(0.0f), Math::Identity(), false);
            if (!object) break;
            store.idle.emplace_back(object);
        }
    }
}

SceneObject* ObjectPool::Borrow(const std::string& poolName, const Vector3& position, const Quaternion& rotation) {
    Pool* pool = FindPool(poolName);
    if (!pool) {
        Log::Error("Invalid pool name specified: " + poolName);
        return nullptr;
    }
    Store& store = StoreOf(*pool);
    while (!store.idle.empty()) {
        SceneObject* object = store.idle.back().Get();
        store.idle.pop_back();
        if (!object || object->IsBeingDestroyed()) continue; // destroyed behind the pool's back
        object->GetComponent<PooledObject>()->inPool = false;
        object->Transform().SetPosition(position);
        object->Transform().SetRotation(rotation);
        object->SetActive(true);
        return object;
    }
    if (pool->fixedSize) {
        Log::Error("No object available in pool. Consider setting fixedSize to false.: " + poolName);
        return nullptr;
    }
    return Make(*pool, position, rotation, true);
}

void ObjectPool::Return(SceneObject* object) {
    if (!object) return;
    PooledObject* mark = object->GetComponent<PooledObject>();
    if (!mark) {
        Log::Error("Specified object is not a pooled instance: " + object->Name());
        return;
    }
    Pool* pool = FindPool(mark->poolName);
    if (!pool) {
        Log::Error("No pool available with name: " + mark->poolName);
        return;
    }
    if (mark->inPool) {
        Log::Warning("Object " + object->Name() + " is already in pool " + mark->poolName + "; the return is ignored.");
        return;
    }
    mark->inPool = true;
    object->SetActive(false);
    StoreOf(*pool).idle.emplace_back(object);
}

void ObjectPool::StopHostRoutines() {
    for (const auto& component : Object().Components()) component->StopAllRoutines();
}

int ObjectPool::AvailableCount(const std::string& poolName) const {
    for (const auto& [name, store] : _stores)
        if (name == poolName) return static_cast<int>(store.idle.size());
    return 0;
}

int ObjectPool::CreatedCount(const std::string& poolName) const {
    for (const auto& [name, store] : _stores)
        if (name == poolName) return store.created;
    return 0;
}

// A build borrows and returns hundreds of objects of one pool in a row: the last pool and
// store found are tried first.
ObjectPool::Pool* ObjectPool::FindPool(const std::string& name) {
    if (_lastPool < pools.size() && pools[_lastPool].name == name) return &pools[_lastPool];
    auto found = std::find_if(pools.begin(), pools.end(), [&](const Pool& pool) { return pool.name == name; });
    if (found == pools.end()) return nullptr;
    _lastPool = static_cast<size_t>(found - pools.begin());
    _lastPoolStore = ~size_t{0}; // not looked up yet for this pool
    return &*found;
}

ObjectPool::Store& ObjectPool::StoreOf(const Pool& pool) {
    // The pool FindPool found last: its store is the one found for it last, while the list of
    // pools stands as it was then (pools are authored before the service starts and keep their
    // names; a store's name never changes).
    const bool last = &pool == &pools[_lastPool] && pools.data() == _poolsSeen && pools.size() == _poolsSeenSize;
    if (last && _lastPoolStore < _stores.size()) return _stores[_lastPoolStore].second;
    Store& store = StoreOf(pool.name);
    if (&pool == &pools[_lastPool]) {
        _lastPoolStore = _lastStore;
        _poolsSeen = pools.data();
        _poolsSeenSize = pools.size();
    }
    return store;
}

ObjectPool::Store& ObjectPool::StoreOf(const std::string& name) {
    if (_lastStore < _stores.size() && _stores[_lastStore].first == name) return _stores[_lastStore].second;
    for (size_t i = 0; i < _stores.size(); ++i)
        if (_stores[i].first == name) {
            _lastStore = i;
            return _stores[i].second;
        }
    _lastStore = _stores.size();
    return _stores.emplace_back(name, Store{}).second;
}

SceneObject* ObjectPool::Make(const Pool& pool, const Vector3& position, const Quaternion& rotation, bool active) {
    BuildScope scope; // the mark is added before any creation hook of the template runs
    SceneObject* object = Instantiate(pool.templateName, position, rotation);
    if (!object) return nullptr; // Instantiate logged the unknown template
    PooledObject* mark = object->AddComponent<PooledObject>();
    mark->poolName = pool.name;
    mark->inPool = !active;
    if (!active) object->SetActive(false);
    ++StoreOf(pool.name).created;
    return object;
}

} // namespace Engine

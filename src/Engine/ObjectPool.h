// The pool service: named pools of objects built from templates, lent out and taken back so
// that a board is built without creating or destroying objects once the pools have grown.
// One service per scene, on a host object, reached through ObjectPool::instance (the newest
// one created wins). Timed routines that must outlive a lent object run on the host (an
// exploding enemy's), and StopHostRoutines() cancels them all at once.
//
// Misuse is logged, never thrown: borrowing from an unknown pool or from an empty fixed-size
// pool gives nullptr; returning an object that no pool lent, or that is already back, is
// ignored. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "Engine/Component.h"
#include "Engine/Math.h"
#include "Engine/Ref.h"

namespace Engine {

class SceneObject;

// Marks an object that belongs to a pool; put there by the service.
class PooledObject final : public Component {
public:
    std::string poolName;
    bool inPool = false;
};

class ObjectPool : public Component {
public:
    struct Pool {
        std::string name;         // the key callers borrow by ("CellActor")
        std::string templateName; // the template its objects are built from
        int initialSize = 0;      // objects made when the service is created
        bool fixedSize = false;   // when true an empty pool lends nothing instead of growing
    };

    // The pools, authored with the scene before the service's creation hook runs.
    std::vector<Pool> pools;

    static inline Ref<ObjectPool> instance;

    // Registers the service and fills every pool to its initial size (inactive objects).
    void OnCreate() override;

    // An active object of that pool, placed at the position and rotation; nullptr when there
    // is no such pool or a fixed-size pool is empty.
    SceneObject* Borrow(const std::string& poolName, const Vector3& position, const Quaternion& rotation);
    // Deactivates the object and keeps it for the next borrower.
    void Return(SceneObject* object);
    // Stops every routine that runs on the host object's components.
    void StopHostRoutines();

    // How many objects of the pool wait in it, and how many it has made in all.
    int AvailableCount(const std::string& poolName) const;
    int CreatedCount(const std::string& poolName) const;

private:
    struct Store {
        std::vector<Ref<SceneObject>> idle;
        int created = 0;
    };
    Pool* FindPool(const std::string& name);
    Store& StoreOf(const std::string& name);
    // The store of a pool that FindPool has just given.
    Store& StoreOf(const Pool& pool);
    SceneObject* Make(const Pool& pool, const Vector3& position, const Quaternion& rotation, bool active);

    std::vector<std::pair<std::string, Store>> _stores;
    size_t _lastPool = 0, _lastStore = 0; // places of the last pool and store found
    size_t _lastPoolStore = ~size_t{0};   // place of the store of pools[_lastPool], once found
    const Pool* _poolsSeen = nullptr;     // the list of pools when it was found
    size_t _poolsSeenSize = 0;
};

} // namespace Engine

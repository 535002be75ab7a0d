// Planar physics: bodies and box colliders in the x-y plane (z is ignored).
//
// A BoxCollider (centre, size, trigger flag) takes its object's world scale and its rotation
// about z. A Rigidbody is dynamic (moved by its velocity, stopped by solid colliders, never
// pushed off its plane) or kinematic (moved only by code); an object without one is static.
//
// Each physics step (in the fixed step, after OnFixedUpdate):
//   1. every dynamic body moves by velocity x dt, swept against the solid colliders of other
//      objects, and stops touching the first one it meets, without penetration;
//   2. every pair of colliders with at least one body is tested; a solid pair that touches, or
//      a pair with a trigger that overlaps, and that did not in the previous step, is reported
//      once to both objects (OnContact / OnTriggerEnter; OnTriggerExit when the overlap ends).
// Reports are gathered first and delivered after the step, never from inside it. Disabling a
// collider forgets its pairs, so enabling it again reports the contacts present at that moment
// anew. Queries skip triggers unless asked and see current transforms and sizes. A uniform
// grid keeps queries and pair tests near constant time per collider.
//
// The grid holds the colliders without a body. It is kept, not rebuilt: a collider is put in
// when it is enabled and moved in it only when its transform (or a parent's) changes. One
// whose footprint would cover more cells than the grid allows (a wall scaled far beyond any
// board) is not gridded but kept in a short list that every query looks at, so memory and time
// stay bounded whatever a level file says; so is the flat table of the cells around the board,
// beyond which cells are looked up by hashing. The attached body is looked up when a collider
// is enabled and again only when objects gain or lose components or parents.
//
// Between steps a body's collider keeps its footprint (worked out again when it moves), what it
// met without a body (while it stands still), and the colliders without a body of the grid
// cells it covers and sweeps (while it stays over the same cells); all of it is given up when
// colliders without a body change, a trigger flag changes or objects change their make-up.
// Bodies far apart by their bounds are parted without the full test, and a step in which
// nothing changed since the last one (the piece at rest) repeats the last one's meetings.
// None of this changes what a step finds. A step allocates nothing once its lists have grown.
#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "Engine/ColliderList.h"
#include "Engine/Component.h"
#include "Engine/Math.h"

namespace Engine {

class Rigidbody;

// The physics' own figures for a collider, kept by it between steps (see Physics.cpp).
namespace Planar {
// A collider's shadow on the board plane: an oriented rectangle.
struct Footprint {
    Vector2 center{0.0f};
    Vector2 axisX{1.0f, 0.0f}; // unit axes of the rectangle
    Vector2 axisY{0.0f, 1.0f};
    Vector2 half{0.5f};
};
// Its bounds: the centre, how far it reaches along x and along y, the size of those figures
// (for the room rounding needs), and whether it is straight (see Physics.cpp).
struct Reach {
    float x = 0.0f, y = 0.0f, alongX = 0.0f, alongY = 0.0f, size = 0.0f;
    bool straight = false;
};
} // namespace Planar

// A collider's centre or size. It reads as a Vector3 and changes only as a whole, by
// assignment, which the physics counts: a step looks for resized static colliders only after
// some collider was given a new centre or size, instead of reading every collider each step.
class ShapeVector {
public:
    ShapeVector(const Vector3& value) : _value(value) {}
    ShapeVector(const ShapeVector&) = default;
    ShapeVector& operator=(const ShapeVector& other) { return *this = other._value; }
    ShapeVector& operator=(const Vector3& value) {
        if (value == _value) return *this; // the same again changes nothing to look for
        _value = value;
        ++edits;
        lastEdited = this;
        return *this;
    }
    const Vector3& Value() const { return _value; }
    operator const Vector3&() const { return _value; }
    float x() const { return _value.x; }
    float y() const { return _value.y; }
    float z() const { return _value.z; }

    // Grows with every assignment that changes any collider's centre or size; the last one
    // changed (when it is the only change since a look, and a body's, no static collider
    // needs looking at).
    static inline unsigned long long edits = 0;
    static inline const ShapeVector* lastEdited = nullptr;

private:
    Vector3 _value;
};

// A collider's trigger flag. It reads as a bool; assignments that change it are counted, as
// ShapeVector's are, so that contacts found in an earlier step can be trusted while no
// collider's flag has changed.
class TriggerFlag {
public:
    TriggerFlag(bool value) : _value(value) {}
    TriggerFlag(const TriggerFlag&) = default;
    TriggerFlag& operator=(const TriggerFlag& other) { return *this = other._value; }
    TriggerFlag& operator=(bool value) {
        if (value == _value) return *this;
        _value = value;
        ++edits;
        return *this;
    }
    operator bool() const { return _value; }

    // Grows with every assignment that changes any collider's trigger flag.
    static inline unsigned long long edits = 0;

private:
    bool _value;
};

class BoxCollider final : public Component {
public:
    ShapeVector center{Vector3(0.0f)};
    ShapeVector size{Vector3(1.0f)};
    TriggerFlag isTrigger = false;

    // The attached body (on this object or a parent), if any.
    Rigidbody* AttachedBody() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsInternal;
    Rigidbody* _body = nullptr; // cached AttachedBody while enabled
    bool _registered = false;   // among the enabled colliders
    bool _gridded = false;      // in the grid's cells [_x0, _x1] x [_y0, _y1]
    bool _wide = false;         // in the list of colliders too large for the grid
    bool _stale = false;        // moved since it was put in the grid
    int _x0 = 0, _y0 = 0, _x1 = -1, _y1 = -1;
    unsigned long long _serial = 0;             // enabling order
    unsigned long long _visit = 0;              // last query that visited it
    size_t _slot = 0;                           // place in the list of static colliders
    Vector3 _gridCenter{0.0f}, _gridSize{0.0f}; // centre and size when gridded
    Planar::Footprint _footprint;               // its footprint when gridded
    Planar::Reach _reach;                       // and that footprint's bounds
    // The grid's lists of its cells, when it covers at most four (taking it out then needs no
    // lookups; the grid's lists stay where they are while any collider is gridded).
    std::vector<BoxCollider*>* _cellLists[4] = {};
    // A body's collider: its footprint as last worked out (and the reach of its bounds), good
    // until its transform (or a parent's) moves or some centre or size changes; the colliders
    // without a body it met in the last contact gathering, with what that gathering depended
    // on; and the colliders without a body that the grid holds where it touches and where it
    // sweeps, kept while it stays over the same grid cells (see Physics.cpp).
    bool _moved = true;
    unsigned long long _footprintEdits = ~0ull;
    Planar::Footprint _bodyFootprint;
    Planar::Reach _bodyReach;
    unsigned long long _footprintSerial = 0; // grows each time it is worked out
    // What that footprint was worked out from besides the position, and the centre's offset
    // from the position: a body that only moved takes the same footprint, moved. The same is
    // kept for the footprint it was last gridded with (a cell put elsewhere on the board).
    struct ShapeKey {
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{0.0f}, center{0.0f}, size{0.0f};
    };
    struct Shape {
        bool known = false;
        ShapeKey key;
        Vector3 offset{0.0f};
    };
    Shape _bodyShape, _gridShape;
    bool _nearKnown = false;
    unsigned long long _nearWorld[5] = {};
    Planar::Footprint _nearFootprint;
    unsigned long long _nearSerial = ~0ull;           // _footprintSerial then
    std::vector<std::pair<BoxCollider*, bool>> _near; // met, and whether the pair is a trigger pair
    struct Neighbour {
        BoxCollider* collider = nullptr;
        Planar::Footprint footprint;
        Planar::Reach reach;
        bool trigger = false; // a trigger pair with the body's collider
    };
    struct Neighbourhood {
        bool known = false;
        int cells[4] = {};
        unsigned long long world[4] = {};
        std::vector<Neighbour> list;
    };
    Neighbourhood _touching, _sweeping;
};

class Rigidbody final : public Component {
public:
    bool isKinematic = false;
    Vector3 velocity{0.0f};
    // A dynamic body is drawn between its poses of the last two fixed steps, so it moves in
    // every drawn frame although it moves only in fixed steps (Rendering/BodyInterpolation.h).
    bool interpolate = false;

    // Moves the body (and its object) to a position; for dynamic bodies this is a teleport.
    void MovePosition(const Vector3& position);
    Vector3 Position() const;
    // Where the body is drawn this frame (see interpolate).
    Vector3 DrawnPosition() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override; // the pose before this step's move, for DrawnPosition

private:
    Vector3 _stepStart{0.0f};
    Vector3 _stepVelocity{0.0f}; // its velocity then, and the step's length: how far it could go
    float _stepTime = 0.0f;
    bool _stepped = false;
};

struct RaycastHit {
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
    float distance = 0.0f;
    BoxCollider* collider = nullptr;
};

// A layer mask: bit n set for layer n.
using LayerMask = unsigned int;
inline constexpr LayerMask AllLayers = ~0u;

enum class TriggerQuery { Ignore, Collide };

class Physics {
public:
    // Nearest hit along the ray within maxDistance (infinite by default), or nothing.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             LayerMask layerMask = AllLayers,
                                             TriggerQuery triggers = TriggerQuery::Ignore);
    // Every hit along the ray, nearest first, passed to the callback; return false to stop.
    static void RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                           const std::function<bool(const RaycastHit&)>& callback, LayerMask layerMask = AllLayers,
                           TriggerQuery triggers = TriggerQuery::Ignore);
    // Colliders whose footprint meets the circle of that radius around the centre (x, y), in a
    // list that holds a few without the heap.
    static ColliderList OverlapSphere(const Vector3& center, float radius, LayerMask layerMask = AllLayers,
                                      TriggerQuery triggers = TriggerQuery::Ignore);
    // The same into a list the caller keeps (cleared first), so a query each step allocates
    // nothing once the list has grown.
    static void OverlapSphere(const Vector3& center, float radius, std::vector<BoxCollider*>& found,
                              LayerMask layerMask = AllLayers, TriggerQuery triggers = TriggerQuery::Ignore);

    // One physics step of dt seconds (the frame loop calls it with Time::fixedDeltaTime).
    static void Step(float dt);
    // Installs Step into the frame loop's physics stage.
    static void Install();
    // Forgets every pair seen (tests).
    static void Reset();
};

} // namespace Engine

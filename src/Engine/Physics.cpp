// Planar physics. Sections:
//   [Footprints]  oriented rectangles in the x-y plane and their tests
//   [Registry]    enabled colliders, the uniform grid of colliders without a body
//   [Queries]     Raycast, RaycastAll, OverlapSphere
//   [Step]        moving dynamic bodies, then gathering and delivering contacts
#include "Engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "Engine/Application.h"
#include "Engine/SceneObject.h"
#include "Engine/Time.h"

namespace Engine {
namespace {

// [Footprints] -------------------------------------------------------------------------------

constexpr float TouchSkin = 1e-3f;  // solids closer than this count as touching
constexpr float BlockDepth = 5e-4f; // a sweep stops before overlapping a solid by more than this,
                                    // so sliding along a wall it rests on is never blocked
constexpr float RestSlack = 1e-4f;  // a blocked body moving less than this does not move
// The grid: cells of one world unit with their edges half-way between whole coordinates, so
// that a board's cells and walls (unit boxes centred on whole coordinates) each fall in one
// grid cell, and a piece or an enemy standing on a board cell looks into that cell alone.
constexpr float GridCell = 1.0f;   // side of a grid cell in world units
constexpr float GridOffset = 0.5f; // in cells: the grid's edges lie at (n - 0.5) x GridCell

using Planar::Footprint;
using Planar::Reach;

Vector2 ReachOut(const Footprint& box) { return glm::abs(box.axisX) * box.half.x + glm::abs(box.axisY) * box.half.y; }
Vector2 MinOf(const Footprint& box) { return box.center - ReachOut(box); }
Vector2 MaxOf(const Footprint& box) { return box.center + ReachOut(box); }
// The same from a footprint's bounds (alongX and alongY are ReachOut's sums, made the same way).
Vector2 MinOf(const Vector2& center, const Reach& reach) { return center - Vector2(reach.alongX, reach.alongY); }
Vector2 MaxOf(const Vector2& center, const Reach& reach) { return center + Vector2(reach.alongX, reach.alongY); }
Vector2 ToLocal(const Footprint& box, const Vector2& point) {
    const Vector2 d = point - box.center;
    return {glm::dot(d, box.axisX), glm::dot(d, box.axisY)};
}

// The box's shadow on the board plane, as a rectangle. Turned about z only, that is the box's
// own x-y rectangle. Turned about x or y, another of its three edges lies in the plane (a wall
// stood up on end blocks along its depth, as it is drawn): the rectangle then follows the
// longest edge's shadow and takes in all three, which is exact for quarter turns.
Footprint FootprintOf(const BoxCollider& collider) {
    const Transform& transform = collider.Transform();
    const Vector3 center = transform.TransformPoint(collider.center);
    const Vector3 scale = glm::abs(transform.LossyScale() * collider.size.Value());
    const Quaternion rotation = transform.Rotation();
    Vector2 edges[3];
    for (int axis = 0; axis < 3; ++axis) {
        Vector3 local(0.0f);
        local[axis] = scale[axis] * 0.5f;
        const Vector3 world = rotation * local;
        edges[axis] = {world.x, world.y};
    }
    int longest = 0;
    for (int axis = 1; axis < 3; ++axis)
        if (glm::length(edges[axis]) > glm::length(edges[longest]) + 1e-6f) longest = axis;
    Footprint footprint;
    footprint.center = {center.x, center.y};
    if (glm::length(edges[longest]) > 1e-9f) footprint.axisX = glm::normalize(edges[longest]);
    footprint.axisY = {-footprint.axisX.y, footprint.axisX.x};
    footprint.half = Vector2(0.0f);
    for (const Vector2& edge : edges)
        footprint.half +=
            Vector2(std::fabs(glm::dot(edge, footprint.axisX)), std::fabs(glm::dot(edge, footprint.axisY)));
    return footprint;
}

float ProjectedRadius(const Footprint& box, const Vector2& axis) {
    return box.half.x * std::fabs(glm::dot(box.axisX, axis)) + box.half.y * std::fabs(glm::dot(box.axisY, axis));
}

// Whether two boxes lie clearly apart by their bounding boxes: farther than a margin of that
// size can bridge, with room to spare for the rounding of the tests below. Then the separating
// axis test finds them apart too (its margin reaches at most margin x sqrt 2 beyond a box's
// corner), and the depth between them is negative, so neither needs to run: most pairs a
// query or a sweep looks at are such neighbours.
bool ClearlyApart(const Footprint& a, const Footprint& b, float margin) {
    // std::fabs on each coordinate: glm::abs compiles to a compare and a branch per value.
    const float reachX = std::fabs(a.axisX.x) * a.half.x + std::fabs(a.axisY.x) * a.half.y +
                         std::fabs(b.axisX.x) * b.half.x + std::fabs(b.axisY.x) * b.half.y;
    const float reachY = std::fabs(a.axisX.y) * a.half.x + std::fabs(a.axisY.y) * a.half.y +
                         std::fabs(b.axisX.y) * b.half.x + std::fabs(b.axisY.y) * b.half.y;
    const float size =
        std::fabs(a.center.x) + std::fabs(a.center.y) + std::fabs(b.center.x) + std::fabs(b.center.y) + reachX + reachY;
    const float slack = 1.5f * std::fabs(margin) + 1e-3f + 1e-5f * size;
    // false for anything not finite
    return std::fabs(b.center.x - a.center.x) - reachX > slack || std::fabs(b.center.y - a.center.y) - reachY > slack;
}

// Separating axis test; `margin` grows both boxes (a positive margin finds touching boxes).
bool Overlaps(const Footprint& a, const Footprint& b, float margin) {
    if (ClearlyApart(a, b, margin)) return false;
    const Vector2 d = b.center - a.center;
    for (const Vector2& axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
        const float distance = std::fabs(glm::dot(d, axis));
        if (distance >= ProjectedRadius(a, axis) + ProjectedRadius(b, axis) + margin) return false;
    }
    return true;
}

// How deep two boxes overlap along their least-overlapping axis (negative: the gap between them).
float OverlapDepth(const Footprint& a, const Footprint& b) {
    const Vector2 d = b.center - a.center;
    float depth = std::numeric_limits<float>::max();
    for (const Vector2& axis : {a.axisX, a.axisY, b.axisX, b.axisY})
        depth = std::min(depth, ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(glm::dot(d, axis)));
    return depth;
}

// A footprint's bounds: its centre, how far it reaches from it along x and along y (the same
// sums ClearlyApart makes), and the size of those figures, for the room rounding needs.
// `straight`: its axes are exactly the world's (one along x, one along y, each a unit with a
// zero), and its figures are far from overflowing. The separating axis test on two such
// boxes takes the same two sums on every axis it tries, which are alongX and alongY, so it
// comes down to two comparisons with the same roundings (see Straight* below).

constexpr float StraightLimit = 1e18f; // figures below this never overflow in the tests below

Reach ReachOf(const Footprint& box) {
    const float xx = std::fabs(box.axisX.x), xy = std::fabs(box.axisX.y);
    const float yx = std::fabs(box.axisY.x), yy = std::fabs(box.axisY.y);
    Reach reach;
    reach.x = box.center.x;
    reach.y = box.center.y;
    reach.alongX = xx * box.half.x + yx * box.half.y;
    reach.alongY = xy * box.half.x + yy * box.half.y;
    reach.size = std::fabs(reach.x) + std::fabs(reach.y) + reach.alongX + reach.alongY;
    // One axis along x and the other along y, each a unit with a zero (either sign).
    const bool axes = (xx == 1.0f && xy == 0.0f && yx == 0.0f && yy == 1.0f) ||
                      (xx == 0.0f && xy == 1.0f && yx == 1.0f && yy == 0.0f);
    reach.straight = axes && std::fabs(box.center.x) < StraightLimit && std::fabs(box.center.y) < StraightLimit &&
                     box.half.x < StraightLimit && box.half.y < StraightLimit;
    return reach;
}

// Overlaps for two straight boxes: each axis's test is |d.x| or |d.y| against the same sum of
// the reaches plus the margin. Where ClearlyApart would have parted them first, its room
// (more than the margin and the roundings) makes these comparisons part them too.
bool StraightOverlaps(const Reach& a, const Reach& b, float margin) {
    return std::fabs(b.x - a.x) < (a.alongX + b.alongX) + margin &&
           std::fabs(b.y - a.y) < (a.alongY + b.alongY) + margin;
}
// OverlapDepth for two straight boxes: the least of the same two differences.
float StraightDepth(const Reach& a, const Reach& b) {
    return std::min((a.alongX + b.alongX) - std::fabs(b.x - a.x), (a.alongY + b.alongY) - std::fabs(b.y - a.y));
}

// ClearlyApart on bounds worked out beforehand, with twice its room: wherever this holds,
// ClearlyApart holds too (the sums differ from its own by a rounding at most), so a pair it
// parts is one that Overlaps and OverlapDepth find apart. False for anything not finite.
bool ReachApart(const Reach& a, const Reach& b, float margin) {
    const float slack = 3.0f * std::fabs(margin) + 2e-3f + 2e-5f * (a.size + b.size);
    return std::fabs(b.x - a.x) - (a.alongX + b.alongX) > slack || std::fabs(b.y - a.y) - (a.alongY + b.alongY) > slack;
}

// Whether a circle lies clearly beyond a footprint's bounds, so that CircleMeets, which
// works in the footprint's own axes, cannot find it touching.
bool CircleApart(const Reach& box, const Vector2& center, float radius) {
    const float r = std::fabs(radius);
    const float slack = 2e-3f + 2e-5f * (box.size + std::fabs(center.x) + std::fabs(center.y) + r);
    return std::fabs(center.x - box.x) - box.alongX - r > slack || std::fabs(center.y - box.y) - box.alongY - r > slack;
}

// Overlaps, by the bounds where they settle it.
bool BoxesOverlap(const Footprint& a, const Reach& ra, const Footprint& b, const Reach& rb, float margin) {
    if (ra.straight && rb.straight) return StraightOverlaps(ra, rb, margin);
    return !ReachApart(ra, rb, margin) && Overlaps(a, b, margin);
}
// OverlapDepth, the same way.
float BoxesDepth(const Footprint& a, const Reach& ra, const Footprint& b, const Reach& rb) {
    return ra.straight && rb.straight ? StraightDepth(ra, rb) : OverlapDepth(a, b);
}

bool CircleMeets(const Footprint& box, const Vector2& center, float radius) {
    const Vector2 local = ToLocal(box, center);
    const Vector2 nearest = glm::clamp(local, -box.half, box.half);
    const Vector2 d = local - nearest;
    return glm::dot(d, d) <= radius * radius;
}

// Ray against a rectangle: the entry distance and normal, when the ray starts outside and
// enters within maxDistance.
std::optional<std::pair<float, Vector2>> RayEnters(const Footprint& box, const Vector2& origin,
                                                   const Vector2& direction, float maxDistance) {
    const Vector2 o = ToLocal(box, origin);
    const Vector2 d{glm::dot(direction, box.axisX), glm::dot(direction, box.axisY)};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    Vector2 normal{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-9f) {
            if (o[axis] < -box.half[axis] || o[axis] > box.half[axis]) return std::nullopt;
            continue;
        }
        float t1 = (-box.half[axis] - o[axis]) / d[axis];
        float t2 = (box.half[axis] - o[axis]) / d[axis];
        float sign = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1.0f;
        }
        if (t1 > enter) {
            enter = t1;
            normal = Vector2(0.0f);
            normal[axis] = sign;
        }
        exit = std::min(exit, t2);
    }
    if (enter > exit || exit < 0.0f) return std::nullopt;
    if (enter < 0.0f) return std::make_pair(0.0f, -direction); // starts inside
    if (enter > maxDistance) return std::nullopt;
    const Vector2 worldNormal = box.axisX * normal.x + box.axisY * normal.y;
    return std::make_pair(enter, worldNormal);
}

// [Registry] ---------------------------------------------------------------------------------

// A static collider covering more grid cells than this is kept in the wide list instead.
constexpr long long MaxGridCellsPerCollider = 4096;

struct PairKey {
    Ref<BoxCollider> a, b;
    bool trigger = false;
};

// A pair in contact, keyed by the colliders' addresses (lower first). `lowerFirst` and
// `trigger` are how the step's first report of it saw it (its key's a is `first` when
// lowerFirst). The key's handles are made only for a pair new to the step or seen another
// way: a standing contact keeps its own.
struct Pair {
    const BoxCollider* first = nullptr;
    const BoxCollider* second = nullptr;
    bool lowerFirst = true;
    bool trigger = false;
    PairKey key;
};

// For Pairs and Meetings alike (both name their colliders first and second).
template <class A, class B>
bool PairBefore(const A& a, const B& b) {
    return std::less<const BoxCollider*>()(a.first, b.first) ||
           (a.first == b.first && std::less<const BoxCollider*>()(a.second, b.second));
}
template <class A, class B>
bool SamePair(const A& a, const B& b) {
    return a.first == b.first && a.second == b.second;
}

// A pair as one step's gathering reported it; `order` is when, so that sorting keeps the first
// report of a pair (a Pair without its handles, small enough to sort and to compare with the
// last step's reports).
struct Meeting {
    const BoxCollider* first = nullptr;
    const BoxCollider* second = nullptr;
    unsigned order = 0;
    bool lowerFirst = true;
    bool trigger = false;

    friend bool operator==(const Meeting&, const Meeting&) = default;
};

bool MeetingOrFoundBefore(const Meeting& a, const Meeting& b) {
    if (a.first != b.first) return std::less<const BoxCollider*>()(a.first, b.first);
    if (a.second != b.second) return std::less<const BoxCollider*>()(a.second, b.second);
    return a.order < b.order;
}
bool SameMeeting(const Meeting& a, const Meeting& b) { return a.first == b.first && a.second == b.second; }

struct ContactEvent {
    Ref<BoxCollider> a, b;
    bool trigger = false;
    bool exit = false;
};

// A usable body's collider as one contact gathering sees it (its footprint and bounds are
// the collider's own, which nothing works out again during a gathering).
struct BodyEntry {
    BoxCollider* collider = nullptr;
    const Footprint* footprint = nullptr;
    const Reach* reach = nullptr;
    const SceneObject* object = nullptr;
    const Rigidbody* body = nullptr;
    bool trigger = false;
};

// A solid a moving collider may meet in a sweep.
struct Obstacle {
    Footprint mine; // the moving collider at the start
    Footprint other;
    float startDepth = 0.0f; // above 0 when resting against it by rounding
    Reach mineReach, otherReach;
};

struct PhysicsState {
    // Enabled colliders without a body and with one, each in enabling order.
    std::vector<BoxCollider*> statics; // with holes (nullptr), see AddStatic
    size_t staticHoles = 0;
    std::vector<BoxCollider*> bodyColliders;
    unsigned long long nextSerial = 1;

    // Grid cells of the static colliders, each cell in enabling order; cells stay once made.
    std::unordered_map<long long, std::vector<BoxCollider*>> grid;
    // The cells within a window over the gridded bounds as a flat table of their lists
    // (nullptr: no cell there), so that a query finds a cell without hashing. The window grows
    // with the bounds only while its table stays within a few times the cells themselves;
    // cells beyond it (colliders strewn far apart by some level file) are looked up in the map.
    std::vector<std::vector<BoxCollider*>*> window;
    int windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    bool windowHoldsAll = true;      // every cell of the map lies in the window
    std::vector<BoxCollider*> wide;  // static colliders too large for the grid
    std::vector<BoxCollider*> stale; // static colliders moved since they were gridded
    std::vector<BoxCollider*> staleScratch;
    Vector2 gridMin{0.0f}, gridMax{0.0f}; // bounds of everything ever gridded
    bool anyGridded = false;
    unsigned long long visitStamp = 0;
    unsigned long long structureStamp = ~0ull; // SceneObject::structureChanges last seen
    unsigned long long shapeEditsSeen = ~0ull; // ShapeVector::edits at the last look for resized colliders
    // Grows whenever the colliders without a body change: filed, taken out, gridded again.
    unsigned long long staticsVersion = 0;
    // Grow whenever a body's collider is filed or taken out, and whenever one's transform (or
    // a parent's) moves.
    unsigned long long bodyListVersion = 0, bodyMoves = 0;
    // What the last contact gathering depended on (see GatherContacts).
    unsigned long long gathered[7] = {};
    bool gatheredKnown = false;

    // Pairs in contact after the previous step, sorted by key; `now` is the step's scratch.
    std::vector<Pair> pairs, now;
    // This step's reports and the last step's; pairEdits grows whenever pairs are dropped
    // other than by a gathering (a collider disabled, a reset). Reports the same as the last
    // step's, in the same order, with no pair dropped since, make the same pairs again and no
    // event: a board where nothing meets anything new costs no sorting or merging.
    std::vector<Meeting> meetings, lastMeetings;
    unsigned long long pairEdits = 0, pairEditsSeen = ~0ull;
    std::vector<BodyEntry> bodyEntries;      // the usable ones of bodyColliders, in a gathering
    std::vector<ContactEvent> events, exits; // exits: the step's ended overlaps, told last
    std::vector<Rigidbody*> bodies;
    std::vector<std::pair<Rigidbody*, BoxCollider*>> solids; // the dynamic bodies' solid colliders
    std::vector<BoxCollider*> own;
    std::vector<Obstacle> obstacles;
    std::vector<Ref<Component>> receivers;
    // Raycast hits per nesting depth (a hit callback may cast again).
    std::vector<std::vector<RaycastHit>> hits;
    int rayDepth = 0;
};

// The state is made on first use. The lookups, many a step, only read a plain pointer set
// then: the guarded making of the state itself stays out of line, and they inline.
PhysicsState& MakeState() {
    static PhysicsState state;
    return state;
}
PhysicsState* madeState = nullptr;
PhysicsState& State() {
    if (!madeState) [[unlikely]]
        madeState = &MakeState();
    return *madeState;
}

long long CellKey(int x, int y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned int>(y); }
// Clamped so that no footprint, however far or large, overflows a cell index. The floor is
// taken by hand: the library's is a call where a truncation and a compare do.
int CellOf(float coordinate) {
    const float cell = coordinate / GridCell + GridOffset;
    if (cell >= 1.0e9f) return 1000000000;
    if (cell <= -1.0e9f) return -1000000000;
    if (cell != cell) return std::numeric_limits<int>::min(); // what a conversion of NaN gives
    const int truncated = static_cast<int>(cell);
    return static_cast<float>(truncated) > cell ? truncated - 1 : truncated;
}

// The list of the grid cell (x, y), or nullptr when there is none.
std::vector<BoxCollider*>* CellAt(PhysicsState& state, int x, int y) {
    const long long dx = static_cast<long long>(x) - state.windowX, dy = static_cast<long long>(y) - state.windowY;
    if (dx >= 0 && dy >= 0 && dx < state.windowWidth && dy < state.windowHeight)
        return state.window[static_cast<size_t>(dx * state.windowHeight + dy)];
    if (state.windowHoldsAll) return nullptr;
    const auto found = state.grid.find(CellKey(x, y));
    return found == state.grid.end() ? nullptr : &found->second;
}

// Makes the window cover [x0, x1] x [y0, y1] (and what it covered) when its table stays
// within bounds, and fills it from the map; false when it stays as it was.
bool GrowWindow(PhysicsState& state, int x0, int y0, int x1, int y1) {
    if (state.windowWidth > 0) {
        x0 = std::min(x0, state.windowX), y0 = std::min(y0, state.windowY);
        x1 = std::max(x1, state.windowX + state.windowWidth - 1);
        y1 = std::max(y1, state.windowY + state.windowHeight - 1);
    }
    const long long width = static_cast<long long>(x1) - x0 + 1, height = static_cast<long long>(y1) - y0 + 1;
    if (width * height > 4096 + 8 * static_cast<long long>(state.grid.size())) return false;
    state.window.assign(static_cast<size_t>(width * height), nullptr);
    state.windowX = x0, state.windowY = y0;
    state.windowWidth = static_cast<int>(width), state.windowHeight = static_cast<int>(height);
    state.windowHoldsAll = true;
    for (auto& [key, list] : state.grid) {
        const long long dx = (key >> 32) - x0;
        const long long dy = static_cast<long long>(static_cast<int>(static_cast<unsigned int>(key))) - y0;
        if (dx >= 0 && dy >= 0 && dx < width && dy < height)
            state.window[static_cast<size_t>(dx * height + dy)] = &list;
        else
            state.windowHoldsAll = false;
    }
    return true;
}

// The list of the grid cell (x, y), made when there is none.
std::vector<BoxCollider*>& MakeCell(PhysicsState& state, int x, int y) {
    if (std::vector<BoxCollider*>* list = CellAt(state, x, y)) return *list;
    auto [at, made] = state.grid.try_emplace(CellKey(x, y));
    if (!made) return at->second;
    // A board is gridded cell by cell: the window grows by some cells at once.
    constexpr int Spare = 8;
    const bool inside = state.windowWidth > 0 && x >= state.windowX && y >= state.windowY &&
                        x - state.windowX < state.windowWidth && y - state.windowY < state.windowHeight;
    if (inside) {
        state.window[static_cast<size_t>(static_cast<long long>(x - state.windowX) * state.windowHeight +
                                         (y - state.windowY))] = &at->second;
        return at->second;
    }
    const auto spare = [](int value, int by) {
        return static_cast<int>(std::clamp(static_cast<long long>(value) + by, -2000000000ll, 2000000000ll));
    };
    if (!GrowWindow(state, spare(x, -Spare), spare(y, -Spare), spare(x, Spare), spare(y, Spare)) &&
        !GrowWindow(state, x, y, x, y))
        state.windowHoldsAll = false;
    return at->second;
}

bool Usable(const BoxCollider* collider) { return collider && collider->IsActiveAndEnabled(); }

bool Accepts(const BoxCollider* collider, LayerMask mask, TriggerQuery triggers) {
    if (!Usable(collider)) return false;
    if (collider->isTrigger && triggers == TriggerQuery::Ignore) return false;
    return (mask >> (collider->Object().Layer() & 31)) & 1u;
}

template <bool WithBodies = true, class Visit>
void ForEachNear(const Vector2& min, const Vector2& max, Visit visit);

} // namespace

// The registry's bookkeeping on BoxCollider's private state.
struct PhysicsInternal {
    static bool SerialBefore(const BoxCollider* a, const BoxCollider* b) { return a->_serial < b->_serial; }

    // Lists of colliders are kept in enabling order; a newly enabled one goes last.
    static void InsertInOrder(std::vector<BoxCollider*>& list, BoxCollider* collider) {
        list.insert(std::upper_bound(list.begin(), list.end(), collider, SerialBefore), collider);
    }
    static void EraseFrom(std::vector<BoxCollider*>& list, BoxCollider* collider) {
        auto found = std::lower_bound(list.begin(), list.end(), collider, SerialBefore);
        if (found != list.end() && *found == collider) list.erase(found);
        else
            std::erase(list, collider);
    }

    static bool Gridded(const BoxCollider& collider) { return collider._gridded; }

    // A footprint compared bit for bit.
    static bool SameBits(const Footprint& a, const Footprint& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    // A body's collider's footprint, worked out again only when it moved or some centre or
    // size changed since (the same arithmetic on the same values gives the same footprint).
    static const Footprint& BodyFootprint(BoxCollider& collider) {
        if (collider._moved || collider._footprintEdits != ShapeVector::edits) {
            collider._bodyFootprint = MovedFootprint(collider);
            collider._bodyReach = ReachOf(collider._bodyFootprint);
            ++collider._footprintSerial;
            collider._moved = false;
            collider._footprintEdits = ShapeVector::edits;
        }
        return collider._bodyFootprint;
    }
    // FootprintOf a body's collider. Its centre is the position plus rotation x (scale x centre),
    // as TransformPoint works it out; the rest depends only on the rotation, the scale and the
    // collider's centre and size. While those are the same, bit for bit, the footprint is the
    // last one with the centre worked out afresh from the same offset.
    static Footprint MovedFootprint(BoxCollider& collider) {
        return ShapedFootprint(collider, collider._bodyShape, collider._bodyFootprint);
    }
    // FootprintOf from the shape the last one (`last`) was worked out with, when the collider
    // has the same shape again (see MovedFootprint); the shape kept otherwise, for next time.
    static Footprint ShapedFootprint(const BoxCollider& collider, BoxCollider::Shape& shape, const Footprint& last) {
        static_assert(sizeof(BoxCollider::ShapeKey) == 13 * sizeof(float), "compared bit for bit: no padding");
        static_assert(sizeof(Footprint) == 8 * sizeof(float), "compared bit for bit: no padding");
        const Transform& transform = collider.Transform();
        BoxCollider::ShapeKey key;
        key.rotation = transform.Rotation();
        key.scale = transform.LossyScale();
        key.center = collider.center;
        key.size = collider.size;
        if (shape.known && std::memcmp(&key, &shape.key, sizeof key) == 0) {
            const Vector3 center = transform.Position() + shape.offset;
            Footprint footprint = last;
            footprint.center = {center.x, center.y};
            return footprint;
        }
        shape.key = key;
        shape.offset = key.rotation * (key.scale * key.center);
        shape.known = true;
        return FootprintOf(collider);
    }

    // The bounds of the footprint BodyFootprint gave last.
    static const Reach& BodyReach(const BoxCollider& collider) { return collider._bodyReach; }

    using Neighbour = BoxCollider::Neighbour;
    using Neighbourhood = BoxCollider::Neighbourhood;

    // The colliders without a body that ForEachNear<false> visits for the box [min, max] and
    // that `keep` takes (it may mark a pair as a trigger pair), in the order visited, with
    // their footprints. A body's collider keeps them while its box covers the same grid cells
    // and neither the colliders without a body, nor any trigger flag, nor the objects' make-up
    // changed: the same cells of the same grid then hold the same colliders, where they were.
    template <class Keep>
    static const std::vector<Neighbour>& Around(Neighbourhood& hood, const Vector2& min, const Vector2& max,
                                                Keep keep) {
        Update();
        PhysicsState& state = State();
        const int cells[4] = {CellOf(min.x), CellOf(min.y), CellOf(max.x), CellOf(max.y)};
        const unsigned long long world[4] = {state.staticsVersion, TriggerFlag::edits, SceneObject::structureChanges,
                                             SceneObject::destroyMarks};
        if (hood.known && std::equal(std::begin(cells), std::end(cells), hood.cells) &&
            std::equal(std::begin(world), std::end(world), hood.world))
            return hood.list;
        hood.list.clear();
        ForEachNear<false>(min, max, [&](BoxCollider* other) {
            bool trigger = false;
            if (!keep(other, trigger)) return;
            Neighbour& near = hood.list.emplace_back();
            near.collider = other;
            if (other->_gridded && !other->_stale && other->center.Value() == other->_gridCenter &&
                other->size.Value() == other->_gridSize) { // as FootprintFor takes it, with its bounds
                near.footprint = other->_footprint;
                near.reach = other->_reach;
            } else {
                near.footprint = FootprintFor(*other);
                near.reach = ReachOf(near.footprint);
            }
            near.trigger = trigger;
        });
        std::copy(std::begin(cells), std::end(cells), hood.cells);
        std::copy(std::begin(world), std::end(world), hood.world);
        hood.known = true;
        return hood.list;
    }

    // The colliders without a body that a body's collider met in the last gathering, and
    // whether they still are what it would meet: the same footprint, bit for bit, in a world
    // of colliders without a body that has not changed since.
    static std::vector<std::pair<BoxCollider*, bool>>& Near(BoxCollider& collider) { return collider._near; }
    static BoxCollider::Neighbourhood& Touching(BoxCollider& collider) { return collider._touching; }
    static BoxCollider::Neighbourhood& Sweeping(BoxCollider& collider) { return collider._sweeping; }
    static bool NearKnown(const BoxCollider& collider, const unsigned long long (&world)[5],
                          const Footprint& footprint) {
        if (!collider._nearKnown || !std::equal(std::begin(world), std::end(world), collider._nearWorld)) return false;
        // Not worked out again since (the footprint given is the collider's own), or again the same.
        return collider._nearSerial == collider._footprintSerial || SameBits(footprint, collider._nearFootprint);
    }
    static void KeepNear(BoxCollider& collider, const unsigned long long (&world)[5], const Footprint& footprint) {
        std::copy(std::begin(world), std::end(world), collider._nearWorld);
        collider._nearFootprint = footprint;
        collider._nearSerial = collider._footprintSerial;
        collider._nearKnown = true;
    }

    // The footprint of a collider: a gridded one's is the one it was gridded with (it is
    // gridded again whenever it moves), unless its centre or size was changed in place since;
    // a body's the one last worked out, unless it moved since (every query meets the bodies).
    static Footprint FootprintFor(BoxCollider& collider) {
        if (collider._registered && collider._body) return BodyFootprint(collider);
        if (!collider._gridded || collider._stale || collider.center.Value() != collider._gridCenter ||
            collider.size.Value() != collider._gridSize)
            return FootprintOf(collider);
        return collider._footprint;
    }

    // CircleMeets on a collider's footprint; a body's, which every query visits wherever it
    // is, is first looked at by its bounds.
    static bool CircleMeetsCollider(BoxCollider& collider, const Vector2& center, float radius) {
        if (collider._registered && collider._body) {
            const Footprint& footprint = BodyFootprint(collider);
            return !CircleApart(collider._bodyReach, center, radius) && CircleMeets(footprint, center, radius);
        }
        return CircleMeets(FootprintFor(collider), center, radius);
    }
    // Whether a sphere query takes a collider: a body's is looked at by its bounds first (every
    // query visits every body), the others by the query's filters first.
    static bool SphereTakes(BoxCollider& collider, const Vector2& center, float radius, LayerMask mask,
                            TriggerQuery triggers) {
        if (collider._registered && collider._body)
            return CircleMeetsCollider(collider, center, radius) && Accepts(&collider, mask, triggers);
        return Accepts(&collider, mask, triggers) && CircleMeetsCollider(collider, center, radius);
    }
    // AttachedBody without the call.
    static Rigidbody* BodyOf(const BoxCollider& collider) {
        return collider._registered ? collider._body : collider.AttachedBody();
    }

    static bool Visited(BoxCollider& collider, unsigned long long stamp) {
        if (collider._visit == stamp) return true;
        collider._visit = stamp;
        return false;
    }

    // The static list holds holes (nullptr) where colliders were disabled, so that switching
    // a board's worth of cells off and on costs no shifting; it is closed up when half holes.
    static void AddStatic(BoxCollider& collider) {
        PhysicsState& state = State();
        ++state.staticsVersion;
        if (!state.statics.empty() && state.statics.back() && !SerialBefore(state.statics.back(), &collider)) {
            Compact(true, &collider);
            return;
        }
        collider._slot = state.statics.size();
        state.statics.push_back(&collider);
    }
    static void RemoveStatic(BoxCollider& collider) {
        PhysicsState& state = State();
        ++state.staticsVersion;
        if (collider._slot < state.statics.size() && state.statics[collider._slot] == &collider) {
            state.statics[collider._slot] = nullptr;
            if (++state.staticHoles * 2 > state.statics.size()) Compact(false, nullptr);
        }
    }
    // Closes the holes, and puts `adding` in its place by enabling order.
    static void Compact(bool sort, BoxCollider* adding) {
        PhysicsState& state = State();
        std::erase(state.statics, nullptr);
        if (adding) state.statics.push_back(adding);
        if (sort) std::sort(state.statics.begin(), state.statics.end(), SerialBefore);
        for (size_t i = 0; i < state.statics.size(); ++i) state.statics[i]->_slot = i;
        state.staticHoles = 0;
    }

    static void Ungrid(BoxCollider& collider) {
        PhysicsState& state = State();
        ++state.staticsVersion;
        if (collider._gridded) {
            const long long cells = (static_cast<long long>(collider._x1) - collider._x0 + 1) *
                                    (static_cast<long long>(collider._y1) - collider._y0 + 1);
            if (cells <= static_cast<long long>(std::size(collider._cellLists))) {
                for (long long i = 0; i < cells; ++i) EraseFrom(*collider._cellLists[i], &collider);
            } else {
                for (int x = collider._x0; x <= collider._x1; ++x)
                    for (int y = collider._y0; y <= collider._y1; ++y)
                        if (std::vector<BoxCollider*>* cell = CellAt(state, x, y)) EraseFrom(*cell, &collider);
            }
            collider._gridded = false;
        }
        if (collider._wide) {
            EraseFrom(state.wide, &collider);
            collider._wide = false;
        }
    }

    static void Grid(BoxCollider& collider) {
        PhysicsState& state = State();
        ++state.staticsVersion;
        // A cell put elsewhere on the board keeps its turn, scale and size: its footprint is the
        // one it was last gridded with, moved (kept only with the footprint that goes with it).
        const Footprint footprint = ShapedFootprint(collider, collider._gridShape, collider._footprint);
        const Vector2 min = MinOf(footprint), max = MaxOf(footprint);
        const int x0 = CellOf(min.x), x1 = CellOf(max.x), y0 = CellOf(min.y), y1 = CellOf(max.y);
        const long long cells = (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1);
        if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y) ||
            cells > MaxGridCellsPerCollider) {
            InsertInOrder(state.wide, &collider);
            collider._wide = true;
            collider._gridShape.known = false; // its footprint is not kept
            collider._gridCenter = collider.center;
            collider._gridSize = collider.size;
            return;
        }
        size_t listed = 0;
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                std::vector<BoxCollider*>& list = MakeCell(state, x, y);
                InsertInOrder(list, &collider);
                if (listed < std::size(collider._cellLists)) collider._cellLists[listed++] = &list;
            }
        }
        collider._x0 = x0, collider._x1 = x1, collider._y0 = y0, collider._y1 = y1;
        collider._gridCenter = collider.center;
        collider._gridSize = collider.size;
        collider._gridded = true;
        collider._footprint = footprint;
        collider._reach = ReachOf(footprint);
        state.gridMin = state.anyGridded ? glm::min(state.gridMin, min) : min;
        state.gridMax = state.anyGridded ? glm::max(state.gridMax, max) : max;
        state.anyGridded = true;
    }

    static void MarkStale(BoxCollider& collider) {
        if (collider._registered && collider._body) { // its footprint is to be worked out again
            collider._moved = true;
            ++State().bodyMoves;
        }
        if (collider._stale || !collider._registered || collider._body) return;
        collider._stale = true;
        State().stale.push_back(&collider);
    }

    // Files an enabled collider as static (gridded later) or as a body's.
    static void File(BoxCollider& collider) {
        PhysicsState& state = State();
        collider._body = collider.Object().GetComponentInParent<Rigidbody>();
        collider.Transform().ListenMoves(true);
        if (collider._body) {
            InsertInOrder(state.bodyColliders, &collider);
            ++state.bodyListVersion;
            collider._moved = true;
        } else {
            AddStatic(collider);
            MarkStale(collider);
        }
    }

    static void Unfile(BoxCollider& collider) {
        PhysicsState& state = State();
        if (collider._body) {
            EraseFrom(state.bodyColliders, &collider);
            ++state.bodyListVersion;
        } else {
            RemoveStatic(collider);
            Ungrid(collider);
            if (collider._stale) {
                std::erase(state.stale, &collider);
                collider._stale = false;
            }
        }
        collider.Transform().ListenMoves(false);
        collider._body = nullptr;
    }

    static void OnMoved(Transform& moved) {
        for (const auto& component : moved.Object().Components())
            if (auto* collider = ComponentAs<BoxCollider>(component.get())) MarkStale(*collider);
    }

    // Brings the index up to date: bodies looked up again after objects gained or lost
    // components or parents, moved static colliders gridded again.
    static void Update() {
        PhysicsState& state = State();
        if (state.shapeEditsSeen == ShapeVector::edits && state.structureStamp == SceneObject::structureChanges &&
            state.stale.empty())
            return;
        UpdateNow(state);
    }
    static void UpdateNow(PhysicsState& state) {
        CheckSizes();
        if (state.structureStamp != SceneObject::structureChanges) {
            state.structureStamp = SceneObject::structureChanges;
            state.staleScratch.clear();
            for (BoxCollider* collider : state.statics)
                if (collider) state.staleScratch.push_back(collider);
            state.staleScratch.insert(state.staleScratch.end(), state.bodyColliders.begin(), state.bodyColliders.end());
            for (BoxCollider* collider : state.staleScratch)
                if (collider->Object().GetComponentInParent<Rigidbody>() != collider->_body) {
                    Unfile(*collider);
                    File(*collider);
                }
        }
        if (state.stale.empty()) return;
        state.staleScratch.swap(state.stale);
        state.stale.clear();
        for (BoxCollider* collider : state.staleScratch) {
            collider->_stale = false;
            Ungrid(*collider);
            Grid(*collider);
        }
        state.staleScratch.clear();
    }

    // A static collider given a new centre or size is gridded again (looked for only after
    // some collider's centre or size was assigned).
    static void CheckSizes() {
        PhysicsState& state = State();
        if (state.shapeEditsSeen == ShapeVector::edits) return;
        const bool one = ShapeVector::edits - state.shapeEditsSeen == 1;
        state.shapeEditsSeen = ShapeVector::edits;
        // The piece reshapes its collider as it turns: a body's change alone moves nothing gridded.
        if (one)
            for (const BoxCollider* collider : state.bodyColliders)
                if (ShapeVector::lastEdited == &collider->center || ShapeVector::lastEdited == &collider->size) return;
        for (BoxCollider* collider : state.statics) {
            if (!collider || collider->_stale) continue;
            if (collider->center.Value() != collider->_gridCenter || collider->size.Value() != collider->_gridSize)
                MarkStale(*collider);
        }
    }
};

namespace {

using P = PhysicsInternal;

// Calls visit for every usable collider whose grid cells meet the box [min, max], once each:
// the gridded ones cell by cell, then the wide ones, then (unless left to the caller) those
// with a body.
template <bool WithBodies, class Visit>
void ForEachNear(const Vector2& min, const Vector2& max, Visit visit) {
    P::Update();
    PhysicsState& state = State();
    const unsigned long long stamp = ++state.visitStamp;
    const int x0 = CellOf(min.x), x1 = CellOf(max.x), y0 = CellOf(min.y), y1 = CellOf(max.y);
    const long long cells = (static_cast<long long>(x1) - x0 + 1) * (static_cast<long long>(y1) - y0 + 1);
    if (cells > static_cast<long long>(state.grid.size()) + 64) {
        // Wider than the grid itself: every static collider, without walking empty cells.
        for (BoxCollider* collider : state.statics)
            if (collider && P::Gridded(*collider) && Usable(collider)) visit(collider);
    } else {
        for (int x = x0; x <= x1; ++x) {
            for (int y = y0; y <= y1; ++y) {
                const std::vector<BoxCollider*>* found = CellAt(state, x, y);
                if (!found) continue;
                for (BoxCollider* collider : *found) {
                    if (P::Visited(*collider, stamp) || !Usable(collider)) continue;
                    visit(collider);
                }
            }
        }
    }
    for (BoxCollider* collider : state.wide)
        if (Usable(collider)) visit(collider);
    if constexpr (WithBodies)
        for (BoxCollider* collider : state.bodyColliders)
            if (Usable(collider)) visit(collider);
}

// [Step] helpers -----------------------------------------------------------------------------

bool SameBodyOrObject(const BoxCollider& a, const BoxCollider& b) {
    if (&a.Object() == &b.Object()) return true;
    const Rigidbody* bodyA = P::BodyOf(a);
    return bodyA && bodyA == P::BodyOf(b);
}

// Callbacks may add or destroy components: the receivers are held by Refs taken first. The
// scratch list is the step's own; a delivery within a delivery (a callback that steps the
// physics itself) uses a list of its own. Only components that hear contacts are called
// (the others' callbacks do nothing), so most objects need no list at all.
void Deliver(Component& target, Component& other, bool trigger, bool exit) {
    const auto& components = target.Object().Components();
    if (std::none_of(components.begin(), components.end(), [](const auto& c) { return c->HearsContacts(); })) return;
    static bool delivering = false;
    std::vector<Ref<Component>> nested;
    std::vector<Ref<Component>>& receivers = delivering ? nested : State().receivers;
    const bool outer = !delivering;
    delivering = true;
    receivers.clear();
    for (const auto& component : components)
        if (component->HearsContacts()) receivers.emplace_back(component.get());
    for (size_t i = 0; i < receivers.size(); ++i) {
        Component* receiver = receivers[i].Get();
        if (!receiver || !receiver->IsActiveAndEnabled()) continue;
        if (!trigger) receiver->OnContact(other);
        else if (exit)
            receiver->OnTriggerExit(other);
        else
            receiver->OnTriggerEnter(other);
    }
    receivers.clear();
    if (outer) delivering = false;
}

// `own`: the body's usable solid colliders, in enabling order.
void MoveBody(Rigidbody& body, float dt, const std::vector<BoxCollider*>& own) {
    const Vector3 motion = body.velocity * dt;
    if (motion.x == 0.0f && motion.y == 0.0f) return;
    Transform& transform = body.Transform();
    const Vector3 start = transform.Position();
    PhysicsState& state = State();
    if (own.empty()) {
        transform.SetPosition(start + Vector3(motion.x, motion.y, 0.0f));
        return;
    }
    // Solid obstacles near the whole sweep. One the body is already deep inside is let go, so
    // it can move out; one it merely rests against (down to the rounding of a rotated box)
    // still blocks, but does not stop a slide along it.
    //
    // One far from the whole sweep by its bounds can block at no point of it: it only counts
    // towards how finely the sweep is sampled, as every solid near the sweep does. The solids
    // without a body are those of the grid cells the sweep covers, kept while it covers the same.
    std::vector<Obstacle>& obstacles = state.obstacles;
    obstacles.clear();
    float thinnest = std::numeric_limits<float>::max();
    for (BoxCollider* mine : own) {
        const Footprint from = P::BodyFootprint(*mine);
        const Reach reachFrom = P::BodyReach(*mine);
        Footprint to = from;
        to.center += Vector2(motion.x, motion.y);
        const Vector2 min = glm::min(MinOf(from.center, reachFrom), MinOf(to.center, reachFrom)),
                      max = glm::max(MaxOf(from.center, reachFrom), MaxOf(to.center, reachFrom));
        Reach sweep;
        sweep.x = reachFrom.x + motion.x * 0.5f;
        sweep.y = reachFrom.y + motion.y * 0.5f;
        sweep.alongX = reachFrom.alongX + std::fabs(motion.x) * 0.5f;
        sweep.alongY = reachFrom.alongY + std::fabs(motion.y) * 0.5f;
        sweep.size = std::fabs(sweep.x) + std::fabs(sweep.y) + sweep.alongX + sweep.alongY;
        auto consider = [&](const Footprint& footprint, const Reach& reach) {
            if (!ReachApart(sweep, reach, TouchSkin)) {
                if (BoxesOverlap(from, reachFrom, footprint, reach, -TouchSkin)) return;
                obstacles.push_back(
                    {from, footprint, std::max(BoxesDepth(from, reachFrom, footprint, reach), 0.0f), reachFrom, reach});
            }
            thinnest = std::min({thinnest, from.half.x, from.half.y, footprint.half.x, footprint.half.y});
        };
        const auto& around = P::Around(P::Sweeping(*mine), min, max, [&](BoxCollider* other, bool&) {
            return !other->isTrigger && !SameBodyOrObject(*mine, *other);
        });
        for (const P::Neighbour& near : around) consider(near.footprint, near.reach);
        for (BoxCollider* other : state.bodyColliders) {
            if (!Usable(other) || other->isTrigger || SameBodyOrObject(*mine, *other)) continue;
            const Footprint& footprint = P::BodyFootprint(*other);
            consider(footprint, P::BodyReach(*other));
        }
    }
    if (obstacles.empty()) { // nothing near enough to block it
        transform.SetPosition(start + Vector3(motion.x, motion.y, 0.0f));
        return;
    }
    // `exact`: stop at the first overlap deeper than at the start; otherwise tolerate a sliver
    // of overlap, which lets a resting body slide along its wall.
    auto blockedAt = [&](float fraction, bool exact) {
        for (const Obstacle& obstacle : obstacles) {
            Footprint moved = obstacle.mine;
            moved.center += Vector2(motion.x, motion.y) * fraction;
            const float allowed = obstacle.startDepth + (exact ? 1e-6f : BlockDepth);
            // Straight boxes: ClearlyApart parts only boxes whose depth is below zero anyway.
            if (obstacle.mineReach.straight && obstacle.otherReach.straight &&
                std::fabs(moved.center.x) < StraightLimit && std::fabs(moved.center.y) < StraightLimit) {
                Reach reach = obstacle.mineReach;
                reach.x = moved.center.x, reach.y = moved.center.y;
                if (StraightDepth(reach, obstacle.otherReach) > allowed) return true;
                continue;
            }
            if (!ClearlyApart(moved, obstacle.other, 0.0f) && OverlapDepth(moved, obstacle.other) > allowed)
                return true;
        }
        return false;
    };
    // Sample the sweep finely enough that nothing thinner than a sample step is jumped over.
    const float length = glm::length(Vector2(motion.x, motion.y));
    const int samples = std::clamp(static_cast<int>(std::ceil(length / std::max(thinnest, 0.005f))), 1, 4096);
    float free = 0.0f, blocked = 1.0f;
    bool hitSomething = false;
    for (int i = 1; i <= samples && !hitSomething; ++i) {
        const float fraction = static_cast<float>(i) / samples;
        if (blockedAt(fraction, false)) {
            blocked = fraction;
            hitSomething = true;
        } else {
            free = fraction;
        }
    }
    if (!hitSomething) {
        transform.SetPosition(start + Vector3(motion.x, motion.y, 0.0f));
        return;
    }
    // Come to rest touching, not overlapping, what stopped the body.
    if (blockedAt(free, true)) free = 0.0f;
    for (int i = 0; i < 24; ++i) {
        const float middle = (free + blocked) * 0.5f;
        (blockedAt(middle, true) ? blocked : free) = middle;
    }
    // A body pressed against what stops it stays exactly where it is rather than creeping by
    // the rounding of the search.
    if (free * length > RestSlack) transform.SetPosition(start + Vector3(motion.x, motion.y, 0.0f) * free);
    body.velocity = Vector3(0.0f, 0.0f, body.velocity.z);
}

void GatherMeetings();
void Pairs();

// New contacts in key order, then ended trigger overlaps in key order, into state.events.
void GatherContacts() {
    PhysicsState& state = State();
    P::Update();
    std::vector<Meeting>& meetings = state.meetings;
    meetings.clear();
    std::vector<ContactEvent>& events = state.events;
    events.clear();
    // The meetings are worked out from the bodies' colliders and footprints, the colliders
    // without a body, the trigger flags and the objects' make-up. While none of it changed
    // since the last gathering (a board where the piece is at rest), they are the same again.
    const unsigned long long gathered[7] = {state.bodyListVersion,    state.bodyMoves,    state.staticsVersion,
                                            ShapeVector::edits,       TriggerFlag::edits, SceneObject::structureChanges,
                                            SceneObject::destroyMarks};
    if (state.gatheredKnown && std::equal(std::begin(gathered), std::end(gathered), state.gathered)) {
        if (state.pairEditsSeen == state.pairEdits) return;
        meetings.assign(state.lastMeetings.begin(), state.lastMeetings.end());
    } else {
        GatherMeetings();
        std::copy(std::begin(gathered), std::end(gathered), state.gathered);
        state.gatheredKnown = true;
    }
    if (state.pairEditsSeen == state.pairEdits && meetings == state.lastMeetings) return;
    Pairs();
}

// This step's meetings, in the order of the walk, into state.meetings (empty before).
void GatherMeetings() {
    PhysicsState& state = State();
    std::vector<Meeting>& meetings = state.meetings;
    // Nothing below adds, removes or moves colliders, so the body list is walked as it is and
    // each body's footprint and bounds are worked out once (every other body meets it), and
    // only when its transform moved or some centre or size changed since the last time.
    std::vector<BodyEntry>& entries = state.bodyEntries;
    entries.clear();
    for (BoxCollider* collider : state.bodyColliders) {
        if (!Usable(collider)) continue;
        BodyEntry& entry = entries.emplace_back();
        entry.collider = collider;
        entry.footprint = &P::BodyFootprint(*collider);
        entry.reach = &P::BodyReach(*collider);
        entry.object = &collider->Object();
        entry.body = P::BodyOf(*collider);
        entry.trigger = collider->isTrigger;
    }
    // What the meetings with colliders without a body depend on besides the body's footprint:
    // while none of it changes and the footprint is the same, they are the ones found before.
    const unsigned long long world[5] = {state.staticsVersion, ShapeVector::edits, TriggerFlag::edits,
                                         SceneObject::structureChanges, SceneObject::destroyMarks};
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        const BodyEntry& me = entries[i];
        BoxCollider* mine = me.collider;
        auto report = [&](BoxCollider* other, bool trigger) {
            const bool lowerFirst = !std::less<const BoxCollider*>()(other, mine);
            meetings.push_back({lowerFirst ? mine : other, lowerFirst ? other : mine,
                                static_cast<unsigned>(meetings.size()), lowerFirst, trigger});
        };
        if (P::NearKnown(*mine, world, *me.footprint)) {
            for (const auto& [other, trigger] : P::Near(*mine)) report(other, trigger);
        } else {
            // Tried against the colliders of the grid cells it covers, kept while it stays over
            // the same cells: a piece sliding along a row looks into the grid once a cell.
            std::vector<std::pair<BoxCollider*, bool>>& found = P::Near(*mine);
            found.clear();
            const Vector2 min = MinOf(me.footprint->center, *me.reach) - Vector2(TouchSkin),
                          max = MaxOf(me.footprint->center, *me.reach) + Vector2(TouchSkin);
            const auto& around = P::Around(P::Touching(*mine), min, max, [&](BoxCollider* other, bool& trigger) {
                if (other == mine || SameBodyOrObject(*mine, *other)) return false;
                trigger = mine->isTrigger || other->isTrigger;
                return true;
            });
            for (const P::Neighbour& near : around) {
                const float margin = near.trigger ? 0.0f : TouchSkin;
                if (!(me.reach->straight && near.reach.straight
                          ? StraightOverlaps(*me.reach, near.reach, margin)
                          : BoxesOverlap(*me.footprint, *me.reach, near.footprint, near.reach, margin)))
                    continue;
                found.emplace_back(near.collider, near.trigger);
                report(near.collider, near.trigger);
            }
            P::KeepNear(*mine, world, *me.footprint);
        }
        // A pair of bodies met before in the walk (j < i) was reported then, and the first
        // report is the one kept: only the later bodies are tried, those far apart by their
        // bounds first of all.
        for (size_t j = i + 1; j < count; ++j) {
            const BodyEntry& them = entries[j];
            const bool trigger = me.trigger || them.trigger;
            const float margin = trigger ? 0.0f : TouchSkin;
            if (me.object == them.object || me.body == them.body) continue;
            if (me.reach->straight && them.reach->straight
                    ? StraightOverlaps(*me.reach, *them.reach, margin)
                    : BoxesOverlap(*me.footprint, *me.reach, *them.footprint, *them.reach, margin))
                report(them.collider, trigger);
        }
    }
}

// The meetings differ from the last step's, or pairs were dropped since: new contacts and
// ended trigger overlaps into state.events, and the pairs kept for the next step.
void Pairs() {
    PhysicsState& state = State();
    std::vector<Meeting>& meetings = state.meetings;
    std::vector<ContactEvent>& events = state.events;
    state.lastMeetings.assign(meetings.begin(), meetings.end());
    state.pairEditsSeen = state.pairEdits;
    // The first report of a pair is the one kept (an unstable sort by pair and order, which
    // needs no buffer, where a stable one would take one from the heap each step).
    std::sort(meetings.begin(), meetings.end(), MeetingOrFoundBefore);
    meetings.erase(std::unique(meetings.begin(), meetings.end(), SameMeeting), meetings.end());
    // Both lists are sorted by pair: one walk tells new pairs from standing ones and from those
    // that ended, and a standing one seen the same way keeps the handles it already has. Ended
    // trigger overlaps are told after every new contact.
    std::vector<Pair>& now = state.now;
    now.clear();
    std::vector<ContactEvent>& exits = state.exits;
    exits.clear();
    std::vector<Pair>& was = state.pairs;
    const auto ended = [&exits](const Pair& pair) {
        if (pair.key.trigger && pair.key.a && pair.key.b) exits.push_back({pair.key.a, pair.key.b, true, true});
    };
    size_t old = 0;
    for (const Meeting& meeting : meetings) {
        while (old < was.size() && PairBefore(was[old], meeting)) ended(was[old++]);
        Pair& pair = now.emplace_back();
        pair.first = meeting.first;
        pair.second = meeting.second;
        pair.lowerFirst = meeting.lowerFirst;
        pair.trigger = meeting.trigger;
        const bool standing = old < was.size() && SamePair(was[old], meeting);
        if (standing && was[old].lowerFirst == pair.lowerFirst && was[old].trigger == pair.trigger && was[old].key.a &&
            was[old].key.b) {
            pair.key = std::move(was[old].key);
        } else {
            BoxCollider* lower = const_cast<BoxCollider*>(pair.first);
            BoxCollider* higher = const_cast<BoxCollider*>(pair.second);
            pair.key = PairKey{Ref<BoxCollider>(pair.lowerFirst ? lower : higher),
                               Ref<BoxCollider>(pair.lowerFirst ? higher : lower), pair.trigger};
        }
        if (standing) ++old;
        else
            events.push_back({pair.key.a, pair.key.b, pair.key.trigger, false});
    }
    while (old < was.size()) ended(was[old++]);
    events.insert(events.end(), exits.begin(), exits.end());
    state.pairs.swap(now);
    now.clear();
}

} // namespace

// [Registry] components ------------------------------------------------------------------------

Rigidbody* BoxCollider::AttachedBody() const {
    return _registered ? _body : Object().GetComponentInParent<Rigidbody>();
}

void BoxCollider::OnEnable() {
    PhysicsState& state = State();
    _serial = state.nextSerial++;
    _registered = true;
    P::File(*this);
}

void BoxCollider::OnDisable() {
    PhysicsState& state = State();
    if (_registered) P::Unfile(*this);
    _registered = false;
    if (std::erase_if(state.pairs, [this](const Pair& pair) { return pair.first == this || pair.second == this; }))
        ++state.pairEdits;
}

void Rigidbody::MovePosition(const Vector3& position) {
    Transform().SetPosition(position);
    _stepped = false; // a teleport is drawn where it lands
}
Vector3 Rigidbody::Position() const { return Transform().Position(); }

// [Queries] ----------------------------------------------------------------------------------

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                         const std::function<bool(const RaycastHit&)>& callback, LayerMask layerMask,
                         TriggerQuery triggers) {
    Vector2 dir{direction.x, direction.y};
    if (glm::length(dir) < 1e-9f) return;
    dir = glm::normalize(dir);
    const Vector2 from{origin.x, origin.y};
    P::Update();
    PhysicsState& state = State();
    // The ray can only meet what lies inside the grid's bounds (plus the bodies).
    const float toBounds =
        glm::length(glm::max(glm::abs(state.gridMax - from), glm::abs(from - state.gridMin))) * 2.0f + GridCell;
    const float reach = std::min(maxDistance, toBounds);
    const Vector2 to = from + dir * reach;
    if (state.hits.size() <= static_cast<size_t>(state.rayDepth)) state.hits.resize(state.rayDepth + 1);
    std::vector<RaycastHit>& hits = state.hits[state.rayDepth];
    hits.clear();
    ForEachNear(glm::min(from, to), glm::max(from, to), [&](BoxCollider* collider) {
        if (!Accepts(collider, layerMask, triggers)) return;
        const auto entered = RayEnters(P::FootprintFor(*collider), from, dir, maxDistance);
        if (!entered) return;
        RaycastHit hit;
        hit.distance = entered->first;
        hit.point = Vector3(from + dir * entered->first, origin.z);
        hit.normal = Vector3(entered->second, 0.0f);
        hit.collider = collider;
        hits.push_back(hit);
    });
    // Nearest first, equal distances in the order found: an insertion sort, stable and without
    // the buffer a stable sort takes from the heap (a ray meets a handful of colliders).
    for (size_t i = 1; i < hits.size(); ++i)
        for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j) std::swap(hits[j], hits[j - 1]);
    // A callback may cast again: it gets the next depth's list (the reference above may move).
    ++state.rayDepth;
    const int depth = state.rayDepth - 1;
    for (size_t i = 0; i < state.hits[depth].size(); ++i)
        if (!callback(state.hits[depth][i])) break;
    --state.rayDepth;
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           LayerMask layerMask, TriggerQuery triggers) {
    std::optional<RaycastHit> nearest;
    RaycastAll(
        origin, direction, maxDistance,
        [&nearest](const RaycastHit& hit) {
            nearest = hit;
            return false;
        },
        layerMask, triggers);
    return nearest;
}

ColliderList Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask, TriggerQuery triggers) {
    ColliderList found;
    const Vector2 c{center.x, center.y};
    ForEachNear(c - Vector2(radius), c + Vector2(radius), [&](BoxCollider* collider) {
        if (P::SphereTakes(*collider, c, radius, layerMask, triggers)) found.push_back(collider);
    });
    return found;
}

void Physics::OverlapSphere(const Vector3& center, float radius, std::vector<BoxCollider*>& found, LayerMask layerMask,
                            TriggerQuery triggers) {
    found.clear();
    const Vector2 c{center.x, center.y};
    ForEachNear(c - Vector2(radius), c + Vector2(radius), [&](BoxCollider* collider) {
        if (P::SphereTakes(*collider, c, radius, layerMask, triggers)) found.push_back(collider);
    });
}

// [Step] -------------------------------------------------------------------------------------

void Physics::Step(float dt) {
    PhysicsState& state = State();
    P::Update();
    // Moving bodies runs no game code, so plain pointers stay valid through the moves.
    // The dynamic bodies, and their solid colliders, in one walk over the bodies' colliders.
    std::vector<Rigidbody*>& bodies = state.bodies;
    std::vector<std::pair<Rigidbody*, BoxCollider*>>& solids = state.solids;
    bodies.clear();
    solids.clear();
    for (BoxCollider* collider : state.bodyColliders)
        if (Rigidbody* body = P::BodyOf(*collider);
            body && Usable(collider) && !body->isKinematic && body->IsActiveAndEnabled()) {
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
            if (!collider->isTrigger) solids.emplace_back(body, collider);
        }
    for (Rigidbody* body : bodies) {
        std::vector<BoxCollider*>& own = state.own;
        own.clear();
        for (const auto& [of, collider] : solids)
            if (of == body) own.push_back(collider);
        MoveBody(*body, dt, own);
    }
    bodies.clear();

    GatherContacts();
    // Callbacks may query (not step) the physics, which leaves the event list alone.
    for (const ContactEvent& event : state.events) {
        if (!event.a || !event.b) continue;
        Deliver(*event.a, *event.b, event.trigger, event.exit);
        if (!event.a || !event.b) continue;
        Deliver(*event.b, *event.a, event.trigger, event.exit);
        // A body on a parent object hears about its children's contacts too.
        for (const Ref<BoxCollider>* side : {&event.a, &event.b}) {
            const Ref<BoxCollider>& mine = *side;
            const Ref<BoxCollider>& other = side == &event.a ? event.b : event.a;
            if (!mine || !other) continue;
            if (Rigidbody* body = mine->AttachedBody(); body && &body->Object() != &mine->Object())
                Deliver(*body, *other, event.trigger, event.exit);
        }
    }
}

void Physics::Install() {
    Application::SetStageHook(FrameStage::Physics, [] { Step(Time::fixedDeltaTime); });
    Transform::moveListener = &PhysicsInternal::OnMoved;
}

void Physics::Reset() {
    PhysicsState& state = State();
    state.pairs.clear();
    ++state.pairEdits;
    state.structureStamp = ~0ull;
    // Once every collider is gone the grid starts afresh (its cells and bounds would
    // otherwise keep growing from one world to the next).
    if (std::all_of(state.statics.begin(), state.statics.end(), [](BoxCollider* c) { return c == nullptr; }) &&
        state.wide.empty() && state.bodyColliders.empty()) {
        state.statics.clear();
        state.staticHoles = 0;
        state.grid.clear();
        state.window.clear();
        state.windowX = state.windowY = state.windowWidth = state.windowHeight = 0;
        state.windowHoldsAll = true;
        state.anyGridded = false;
        ++state.staticsVersion;
    }
}

} // namespace Engine

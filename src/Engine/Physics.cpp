// Planar physics. Sections:
//   [Footprints]  oriented rectangles in the x-y plane and their tests
//   [Registry]    enabled colliders, the uniform grid of colliders without a body
//   [Queries]     Raycast, RaycastAll, OverlapSphere
//   [Step]        moving dynamic bodies, then gathering and delivering contacts
#include "Engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <map>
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
constexpr float GridCell = 2.0f;   // side of a grid cell in world units

struct Footprint {
    Vector2 center{0.0f};
    Vector2 axisX{1.0f, 0.0f}; // unit axes of the rectangle
    Vector2 axisY{0.0f, 1.0f};
    Vector2 half{0.5f};

    Vector2 Min() const {
        const Vector2 reach = glm::abs(axisX) * half.x + glm::abs(axisY) * half.y;
        return center - reach;
    }
    Vector2 Max() const {
        const Vector2 reach = glm::abs(axisX) * half.x + glm::abs(axisY) * half.y;
        return center + reach;
    }
    Vector2 ToLocal(const Vector2& point) const {
        const Vector2 d = point - center;
        return {glm::dot(d, axisX), glm::dot(d, axisY)};
    }
};

// The box's shadow on the board plane, as a rectangle. Turned about z only, that is the box's
// own x-y rectangle. Turned about x or y, another of its three edges lies in the plane (a wall
// stood up on end blocks along its depth, as it is drawn): the rectangle then follows the
// longest edge's shadow and takes in all three, which is exact for quarter turns.
Footprint FootprintOf(const BoxCollider& collider) {
    const Transform& transform = collider.Transform();
    const Vector3 center = transform.TransformPoint(collider.center);
    const Vector3 scale = glm::abs(transform.LossyScale() * collider.size);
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

// Separating axis test; `margin` grows both boxes (a positive margin finds touching boxes).
bool Overlaps(const Footprint& a, const Footprint& b, float margin) {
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

bool CircleMeets(const Footprint& box, const Vector2& center, float radius) {
    const Vector2 local = box.ToLocal(center);
    const Vector2 nearest = glm::clamp(local, -box.half, box.half);
    const Vector2 d = local - nearest;
    return glm::dot(d, d) <= radius * radius;
}

// Ray against a rectangle: the entry distance and normal, when the ray starts outside and
// enters within maxDistance.
std::optional<std::pair<float, Vector2>> RayEnters(const Footprint& box, const Vector2& origin, const Vector2& direction,
                                                   float maxDistance) {
    const Vector2 o = box.ToLocal(origin);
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

struct PairKey {
    Ref<BoxCollider> a, b;
    bool trigger = false;
};

struct PhysicsState {
    std::vector<BoxCollider*> colliders; // enabled, in enabling order
    unsigned long long setChanges = 0;

    // Grid of colliders without a body, valid while nothing moved or changed.
    std::unordered_map<long long, std::vector<BoxCollider*>> grid;
    std::vector<BoxCollider*> bodyColliders;
    unsigned long long gridTransformStamp = ~0ull;
    unsigned long long gridSetStamp = ~0ull;
    Vector2 gridMin{0.0f}, gridMax{0.0f};

    // Pairs in contact after the previous step, keyed by the colliders' addresses.
    std::map<std::pair<const BoxCollider*, const BoxCollider*>, PairKey> pairs;
};

PhysicsState& State() {
    static PhysicsState state;
    return state;
}

long long CellKey(int x, int y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned int>(y); }
int CellOf(float coordinate) { return static_cast<int>(std::floor(coordinate / GridCell)); }

bool Usable(const BoxCollider* collider) {
    return collider && collider->IsActiveAndEnabled();
}

void RebuildGridIfStale() {
    PhysicsState& state = State();
    if (state.gridTransformStamp == Transform::changeCount && state.gridSetStamp == state.setChanges) return;
    state.grid.clear();
    state.bodyColliders.clear();
    bool first = true;
    for (BoxCollider* collider : state.colliders) {
        if (!Usable(collider)) continue;
        if (collider->AttachedBody()) {
            state.bodyColliders.push_back(collider);
            continue;
        }
        const Footprint footprint = FootprintOf(*collider);
        const Vector2 min = footprint.Min(), max = footprint.Max();
        if (first) {
            state.gridMin = min;
            state.gridMax = max;
            first = false;
        } else {
            state.gridMin = glm::min(state.gridMin, min);
            state.gridMax = glm::max(state.gridMax, max);
        }
        for (int x = CellOf(min.x); x <= CellOf(max.x); ++x)
            for (int y = CellOf(min.y); y <= CellOf(max.y); ++y) state.grid[CellKey(x, y)].push_back(collider);
    }
    state.gridTransformStamp = Transform::changeCount;
    state.gridSetStamp = state.setChanges;
}

bool Accepts(const BoxCollider* collider, LayerMask mask, TriggerQuery triggers) {
    if (!Usable(collider)) return false;
    if (collider->isTrigger && triggers == TriggerQuery::Ignore) return false;
    return (mask >> (collider->Object().Layer() & 31)) & 1u;
}

// Calls visit for every usable collider whose grid cells meet the box [min, max], once each.
template <class Visit>
void ForEachNear(const Vector2& min, const Vector2& max, Visit visit) {
    RebuildGridIfStale();
    PhysicsState& state = State();
    std::vector<BoxCollider*> seen;
    for (int x = CellOf(min.x); x <= CellOf(max.x); ++x) {
        for (int y = CellOf(min.y); y <= CellOf(max.y); ++y) {
            auto found = state.grid.find(CellKey(x, y));
            if (found == state.grid.end()) continue;
            for (BoxCollider* collider : found->second) {
                if (std::find(seen.begin(), seen.end(), collider) != seen.end()) continue;
                seen.push_back(collider);
                visit(collider);
            }
        }
    }
    for (BoxCollider* collider : state.bodyColliders) visit(collider);
}

// [Step] helpers -----------------------------------------------------------------------------

bool SameBodyOrObject(const BoxCollider& a, const BoxCollider& b) {
    if (&a.Object() == &b.Object()) return true;
    const Rigidbody* bodyA = a.AttachedBody();
    return bodyA && bodyA == b.AttachedBody();
}

void Deliver(Component& target, Component& other, bool trigger, bool exit) {
    std::vector<Ref<Component>> receivers;
    for (const auto& component : target.Object().Components()) receivers.emplace_back(component.get());
    for (const Ref<Component>& receiver : receivers) {
        if (!receiver || !receiver->IsActiveAndEnabled()) continue;
        if (!trigger) receiver->OnContact(other);
        else if (exit) receiver->OnTriggerExit(other);
        else receiver->OnTriggerEnter(other);
    }
}

void MoveBody(Rigidbody& body, float dt) {
    const Vector3 motion = body.velocity * dt;
    if (motion.x == 0.0f && motion.y == 0.0f) return;
    Transform& transform = body.Transform();
    const Vector3 start = transform.Position();
    std::vector<BoxCollider*> own = body.Object().GetComponentsInChildren<BoxCollider>();
    std::erase_if(own, [](BoxCollider* collider) { return !Usable(collider) || collider->isTrigger; });
    if (own.empty()) {
        transform.SetPosition(start + Vector3(motion.x, motion.y, 0.0f));
        return;
    }
    // Solid obstacles near the whole sweep. One the body is already deep inside is let go, so
    // it can move out; one it merely rests against (down to the rounding of a rotated box)
    // still blocks, but does not stop a slide along it.
    struct Obstacle {
        Footprint mine;  // the moving collider at the start
        Footprint other;
        float startDepth = 0.0f; // above 0 when resting against it by rounding
    };
    std::vector<Obstacle> obstacles;
    for (BoxCollider* mine : own) {
        const Footprint from = FootprintOf(*mine);
        Footprint to = from;
        to.center += Vector2(motion.x, motion.y);
        const Vector2 min = glm::min(from.Min(), to.Min()), max = glm::max(from.Max(), to.Max());
        ForEachNear(min, max, [&](BoxCollider* other) {
            if (other->isTrigger || SameBodyOrObject(*mine, *other)) return;
            const Footprint footprint = FootprintOf(*other);
            if (Overlaps(from, footprint, -TouchSkin)) return;
            obstacles.push_back({from, footprint, std::max(OverlapDepth(from, footprint), 0.0f)});
        });
    }
    // `exact`: stop at the first overlap deeper than at the start; otherwise tolerate a sliver
    // of overlap, which lets a resting body slide along its wall.
    auto blockedAt = [&](float fraction, bool exact) {
        for (const Obstacle& obstacle : obstacles) {
            Footprint moved = obstacle.mine;
            moved.center += Vector2(motion.x, motion.y) * fraction;
            const float allowed = obstacle.startDepth + (exact ? 1e-6f : BlockDepth);
            if (OverlapDepth(moved, obstacle.other) > allowed) return true;
        }
        return false;
    };
    // Sample the sweep finely enough that nothing thinner than a sample step is jumped over.
    float thinnest = std::numeric_limits<float>::max();
    for (const Obstacle& obstacle : obstacles)
        thinnest = std::min({thinnest, obstacle.mine.half.x, obstacle.mine.half.y, obstacle.other.half.x, obstacle.other.half.y});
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

struct ContactEvent {
    Ref<BoxCollider> a, b;
    bool trigger = false;
    bool exit = false;
};

std::vector<ContactEvent> GatherContacts() {
    PhysicsState& state = State();
    RebuildGridIfStale();
    std::map<std::pair<const BoxCollider*, const BoxCollider*>, PairKey> now;
    for (BoxCollider* mine : std::vector<BoxCollider*>(state.bodyColliders)) {
        const Footprint footprint = FootprintOf(*mine);
        const Vector2 min = footprint.Min() - Vector2(TouchSkin), max = footprint.Max() + Vector2(TouchSkin);
        ForEachNear(min, max, [&](BoxCollider* other) {
            if (other == mine || SameBodyOrObject(*mine, *other)) return;
            const bool trigger = mine->isTrigger || other->isTrigger;
            if (!Overlaps(footprint, FootprintOf(*other), trigger ? 0.0f : TouchSkin)) return;
            const auto key = std::minmax<const BoxCollider*>(mine, other);
            now.try_emplace({key.first, key.second}, PairKey{Ref<BoxCollider>(mine), Ref<BoxCollider>(other), trigger});
        });
    }
    std::vector<ContactEvent> events;
    for (const auto& [key, pair] : now)
        if (!state.pairs.contains(key)) events.push_back({pair.a, pair.b, pair.trigger, false});
    for (const auto& [key, pair] : state.pairs)
        if (!now.contains(key) && pair.trigger && pair.a && pair.b) events.push_back({pair.a, pair.b, true, true});
    state.pairs = std::move(now);
    return events;
}

} // namespace

// [Registry] components ------------------------------------------------------------------------

Rigidbody* BoxCollider::AttachedBody() const { return Object().GetComponentInParent<Rigidbody>(); }

void BoxCollider::OnEnable() {
    PhysicsState& state = State();
    state.colliders.push_back(this);
    ++state.setChanges;
}

void BoxCollider::OnDisable() {
    PhysicsState& state = State();
    std::erase(state.colliders, this);
    std::erase_if(state.pairs, [this](const auto& entry) { return entry.first.first == this || entry.first.second == this; });
    ++state.setChanges;
}

void Rigidbody::MovePosition(const Vector3& position) { Transform().SetPosition(position); }
Vector3 Rigidbody::Position() const { return Transform().Position(); }

// [Queries] ----------------------------------------------------------------------------------

void Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                         const std::function<bool(const RaycastHit&)>& callback, LayerMask layerMask,
                         TriggerQuery triggers) {
    Vector2 dir{direction.x, direction.y};
    if (glm::length(dir) < 1e-9f) return;
    dir = glm::normalize(dir);
    const Vector2 from{origin.x, origin.y};
    RebuildGridIfStale();
    PhysicsState& state = State();
    // The ray can only meet what lies inside the grid's bounds (plus the bodies).
    const float toBounds = glm::length(glm::max(glm::abs(state.gridMax - from), glm::abs(from - state.gridMin))) * 2.0f + GridCell;
    const float reach = std::min(maxDistance, toBounds);
    const Vector2 to = from + dir * reach;
    std::vector<RaycastHit> hits;
    ForEachNear(glm::min(from, to), glm::max(from, to), [&](BoxCollider* collider) {
        if (!Accepts(collider, layerMask, triggers)) return;
        const auto entered = RayEnters(FootprintOf(*collider), from, dir, maxDistance);
        if (!entered) return;
        RaycastHit hit;
        hit.distance = entered->first;
        hit.point = Vector3(from + dir * entered->first, origin.z);
        hit.normal = Vector3(entered->second, 0.0f);
        hit.collider = collider;
        hits.push_back(hit);
    });
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    for (const RaycastHit& hit : hits)
        if (!callback(hit)) return;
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

std::vector<BoxCollider*> Physics::OverlapSphere(const Vector3& center, float radius, LayerMask layerMask,
                                                 TriggerQuery triggers) {
    std::vector<BoxCollider*> found;
    const Vector2 c{center.x, center.y};
    ForEachNear(c - Vector2(radius), c + Vector2(radius), [&](BoxCollider* collider) {
        if (Accepts(collider, layerMask, triggers) && CircleMeets(FootprintOf(*collider), c, radius)) found.push_back(collider);
    });
    return found;
}

// [Step] -------------------------------------------------------------------------------------

void Physics::Step(float dt) {
    RebuildGridIfStale();
    std::vector<Ref<Rigidbody>> bodies;
    for (BoxCollider* collider : State().bodyColliders)
        if (Rigidbody* body = collider->AttachedBody(); body && !body->isKinematic && body->IsActiveAndEnabled())
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.emplace_back(body);
    for (const Ref<Rigidbody>& body : bodies)
        if (body) MoveBody(*body, dt);

    for (const ContactEvent& event : GatherContacts()) {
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
}

void Physics::Reset() {
    PhysicsState& state = State();
    state.pairs.clear();
    state.gridTransformStamp = ~0ull;
}

} // namespace Engine

/*
 * Turns the scene's colliders into the list of things a policy weighs. Rescan decides which
 * colliders matter and stores the worth WorthOf gives them; Observe then only reads positions and
 * widths, so a worth stays as it was at the last Rescan. Both go through Place, whose kept results
 * lie in _placed at the same index as the collider in _known. Observe yields nothing until a
 * Rescan has filled _targets.
 */
#include "app/sim/CourseScanner.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/character/IInteractiveCharacter.h"
#include "game/character/IPopularityItem.h"
#include "game/core/TagName.h"
#include "game/course/BinaryDoor.h"
#include "game/course/CoinController.h"
#include "game/course/DeadZone.h"
#include "game/course/Diamond.h"
#include "game/course/PopularityItem.h"

#include <algorithm>
#include <cmath>

namespace encore::app {

namespace {

constexpr float kMudWorth = -6.0f;       // mud drains a point every third of a second
constexpr float kDeadZoneWorth = -1000.0f;
constexpr float kCoinWorth = 1.0f;
constexpr int kParentDepth = 3;          // how far up a trigger's owner component may sit

template <class T>
T* FindUp(const Node& node) {
    int depth = 0;
    // Looks at the node itself and up to three ancestors, four nodes in all; the nearest match
    // wins.
    for (const Node* n = &node; n && depth <= kParentDepth; n = n->Parent(), ++depth) {
        if (T* t = n->GetComponent<T>()) return t;
    }
    return nullptr;
}

// Half the collider's width across its node's own X axis, world units, for its node's world scale.
float HalfWidth(const Collider& collider, const Vec3& lossyScale) {
    // A mirrored node has a negative scale, which must not give a negative width.
    const Vec3 scale = glm::abs(lossyScale);
    switch (collider.ShapeType()) {
    case ColliderShapeType::Box: return 0.5f * std::abs(static_cast<const BoxCollider&>(collider).Size().x) * scale.x;
    case ColliderShapeType::Sphere:
        return static_cast<const SphereCollider&>(collider).Radius() * std::max({scale.x, scale.y, scale.z});
    case ColliderShapeType::Capsule: return static_cast<const CapsuleCollider&>(collider).Radius() * std::max(scale.x, scale.z);
    }
    return 0.5f;
}

} // namespace

// The first match decides, so a dead zone outranks any tag on the same node. Values are raised to
// at least 1 before the sign is set: a bad door with value 0 gives -1, not 0, which Rescan would
// drop.
float CourseScanner::WorthOf(const Node& node) {
    if (FindUp<DeadZone>(node)) return kDeadZoneWorth;
    if (node.CompareTag(TagName::PopularityLoseField)) return kMudWorth;
    if (const BinaryDoor* door = FindUp<BinaryDoor>(node)) {
        const float value = static_cast<float>(std::max(door->PopularityValue(), 1));
        return door->DoorType() == BinaryDoorType::Good ? value : -value;
    }
    if (node.CompareTag(TagName::GoodItem) || node.CompareTag(TagName::BadItem)) {
        const IPopularityItem* item = FindUp<IPopularityItem>(node);
        const float value = static_cast<float>(std::max(item ? item->PopularityValue() : 1, 1));
        return node.CompareTag(TagName::GoodItem) ? value : -value;
    }
    if (node.CompareTag(TagName::InteractiveCharacter)) {
        const IInteractiveCharacter* who = FindUp<IInteractiveCharacter>(node);
        // Unlike an item, which counts as 1 without its component, a character without one is
        // ignored.
        if (!who) return 0.0f;
        const float value = static_cast<float>(std::max(who->PopularityValue(), 1));
        return who->CharacterType() == InteractiveCharacterType::Supporter ? value : -value;
    }
    if (FindUp<CoinController>(node) || FindUp<Diamond>(node)) return kCoinWorth;
    return 0.0f;
}

void CourseScanner::Rescan(Runtime& runtime, const Node* near, float keep) {
    _targets.clear();
    _foundAny = false;
    // Walking every component for the colliders only when a component came in since the last
    // walk; the list read is the one that walk gives for the active nodes, in the same order.
    if (runtime.RegisteredComponents() != _knownAt) {
        runtime.FindComponents(_colliders, true);
        _known.assign(_colliders.begin(), _colliders.end());
        // Entries are matched to colliders by index alone, so a new list must start with nothing
        // kept.
        _placed.assign(_known.size(), Placed{});
        _knownAt = runtime.RegisteredComponents();
    }
    _targets.reserve(_known.capacity());
    const Vec3 origin = near ? near->Position() : Vec3(0.0f);
    for (std::size_t i = 0; i < _known.size(); ++i) {
        Collider* collider = _known[i].Get();
        // Inactive colliders stay in _known, so one switched on later is picked up by the next
        // rescan without a new walk.
        if (!collider || !collider->GetNode().ActiveInHierarchy()) continue;
        const bool kept = !near || glm::length(Place(*collider, _placed[i]).world - origin) <= keep;
        if (!kept && _foundAny) continue; // a far one only tells whether there is anything at all
        const float worth = WorthOf(collider->GetNode());
        if (worth == 0.0f) continue;
        _foundAny = true;
        if (kept) _targets.push_back({Ref<Collider>(collider), worth, i});
    }
}

const CourseScanner::Placed& CourseScanner::Place(const Collider& collider, Placed& placed) {
    const Node& node = collider.GetNode();
    const Vec3& local = collider.Center();
    if (placed.depth > 0 && math::SameBits(local, placed.local)) {
        bool same = true;
        int k = 0;
        const Node* n = &node;
        for (; n && k < placed.depth; n = n->Parent(), ++k) {
            if (placed.nodes[k] != n || placed.versions[k] != n->PoseVersion()) {
                same = false;
                break;
            }
        }
        // The chain must also end at the kept depth. With three nodes kept, a new parent above the
        // old root leaves n non-null after three matches, and the result is worked out again.
        if (same && !n && k == placed.depth) return placed;
    }
    placed.local = local;
    placed.world = node.TransformPoint(local);
    placed.scale = node.LossyScale();
    // Stays 0 unless the whole chain fits: eight nodes are kept, while a ninth leaves the entry
    // marked as not kept, though its world and scale are right for this call.
    placed.depth = 0;
    int k = 0;
    for (const Node* n = &node; n; n = n->Parent(), ++k) {
        if (k == kPlacedDepth) return placed; // too deep to keep
        placed.nodes[k] = n;
        placed.versions[k] = n->PoseVersion();
    }
    placed.depth = k;
    return placed;
}

void CourseScanner::Observe(const Node& runner, float range, std::vector<CourseThing>& out) {
    out.clear();
    out.reserve(_targets.capacity()); // grows only with the course, not from frame to frame
    const Vec3 origin = runner.Position();
    const Quat inverse = math::Inverse(runner.Rotation());
    for (const Target& t : _targets) {
        const Collider* collider = t.collider.Get();
        // Checked every frame, so a thing switched off since the last rescan drops out at once.
        if (!collider || !collider->IsActiveAndEnabled()) continue;
        const Placed& placed = Place(*collider, _placed[t.known]);
        // With an unrotated runner at z 10, a thing at x 2, z 25 comes out 2 to the right and 15
        // ahead.
        const Vec3 rel = inverse * (placed.world - origin);
        // Things behind the runner pass too, and height is not looked at.
        if (std::abs(rel.z) > range || std::abs(rel.x) > range) continue;
        out.push_back({rel.x, rel.z, HalfWidth(*collider, placed.scale), t.worth});
    }
}

} // namespace encore::app

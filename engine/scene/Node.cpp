/*
 * Keeps a tree in which each node owns its children and components. Two states flow down it:
 * activity, whose changes run the component callbacks, and sleep, which leaves components enabled
 * but takes them off the runtime's phase lists. Poses are stored relative to the parent, and world
 * values are worked out by climbing the parents at each call. Destroying only marks objects; they
 * stay in place until RemoveDestroyedChildren moves them out, led by the marks that
 * MarkHoldsDestroyed left on the way up.
 */
#include "engine/scene/Node.h"

#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <string>

namespace encore {

Node::Node(Scene* scene, std::string name) : _name(std::move(name)), _scene(scene) {}

Node::~Node() {
    if (_watch) _watch->NodeGone(*this);
}

void Node::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Node '" + _name + "': layer " + std::to_string(layer) + " is outside 0..31; kept " +
                     std::to_string(_layer));
        return;
    }
    _layer = layer;
    if (_watch) _watch->NodeChanged(*this);
}

// --- activity ---------------------------------------------------------------------------------

void Node::SetActive(bool active) {
    if (IsDestroyed() || _activeSelf == active) return;
    _activeSelf = active;
    Runtime* rt = active ? nullptr : Runtime::Current();
    // The bracket encloses the whole walk down the subtree, and is opened only for switching off,
    // as rt stays null otherwise.
    if (rt) rt->BeginSwitchOff();
    UpdateActiveInHierarchy(_parent ? _parent->ActiveInHierarchy() : true);
    if (rt) rt->EndSwitchOff();
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf && !IsDestroyed();
    // No change here means none below either, so the walk ends: a child with its own switch off
    // stays inactive when its parent turns active, and its subtree is left alone.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Index loops: callbacks may add components or children, or destroy them (they stay in
    // place, flagged, until the end of the frame).
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsDestroyed()) continue;
        if (now) {
            c->RunCreate();
            // Checked again because OnCreate may have deactivated the node or switched the
            // component off.
            if (_activeInHierarchy && c->Enabled()) c->RunEnable();
        } else {
            // Raised for components that are switched off as well, where RunDisable does nothing,
            // so what they started still sees its owner's lifetime end.
            ++c->_lifetimeEpoch;
            c->RunDisable();
        }
        if (_activeInHierarchy != now) return; // a callback flipped us back; it handled the rest
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
    }
}

// --- sleep ------------------------------------------------------------------------------------

void Node::SetAsleep(bool asleep, WakeMode mode) {
    if (IsDestroyed() || _asleepSelf == asleep) return;
    _asleepSelf = asleep;
    Runtime* rt = Runtime::Current();
    // Counts nodes put to sleep by their own switch, not those asleep through a parent.
    // DestroyRecursive takes a sleeping node off the count again.
    if (rt) rt->_asleepNodes += asleep ? 1 : -1;
    if (UpdateAsleepInHierarchy(_parent && _parent->_asleepInHierarchy, rt ? rt->gameTime : 0.0)) {
        AfterSleepChange(mode);
    }
}

// Returns whether the effective state changed. Under a sleeping parent a node's own switch changes
// nothing at once, but it decides whether the node wakes along with the parent.
bool Node::UpdateAsleepInHierarchy(bool parentAsleep, double now) {
    const bool asleep = parentAsleep || _asleepSelf;
    if (asleep == _asleepInHierarchy) return false;
    _asleepInHierarchy = asleep;
    // Not cleared on waking, as CatchUpWoken reads it afterwards to get the time slept.
    if (asleep) _asleepSince = now;
    if (Runtime* rt = Runtime::Current()) {
        for (const auto& owned : _components) {
            Component* c = owned.get();
            if (c->IsDestroyed()) continue;
            if (asleep) {
                rt->UnlistSoon(c);
            } else if (c->_enableCalled) {
                rt->ListForPhases(c);
            }
        }
    }
    for (const auto& child : _children) child->UpdateAsleepInHierarchy(asleep, now);
    return true;
}

void Node::AfterSleepChange(WakeMode mode) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    rt->NotifySleepChanged(*this, _asleepInHierarchy, mode);
    if (_asleepInHierarchy || mode != WakeMode::CatchUp) return;
    if (rt->InSleepBatch()) {
        // In an open batch the node is only noted as woken, by handle; outside one the catch-up
        // runs at once.
        rt->_batchWoken.push_back(Handle());
    } else {
        CatchUpWoken(rt->gameTime);
    }
}

void Node::CatchUpWoken(double now) {
    if (_asleepInHierarchy || IsDestroyed()) return;
    // Each node counts from its own start of sleep. Say a child sleeps at 3, its parent at 5, the
    // child's switch is cleared at 8 and the parent wakes at 12: the parent catches up 7 seconds
    // and the child 9, since the parent kept it asleep.
    const double seconds = now - _asleepSince;
    // Index loops over the members there were before: a catch-up may add components or
    // children, and those did not sleep.
    const std::size_t components = _components.size(), children = _children.size();
    for (std::size_t i = 0; i < components && i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (!(c->_withoutPhases & Component::kCatchUpCall) && c->IsActiveAndEnabled()) c->OnCatchUp(seconds);
    }
    for (std::size_t i = 0; i < children && i < _children.size(); ++i) _children[i]->CatchUpWoken(now);
}

// --- hierarchy --------------------------------------------------------------------------------

Node& Node::CreateChild(std::string name) {
    auto child = std::unique_ptr<Node>(new Node(_scene, std::move(name)));
    Node& ref = *child;
    child->_parent = this;
    // The states are copied without callbacks, as the new child has no components yet. Under a
    // sleeping parent it also takes over the parent's start of sleep.
    child->_activeInHierarchy = ActiveInHierarchy();
    child->_asleepInHierarchy = _asleepInHierarchy;
    child->_asleepSince = _asleepSince;
    _children.push_back(std::move(child));
    return ref;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = _parent; n; n = n->_parent) {
        if (n == &ancestor) return true;
    }
    return false;
}

// Hands ownership to the caller, or null when the node is not a child here. Scene, activity and
// sleep keep their old values until the caller updates them.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [&](const auto& p) { return p.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    owned->_parent = nullptr;
    return owned;
}

void Node::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& c : _children) c->SetSceneRecursive(scene);
}

void Node::SetParent(Node* parent, bool keepWorldPose) {
    if (IsDestroyed() || parent == _parent) return;
    // Tested before anything moves: a cycle would cut the subtree off from the scene and make
    // every climb to the root endless.
    if (parent == this || (parent && parent->IsChildOf(*this))) {
        Log::Error("Node '" + _name + "': cannot become a child of itself or of its own descendant");
        return;
    }
    // Read while the old parent is still linked, since these climb the parent chain.
    const Vec3 worldPos = Position();
    const Quat worldRot = Rotation();
    const Vec3 worldScale = LossyScale();

    // From here until it is handed to the new parent or the scene, this local pointer is what
    // keeps the node alive.
    std::unique_ptr<Node> owned = _parent ? _parent->DetachChild(this) : _scene->DetachRoot(this);
    if (!owned) return;
    if (parent) {
        owned->_parent = parent;
        parent->_children.push_back(std::move(owned));
        if (parent->_scene != _scene) SetSceneRecursive(parent->_scene);
        // The new ancestors need the mark too, or the sweep would not come down to the destroyed
        // objects inside.
        if (_holdsDestroyed) parent->MarkHoldsDestroyed();
    } else {
        _scene->AdoptRoot(std::move(owned));
    }
    if (keepWorldPose) {
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3{1.0f};
        // A world scale of 6 under a parent scale of 3 gives a local 2. Where the parent's scale
        // is almost zero, the world value is kept instead of dividing.
        auto safeDiv = [](float a, float b) { return std::fabs(b) < math::kEpsilon ? a : a / b; };
        _localScale = Vec3{safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                           safeDiv(worldScale.z, parentScale.z)};
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Needed even when the local values were left alone, because a new parent changes the world
    // pose.
    PoseChanged();
    UpdateActiveInHierarchy(parent ? parent->ActiveInHierarchy() : true);
    Runtime* rt = Runtime::Current();
    // Activity and sleep follow once the node is in its new place, so callbacks see the new
    // parent. Moving out of a sleeping parent wakes with Resume, so the time slept is not caught
    // up.
    if (UpdateAsleepInHierarchy(parent && parent->_asleepInHierarchy, rt ? rt->gameTime : 0.0)) {
        AfterSleepChange(WakeMode::Resume);
    }
}

// Destroyed siblings count until they are swept out; a root gives 0.
int Node::SiblingIndex() const {
    if (!_parent) return 0;
    for (std::size_t i = 0; i < _parent->_children.size(); ++i) {
        if (_parent->_children[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& list = _parent->_children;
    const int from = SiblingIndex();
    // The index is the place after the move: in A B C D, moving A to 2 first leaves B C D and then
    // gives B C A D.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(owned));
}

// Goes down one name per step and takes the first child that matches, without trying later ones of
// the same name: if only the second "arm" has a "hand", "arm/hand" finds nothing. Inactive nodes
// are found, destroyed ones skipped, and an empty path gives this node.
Node* Node::Find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : current->_children) {
            if (!c->IsDestroyed() && c->_name == part) {
                next = c.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(current);
}

// --- transform --------------------------------------------------------------------------------

void Node::SetLocalRotation(const Quat& q) {
    _localRotation = math::Normalized(q);
    PoseChanged();
}

void Node::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    _localPosition = p;
    SetLocalRotation(q);
}

Vec3 Node::Position() const {
    if (!_parent) return _localPosition;
    return _parent->TransformPoint(_localPosition);
}

void Node::SetPosition(const Vec3& world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

Quat Node::Rotation() const {
    return _parent ? math::Normalized(_parent->Rotation() * _localRotation) : _localRotation;
}

void Node::SetRotation(const Quat& world) {
    // Rotation() puts the parent's rotation in front of the local one, so its inverse goes in
    // front here to cancel it.
    SetLocalRotation(_parent ? math::Inverse(_parent->Rotation()) * world : world);
}

void Node::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// A plain product per axis that ignores rotation, so with uneven scales under rotated parents it
// only approximates the real shape; LocalToWorld keeps the skew.
Vec3 Node::LossyScale() const { return _parent ? _parent->LossyScale() * _localScale : _localScale; }

Vec3 Node::TransformPoint(const Vec3& local) const {
    // Scale, then rotation, then position: with scale 2, no rotation and position (5, 0, 0), the
    // point (1, 0, 0) becomes (7, 0, 0).
    const Vec3 inParent = _localPosition + _localRotation * (_localScale * local);
    return _parent ? _parent->TransformPoint(inParent) : inParent;
}

Vec3 Node::InverseTransformPoint(const Vec3& world) const {
    // Undoes TransformPoint from the outermost ancestor inwards, and within a node in reverse
    // order: (7, 0, 0) less 5 is 2, divided by scale 2 is 1. An axis scaled to almost zero cannot
    // be undone and gives 0.
    const Vec3 inParent = _parent ? _parent->InverseTransformPoint(world) : world;
    const Vec3 unrotated = math::Inverse(_localRotation) * (inParent - _localPosition);
    auto safeDiv = [](float a, float b) { return std::fabs(b) < math::kEpsilon ? 0.0f : a / b; };
    return Vec3{safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
                safeDiv(unrotated.z, _localScale.z)};
}

Mat4 Node::LocalToWorld() const {
    Mat4 local = glm::mat4_cast(_localRotation);
    // Scaling the columns of the rotation applies scale before rotation, the same order as in
    // TransformPoint.
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = Vec4(_localPosition, 1.0f);
    return _parent ? _parent->LocalToWorld() * local : local;
}


// --- components -------------------------------------------------------------------------------

Component& Node::AdoptComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.Attach(this);
    _components.push_back(std::move(component));
    // Registered before its first callbacks run. On an inactive node those wait until
    // UpdateActiveInHierarchy turns it active.
    if (Runtime* rt = Runtime::Current()) rt->RegisterComponent(&ref);
    if (ActiveInHierarchy()) {
        ref.RunCreate();
        if (ActiveInHierarchy() && ref.Enabled()) ref.RunEnable();
    }
    return ref;
}

void Node::SendTriggerEnter(Collider& other) {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // Asked at each step, so a handler that disables or destroys a later component keeps it
        // from being called. Sleep plays no part in this test.
        if (c->IsActiveAndEnabled()) c->OnTriggerEnter(other);
    }
}

void Node::SendTriggerExit(Collider& other) {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsActiveAndEnabled()) c->OnTriggerExit(other);
    }
}

void Node::SendCollisionBegin(const Collision& collision) {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        if (c->IsActiveAndEnabled()) c->OnCollisionBegin(collision);
    }
}

// --- destruction ------------------------------------------------------------------------------

void Node::DestroyRecursive() {
    if (IsDestroyed()) return;
    // The switch itself stays set, but SetAsleep ignores destroyed nodes, so the count drops only
    // once.
    if (_asleepSelf) {
        if (Runtime* rt = Runtime::Current()) --rt->_asleepNodes;
    }
    // Components go before children, and the node's own flags change last, so the callbacks still
    // find it active if it was and not yet destroyed.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RunDestroy();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->DestroyRecursive();
    _activeInHierarchy = false;
    MarkDestroyed();
}

void Node::MarkHoldsDestroyed() {
    Node* n = this;
    // A marked node's ancestors are marked already (a move to another parent marks the new ones).
    for (; n && !n->_holdsDestroyed; n = n->_parent) n->_holdsDestroyed = true;
    // Reached only when the climb passed the root; if it stopped at a marked node, the scene was
    // told before.
    if (!n && _scene) _scene->_holdsDestroyed = true;
}

// Moves what is destroyed into the caller's lists instead of freeing it here. A destroyed child
// takes its whole subtree along unvisited, and living children without a mark are skipped, so the
// sweep costs little in a large tree.
void Node::RemoveDestroyedChildren(std::vector<std::unique_ptr<Node>>& graveyard,
                                   std::vector<std::unique_ptr<Component>>& graveComponents) {
    _holdsDestroyed = false;
    for (auto it = _components.begin(); it != _components.end();) {
        if ((*it)->IsDestroyed()) {
            graveComponents.push_back(std::move(*it));
            it = _components.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = _children.begin(); it != _children.end();) {
        if ((*it)->IsDestroyed()) {
            graveyard.push_back(std::move(*it));
            it = _children.erase(it);
        } else {
            if ((*it)->_holdsDestroyed) (*it)->RemoveDestroyedChildren(graveyard, graveComponents);
            ++it;
        }
    }
}

void Destroy(Node* node) {
    if (!node || node->IsDestroyed()) return;
    Runtime* rt = Runtime::Current();
    // Read before the destruction, which lowers the count for the sleeping nodes it meets.
    const bool sleepInside = rt && rt->_asleepNodes > 0;
    node->DestroyRecursive();
    node->MarkHoldsDestroyed(); // its parent's (or its scene's) sweep takes it
    if (!rt) return;
    rt->_destroyedThisFrame = true;
    // Services holding paused state of an asleep part of the subtree let it go.
    if (sleepInside) rt->NotifySleepChanged(*node, false, WakeMode::Resume);
}

void Destroy(Component* component) {
    if (!component || component->IsDestroyed()) return;
    component->RunDestroy();
    // The component stays in its node's list until the sweep, and this mark leads the sweep to it.
    if (Node* node = component->_node) node->MarkHoldsDestroyed();
    if (Runtime* rt = Runtime::Current()) rt->_destroyedThisFrame = true;
}

} // namespace encore

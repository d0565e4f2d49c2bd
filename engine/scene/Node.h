// A scene node: name, tag, layer, active flag, local transform, parent and ordered children,
// and the components it carries. Nodes own their children and components; the scene owns the
// root nodes. The tree is only changed between traversals: destroyed nodes stay in place,
// flagged, until the end of the frame.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/NodeWatch.h"
#include "engine/scene/WakeMode.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace encore {

class Scene;
class Runtime;

class Node final : public Object {
public:
    ~Node() override;

    // --- identity -------------------------------------------------------------------------
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics and render layer, 0..31.
    int Layer() const { return _layer; }
    /// Sets the layer (values outside 0..31 are ignored and logged).
    void SetLayer(int layer);
    Scene* GetScene() const { return _scene; }

    // --- activity --------------------------------------------------------------------------
    bool ActiveSelf() const { return _activeSelf && !IsDestroyed(); }
    bool ActiveInHierarchy() const { return _activeInHierarchy && !IsDestroyed(); }
    /// Activating runs creation (first time) and enable callbacks of the subtree; deactivating
    /// runs disable callbacks and ends the subtree's routines and delayed actions.
    void SetActive(bool active);

    // --- sleep -----------------------------------------------------------------------------
    /// An asleep subtree stays active and enabled but costs nothing per frame: its components
    /// leave the fixed update, update and late update passes (no disable, enable or other
    /// callback runs), the tweens of its nodes are paused, and the routines of its components
    /// wait. Starts, physics messages and event deliveries still reach it. Waking puts the
    /// components back in their passes; `mode` says whether paused time resumes or catches up.
    /// Sleep nests: a node asleep of its own stays asleep when an asleep ancestor wakes.
    void SetAsleep(bool asleep, WakeMode mode = WakeMode::Resume);
    bool AsleepSelf() const { return _asleepSelf; }
    bool AsleepInHierarchy() const { return _asleepInHierarchy; }

    // --- hierarchy -------------------------------------------------------------------------
    Node* Parent() const { return _parent; }
    /// Children in order, including ones destroyed this frame (they read IsDestroyed()).
    std::size_t ChildCount() const { return _children.size(); }
    Node* Child(std::size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    /// Re-parents (nullptr: a root of the node's scene). keepWorldPose keeps the world position,
    /// rotation and (as far as possible) scale; otherwise the local values are kept.
    void SetParent(Node* parent, bool keepWorldPose = true);
    /// Makes room for `count` children, so that adopting up to that many (pooled instances
    /// parented in a running frame) allocates nothing.
    void ReserveChildren(std::size_t count) { _children.reserve(count); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Descendant by path of names, "Model/Head"; nullptr when missing.
    Node* Find(std::string_view path) const;
    bool IsChildOf(const Node& ancestor) const;
    /// Creates a child node (active) at the end of the child list.
    Node& CreateChild(std::string name);

    // --- transform (local) -----------------------------------------------------------------
    const Vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const Vec3& p) {
        _localPosition = p;
        PoseChanged();
    }
    const Quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const Quat& q);
    Vec3 LocalEulerAngles() const { return math::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::Euler(degrees)); }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const Vec3& s) {
        _localScale = s;
        PoseChanged();
    }
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    // --- transform (world) -----------------------------------------------------------------
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    /// World scale as the product of the local scales up the chain (ignores skew).
    Vec3 LossyScale() const;
    Vec3 Forward() const { return Rotation() * math::kForward; }
    Vec3 Right() const { return Rotation() * math::kRight; }
    Vec3 Up() const { return Rotation() * math::kUp; }
    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return math::Inverse(Rotation()) * world; }
    /// Moves by a world-space offset.
    void Translate(const Vec3& worldDelta) { SetPosition(Position() + worldDelta); }
    /// Rotates by Euler degrees about the node's own axes.
    void Rotate(const Vec3& localEulerDegrees) { SetLocalRotation(_localRotation * math::Euler(localEulerDegrees)); }
    /// Increases whenever this node's local pose changes (not its parents').
    std::uint64_t PoseVersion() const { return _poseVersion; }
    /// The watch told of this node's pose, parent and layer changes (nullptr: none).
    NodeWatch* Watch() const { return _watch; }
    void SetWatch(NodeWatch* watch) { _watch = watch; }

    // --- components ------------------------------------------------------------------------
    /// Adds a component; on an active node its creation and enable callbacks run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AdoptComponent(std::move(owned));
        return ref;
    }
    /// Adds an already built component (used by the data loader).
    Component& AdoptComponent(std::unique_ptr<Component> component);
    std::size_t ComponentCount() const { return _components.size(); }
    Component* ComponentAt(std::size_t i) const { return i < _components.size() ? _components[i].get() : nullptr; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->IsDestroyed()) continue;
            if (auto* t = As<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components) {
            if (c->IsDestroyed()) continue;
            if (auto* t = As<T>(c.get())) out.push_back(t);
        }
    }
    /// First T on this node or a descendant (depth first); inactive nodes only if asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!IsDestroyed() && (includeInactive || ActiveInHierarchy())) {
            if (T* t = GetComponent<T>()) return t;
        }
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (IsDestroyed() || (!includeInactive && !ActiveInHierarchy())) return;
        GetComponents(out);
        for (const auto& child : _children) child->GetComponentsInChildren(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// First T on this node or an ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent) {
            if (T* t = n->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    // --- messages from the physics layer -----------------------------------------------------
    void SendTriggerEnter(Collider& other);
    void SendTriggerExit(Collider& other);
    void SendCollisionBegin(const Collision& collision);

private:
    /// The component as a T, or null: a final type is told by its exact type, without a cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T>) {
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        } else {
            return dynamic_cast<T*>(c);
        }
    }

    friend class Scene;
    friend class Runtime;
    friend void Destroy(Node* node);
    friend void Destroy(Component* component);

    Node(Scene* scene, std::string name);

    void UpdateActiveInHierarchy(bool parentActive);
    /// Re-derives the subtree's asleep state from the parent's; true when this node changed.
    bool UpdateAsleepInHierarchy(bool parentAsleep, double now);
    /// OnCatchUp for the components of the subtree's nodes that woke (asleep ones are skipped).
    void CatchUpWoken(double now);
    /// After the subtree under this node moved in or out of sleep: the per-phase lists follow,
    /// the runtime's services hear of it, and woken components catch up when asked.
    void AfterSleepChange(WakeMode mode);
    void SetSceneRecursive(Scene* scene);
    void DestroyRecursive();
    /// Marks this node and its ancestors (and the scene, from the root) as holding something
    /// destroyed, so that the end-of-frame sweep walks only the branches that do.
    void MarkHoldsDestroyed();
    /// Removes the destroyed components and children of this node and of the marked branches
    /// below it; clears the marks it passes.
    void RemoveDestroyedChildren(std::vector<std::unique_ptr<Node>>& graveyard,
                                 std::vector<std::unique_ptr<Component>>& graveComponents);
    std::unique_ptr<Node> DetachChild(Node* child);
    void PoseChanged() {
        ++_poseVersion;
        if (_watch) _watch->NodeChanged(*this);
    }

    std::string _name;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _asleepSelf = false;
    bool _asleepInHierarchy = false;
    bool _holdsDestroyed = false; ///< a destroyed component or node is at or below this node
    double _asleepSince = 0.0; ///< game time at which the node last fell asleep
    Scene* _scene = nullptr;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Vec3 _localPosition{0.0f};
    Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 _localScale{1.0f};
    std::uint64_t _poseVersion = 0;
    NodeWatch* _watch = nullptr;
};

/// Destroys a node with its subtree, or one component: callbacks stop at once (disable and
/// destroy callbacks run now), every Ref reads empty, memory is released at the end of frame.
void Destroy(Node* node);
void Destroy(Component* component);

} // namespace encore

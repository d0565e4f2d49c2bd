// The running engine: scenes, the live component list, the frame loop and its hooks, time,
// and typed services (physics world, renderer, routine scheduler, ...). One Runtime exists at a
// time; Runtime::Current() reaches it. Frame order:
//   input -> fixed steps (component fixed updates, physics hook) -> starts + updates ->
//   routines -> tweens -> late updates -> camera -> render -> end of frame (release destroyed
//   objects, then a requested scene load).
#pragma once

#include "engine/scene/Scene.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace encore {

/// Points of the frame where engine modules hook in.
enum class FramePhase { Input, FixedStep, Routines, Tweens, Camera, Render, EndOfFrame, Count };

/// A module's per-runtime state (physics world, scheduler, renderer, ...).
class Service {
public:
    virtual ~Service() = default;
    /// Sleep changed in `root`'s subtree: it fell asleep (`asleep`), woke, or was destroyed
    /// with asleep nodes in it (not asleep, WakeMode::Resume). Runs at once, at any point of
    /// the frame.
    virtual void OnSleepChanged(Node& root, bool asleep, WakeMode mode) {
        (void)root;
        (void)asleep;
        (void)mode;
    }
    /// A sleep batch (Runtime::BeginSleepBatch) ended: the changes it noted may be settled now.
    virtual void OnSleepBatchEnd() {}
};

class Runtime {
public:
    /// Loads a scene's content into an empty scene; returns false (after logging) when the scene
    /// cannot be loaded.
    using SceneLoader = std::function<bool(Scene& scene, const std::string& name)>;

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The live runtime (nullptr when none exists).
    static Runtime* Current();
    static Runtime& Get();

    // --- frame loop ------------------------------------------------------------------------
    /// Runs one frame of `realDeltaSeconds` (scaled by the time scale for game time).
    void Step(double realDeltaSeconds);
    /// Headless frame: exactly 1/60 s.
    void StepHeadless() { Step(1.0 / 60.0); }
    /// Hooks run in the order they were added within a phase; the id removes one.
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);
    /// Headless: the millisecond tick follows game time instead of the wall clock.
    void SetHeadless(bool headless) { _headless = headless; }
    bool Headless() const { return _headless; }

    // --- scenes ------------------------------------------------------------------------------
    void SetSceneLoader(SceneLoader loader) { _loader = std::move(loader); }
    /// Asks for a scene load at the end of the current frame (the old scene is destroyed first).
    void LoadScene(std::string name);
    /// Loads at once (boot and tests): destroys the active scene and loads the named one; false
    /// (after logging) when there is no loader or the loader failed.
    bool LoadSceneNow(const std::string& name);
    Scene& ActiveScene() { return *_active; }
    /// The scene holding nodes that survive loads.
    Scene& SurvivingScene() { return *_surviving; }
    /// Moves a node (made a root first) into the surviving scene.
    void MarkSurviveLoads(Node& node);
    bool HasPendingSceneLoad() const { return !_pendingScene.empty(); }

    // --- look-ups ------------------------------------------------------------------------------
    /// First live component of type T on an active node, in creation order.
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* c : _components) {
            if (!c || c->IsDestroyed()) continue;
            if (!includeInactive && !c->GetNode().ActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        FindComponents(out, includeInactive);
        return out;
    }
    /// The same into `out` (cleared first), reusing its storage.
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        ForEachComponent<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    }
    /// Calls `visit(T&)` for each of them in turn, building no list.
    template <class T, class Visit>
    void ForEachComponent(Visit&& visit, bool includeInactive = false) const {
        for (Component* c : _components) {
            if (!c || c->IsDestroyed()) continue;
            if (!includeInactive && !c->GetNode().ActiveInHierarchy()) continue;
            if (auto* t = dynamic_cast<T*>(c)) visit(*t);
        }
    }
    /// First active node with the tag, in scene order (active scene, then the surviving one).
    Node* FindWithTag(std::string_view tag) const;

    // --- application events ----------------------------------------------------------------
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // --- services ----------------------------------------------------------------------------
    /// The service of type T, or nullptr: one read of the slot its type was given, no lookup.
    template <class T>
    T* FindService() const {
        const std::size_t slot = ServiceSlot<T>();
        return slot < _serviceSlots.size() ? static_cast<T*>(_serviceSlots[slot]) : nullptr;
    }
    /// The service of type T, created (T(Runtime&)) on first use.
    template <class T>
    T& GetService() {
        if (T* s = FindService<T>()) return *s;
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        const std::size_t slot = ServiceSlot<T>();
        _serviceOrder.push_back({std::move(owned), slot});
        if (_serviceSlots.size() <= slot) _serviceSlots.resize(slot + 1, nullptr);
        _serviceSlots[slot] = &ref;
        return ref;
    }

    // --- time (read through Time) --------------------------------------------------------------
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    /// Frames per second the window paces the loop at when the display does not (no vsync).
    int targetFrameRate = 60;
    double gameTime = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    std::uint64_t TickMs() const;

    /// True while some node is asleep (Node::SetAsleep).
    bool AnyAsleep() const { return _asleepNodes > 0; }
    /// Sleep changes made between these two calls (they nest) are settled together: services
    /// hear of each at once but may wait for the end of the batch to act on them, and the nodes
    /// woken catching up get their components' OnCatchUp after that, in the order they woke.
    /// Waking a whole course piece this way costs one settling instead of one per subtree.
    void BeginSleepBatch() { ++_sleepBatch; }
    void EndSleepBatch();
    bool InSleepBatch() const { return _sleepBatch > 0; }

    /// Components ever registered: it changes whenever a component comes in, so a list of
    /// components kept elsewhere knows when it may lack one.
    std::uint64_t RegisteredComponents() const { return _registeredComponents; }
    /// Number of live components (for tests and benchmarks).
    std::size_t ComponentCount() const { return _components.size() - _freeComponentSlots; }

private:
    friend class Node;
    friend class Component;
    friend void Destroy(Node* node);
    friend void Destroy(Component* component);

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    /// A component enabled on an active, awake node joins the lists of the frame callbacks its
    /// type implements (in creation order); disabled, deactivated, asleep or destroyed, it
    /// leaves them.
    void ListForPhases(Component* c);
    void UnlistFromPhases(Component* c);
    /// Unlists a component whose node fell asleep or that was disabled; inside a sleep batch or
    /// a node's switch-off it only marks it, and the end of the outermost of them takes every
    /// marked one out of each list in one pass.
    void UnlistSoon(Component* c);
    /// A node's switch-off (Node::SetActive) in progress: its subtree's components leave the
    /// lists together at the end instead of one shift of each list per component.
    void BeginSwitchOff() { ++_switchOff; }
    void EndSwitchOff();
    void DropAllLeaving();
    void NotifySleepChanged(Node& root, bool asleep, WakeMode mode);
    /// Calls one frame callback on its list: started, active and enabled components that existed
    /// when the pass began, in creation order.
    void RunPhase(int phase);
    static std::uint8_t PhaseBit(int phase);
    static std::vector<Component*>::iterator PhasePosition(std::vector<Component*>& list, const Component* c);
    void RunHooks(FramePhase phase);
    void RunPendingStarts();
    void EndOfFrame();
    void ReleaseDestroyed();
    bool DoLoadScene(const std::string& name);

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _surviving;
    std::vector<Component*> _components; // creation order; nullptr where released
    std::size_t _freeComponentSlots = 0;
    std::uint64_t _registeredComponents = 0;
    /// Enabled components whose type implements one frame callback (fixed update, update, late
    /// update), in creation order. `cursor` is the entry being called while a pass runs: a
    /// component listed or unlisted before it moves it, so the pass neither skips nor repeats one.
    struct PhaseList {
        std::vector<Component*> members;
        std::ptrdiff_t cursor = -1;
        bool running = false;
        std::vector<Component*> leaving; ///< marked to leave when the open sleep batch ends
    };
    PhaseList _phases[3];
    /// Takes out of `list` the components marked leaving it (see UnlistSoon).
    static void DropLeaving(PhaseList& list, std::uint8_t bit);
    std::vector<Component*> _pendingStart;
    std::size_t _asleepNodes = 0; ///< nodes asleep of their own (Node::SetAsleep)
    int _sleepBatch = 0;          ///< open sleep batches
    int _switchOff = 0;           ///< node switch-offs under way
    std::vector<ObjectHandle> _batchWoken; ///< nodes woken catching up in the open batch
    static constexpr std::size_t kBatchWokenRoom = 256;
    struct Hook {
        int id;
        std::function<void()> fn;
    };
    std::vector<Hook> _hooks[static_cast<int>(FramePhase::Count)];
    int _nextHookId = 1;
    SceneLoader _loader;
    std::string _pendingScene;
    bool _headless = false;
    double _fixedAccumulator = 0.0;
    bool _destroyedThisFrame = false;
    /// The services in creation order (they go newest first), for the calls every one of them
    /// hears without a lookup.
    struct ServiceEntry {
        std::unique_ptr<Service> service;
        std::size_t slot;
    };
    std::vector<ServiceEntry> _serviceOrder;
    /// Every service type gets a slot, the same in every runtime, the first time it is asked for.
    static std::size_t NewServiceSlot();
    template <class T>
    static std::size_t ServiceSlot() {
        static const std::size_t slot = NewServiceSlot();
        return slot;
    }
    std::vector<Service*> _serviceSlots; ///< by slot; nullptr where the runtime has none
    std::uint64_t _startWallMs = 0;
    static constexpr std::size_t kGraveRoom = 256;
    std::vector<std::unique_ptr<Node>> _graveNodes;
    std::vector<std::unique_ptr<Component>> _graveComponents;
    double _realTime = 0.0;
};

} // namespace encore

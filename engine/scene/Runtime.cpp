/*
 * Drives the frame: Step advances the clocks, runs the fixed steps that are due, then pending
 * starts, update, late update and the hooks between them, and finally frees what was destroyed and
 * loads a requested scene. Components sit in one list per phase, sorted by creation order. A
 * running pass keeps its cursor in the list, and listing or unlisting corrects it, so callbacks
 * may change the list under the pass. Removals during a sleep batch or switch-off are collected
 * and dropped in one sweep when the outermost one ends.
 */
#include "engine/scene/Runtime.h"

#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <chrono>

namespace encore {

namespace {

Runtime* g_current = nullptr;
constexpr double kFixedStep = 0.02;
constexpr int kMaxFixedStepsPerFrame = 8;

std::uint64_t WallMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The first active node with the tag at or below `node`, depth first (a look-up per frame builds
// no list).
Node* FirstWithTag(const Node& node, std::string_view tag) {
    // An inactive node hides its whole subtree from the search.
    if (!node.ActiveInHierarchy()) return nullptr;
    if (node.CompareTag(tag)) return const_cast<Node*>(&node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (Node* found = FirstWithTag(*node.Child(i), tag)) return found;
    }
    return nullptr;
}

} // namespace

Runtime::Runtime()
    : _active(std::make_unique<Scene>("")), _surviving(std::make_unique<Scene>("SurviveLoads")),
      _startWallMs(WallMs()) {
    if (g_current) Log::Error("Runtime: a second runtime was created while one is live");
    g_current = this;
    // Room for what a running frame destroys (a spawner and its burst) before the first level
    // unload sizes the lists for good.
    _graveNodes.reserve(kGraveRoom);
    _batchWoken.reserve(kBatchWokenRoom);
    for (PhaseList& list : _phases) list.leaving.reserve(kBatchWokenRoom);
    _graveComponents.reserve(kGraveRoom);
}

Runtime::~Runtime() {
    // Scenes go first so that components can still reach the services while they are destroyed.
    _active->Clear();
    _surviving->Clear();
    _pendingStart.clear();
    _graveNodes.clear();
    _graveComponents.clear();
    while (!_serviceOrder.empty()) { // newest first; a service leaves the lists before it goes
        ServiceEntry entry = std::move(_serviceOrder.back());
        _serviceOrder.pop_back();
        _serviceSlots[entry.slot] = nullptr;
        entry.service.reset();
    }
    g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

// The counter belongs to the process, not to a runtime, so a slot number means the same in a
// runtime created later.
std::size_t Runtime::NewServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

// Needs a live runtime; code that may run without one asks Current and checks for null.
Runtime& Runtime::Get() { return *g_current; }

std::uint64_t Runtime::TickMs() const {
    // Headless time is the sum of the frame deltas, so it does not depend on how fast the machine
    // runs. Adding 0.5 rounds to the nearest millisecond: 0.0166 s gives 17, not 16.
    if (_headless) return static_cast<std::uint64_t>(_realTime * 1000.0 + 0.5);
    return WallMs() - _startWallMs;
}

int Runtime::AddHook(FramePhase phase, std::function<void()> hook) {
    const int id = _nextHookId++;
    _hooks[static_cast<int>(phase)].push_back(Hook{id, std::move(hook)});
    return id;
}

// Ids are unique across the phases, so the first match ends the search.
void Runtime::RemoveHook(int id) {
    for (auto& list : _hooks) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id == id) {
                list.erase(it);
                return;
            }
        }
    }
}

void Runtime::RunHooks(FramePhase phase) {
    auto& list = _hooks[static_cast<int>(phase)];
    for (std::size_t i = 0; i < list.size(); ++i) list[i].fn();
}

void Runtime::RegisterComponent(Component* c) {
    c->_runtimeIndex = _components.size();
    // This number only grows and stays with the component, unlike _runtimeIndex, which compaction
    // rewrites. The phase lists are sorted by it.
    c->_creationOrder = _registeredComponents++;
    _components.push_back(c);
    // Any registered component may await its start and join the phase lists later, in a running
    // frame (a pooled instance coming into play): their room grows here, where making a
    // component allocates anyway.
    const auto roomForAll = [this](std::vector<Component*>& list) {
        // Doubling spares most registrations the reallocation: the 100th entry with room for 99
        // makes room for 200.
        if (list.capacity() < _components.size()) list.reserve(2 * _components.size());
    };
    roomForAll(_pendingStart);
    for (PhaseList& list : _phases) roomForAll(list.members);
}

std::uint8_t Runtime::PhaseBit(int phase) {
    static constexpr std::uint8_t kBits[3] = {Component::kFixedUpdatePhase, Component::kUpdatePhase,
                                              Component::kLateUpdatePhase};
    return kBits[phase];
}

// Binary search by creation order: the position of c, or the one where it has to be inserted.
std::vector<Component*>::iterator Runtime::PhasePosition(std::vector<Component*>& list, const Component* c) {
    return std::lower_bound(list.begin(), list.end(), c->_creationOrder,
                            [](const Component* m, std::uint64_t order) { return m->_creationOrder < order; });
}

void Runtime::ListForPhases(Component* c) {
    if (c->_node && c->_node->AsleepInHierarchy()) return;
    for (int p = 0; p < 3; ++p) {
        const std::uint8_t bit = PhaseBit(p);
        // The old entry is still in members, so inserting again would list the component twice;
        // clearing the mark is enough to make DropLeaving pass over it.
        if (c->_leavingPhases & bit) { // woke again in the sleep batch it fell asleep in: still there
            c->_leavingPhases = static_cast<std::uint8_t>(c->_leavingPhases & ~bit);
            c->_listedPhases |= bit;
            continue;
        }
        if ((c->_listedPhases & bit) || (c->_withoutPhases & bit)) continue;
        PhaseList& list = _phases[p];
        const auto at = PhasePosition(list.members, c);
        // An insertion at or before the cursor pushes the running component one place on. With the
        // cursor at 4 and an insertion at 2 it now sits at 5; without the correction it would be
        // called a second time.
        if (list.running && at - list.members.begin() <= list.cursor) ++list.cursor;
        list.members.insert(at, c);
        c->_listedPhases |= bit;
    }
}

void Runtime::UnlistFromPhases(Component* c) {
    for (int p = 0; p < 3; ++p) {
        const std::uint8_t bit = PhaseBit(p);
        if (!(c->_listedPhases & bit)) continue;
        PhaseList& list = _phases[p];
        const auto at = PhasePosition(list.members, c);
        if (at == list.members.end() || *at != c) continue;
        // The opposite case: when the component at cursor 4 takes itself out, the next one slides
        // into 4. Stepping back to 3 lets the loop's increment land on it instead of skipping it.
        if (list.running && at - list.members.begin() <= list.cursor) --list.cursor;
        list.members.erase(at);
        c->_listedPhases = static_cast<std::uint8_t>(c->_listedPhases & ~bit);
    }
}

// Outside a batch the component leaves at once. Inside one, only its mark changes from listed to
// leaving and it is queued; its entry stays in members until DropLeaving.
void Runtime::UnlistSoon(Component* c) {
    if (_sleepBatch == 0 && _switchOff == 0) {
        UnlistFromPhases(c);
        return;
    }
    for (int p = 0; p < 3; ++p) {
        const std::uint8_t bit = PhaseBit(p);
        if (!(c->_listedPhases & bit)) continue;
        c->_listedPhases = static_cast<std::uint8_t>(c->_listedPhases & ~bit);
        c->_leavingPhases |= bit;
        _phases[p].leaving.push_back(c);
    }
}

// One pass over the list however many leave: the stretches between the leaving entries move
// down once each (instead of the whole tail once per entry).
void Runtime::DropLeaving(PhaseList& list, std::uint8_t bit) {
    if (list.leaving.empty()) return;
    // Sorted like members, so each search can begin at `read` and the sweep only moves forward.
    std::sort(list.leaving.begin(), list.leaving.end(),
              [](const Component* a, const Component* b) { return a->_creationOrder < b->_creationOrder; });
    std::vector<Component*>& members = list.members;
    std::size_t write = 0, read = 0;
    bool any = false;
    std::ptrdiff_t before = 0; // entries taken out at or before the running pass's cursor
    for (Component* c : list.leaving) {
        // A component that left, came back and left again is queued twice; its first entry clears
        // the mark and the second ends here.
        if (!(c->_leavingPhases & bit)) continue; // listed again since
        c->_leavingPhases = static_cast<std::uint8_t>(c->_leavingPhases & ~bit);
        const auto at = std::lower_bound(members.begin() + static_cast<std::ptrdiff_t>(read), members.end(), c->_creationOrder,
                                         [](const Component* m, std::uint64_t order) { return m->_creationOrder < order; });
        if (at == members.end() || *at != c) continue;
        const auto i = static_cast<std::size_t>(at - members.begin());
        if (!any) {
            write = i;
            any = true;
        } else {
            // Example with ten members, of which indexes 2 and 5 leave: the first sets write 2 and
            // read 3; the second moves 3..4 down to 2 and sets write 4 and read 6. The tail 6..9
            // then goes to 4, and the size becomes 8.
            std::move(members.begin() + static_cast<std::ptrdiff_t>(read), at, members.begin() + static_cast<std::ptrdiff_t>(write));
            write += i - read;
        }
        read = i + 1;
        // `i` counts in the old layout, so the cursor keeps its old value until the sweep is over.
        // With the cursor at 5 and 2 and 5 leaving, it ends at 3, and the next step reaches old
        // index 6.
        if (list.running && static_cast<std::ptrdiff_t>(i) <= list.cursor) ++before;
    }
    list.leaving.clear();
    if (!any) return;
    std::move(members.begin() + static_cast<std::ptrdiff_t>(read), members.end(), members.begin() + static_cast<std::ptrdiff_t>(write));
    members.resize(write + (members.size() - read));
    list.cursor -= before;
}

void Runtime::NotifySleepChanged(Node& root, bool asleep, WakeMode mode) {
    // Index loop: a service may be made while one hears of the change.
    for (std::size_t i = 0; i < _serviceOrder.size(); ++i) _serviceOrder[i].service->OnSleepChanged(root, asleep, mode);
}

void Runtime::DropAllLeaving() {
    for (int p = 0; p < 3; ++p) DropLeaving(_phases[p], PhaseBit(p));
}

void Runtime::EndSwitchOff() {
    // Switch-offs nest, and only the outermost one drops the leaving entries. If a sleep batch is
    // still open, the drop is left to EndSleepBatch, which in turn defers to an open switch-off.
    if (_switchOff == 0 || --_switchOff > 0 || _sleepBatch > 0) return;
    DropAllLeaving();
}

void Runtime::EndSleepBatch() {
    if (_sleepBatch == 0 || --_sleepBatch > 0) return;
    if (_switchOff == 0) DropAllLeaving();
    for (std::size_t i = 0; i < _serviceOrder.size(); ++i) _serviceOrder[i].service->OnSleepBatchEnd();
    // Index loop: a catch-up may start a batch of its own, which lists after these.
    for (std::size_t i = 0; i < _batchWoken.size(); ++i) {
        // The batch holds handles, not pointers: a node destroyed since it woke resolves to null
        // and is skipped.
        if (auto* node = static_cast<Node*>(ObjectTable::Resolve(_batchWoken[i]))) node->CatchUpWoken(gameTime);
    }
    _batchWoken.clear();
}

void Runtime::RunPhase(int phase) {
    PhaseList& list = _phases[phase];
    const std::uint8_t bit = PhaseBit(phase);
    const std::uint64_t existing = _registeredComponents; // components made during the pass wait
    bool unimplemented = false;
    list.running = true;
    for (list.cursor = 0; list.cursor < static_cast<std::ptrdiff_t>(list.members.size()); ++list.cursor) {
        Component* c = list.members[static_cast<std::size_t>(list.cursor)];
        // The list is in creation order, so the first component made during the pass means that
        // the rest are new as well.
        if (c->_creationOrder >= existing) break;
        if (!c->_started || !c->IsActiveAndEnabled()) continue;
        switch (phase) {
        case 0: c->OnFixedUpdate(); break;
        case 1: c->OnUpdate(); break;
        default: c->OnLateUpdate(); break;
        }
        // The mark can be set by the callback itself, so it is read after the call. Removal waits
        // for the end of the pass, because erasing here would upset the cursor; ListForPhases then
        // keeps such components out.
        unimplemented = unimplemented || (c->_withoutPhases & bit);
    }
    list.running = false;
    list.cursor = -1;
    if (!unimplemented) return;
    std::erase_if(list.members, [bit](Component* c) {
        if (!(c->_withoutPhases & bit)) return false;
        c->_listedPhases = static_cast<std::uint8_t>(c->_listedPhases & ~bit);
        return true;
    });
}

void Runtime::UnregisterComponent(Component* c) {
    UnlistFromPhases(c);
    if (c->_runtimeIndex < _components.size() && _components[c->_runtimeIndex] == c) {
        // A hole instead of an erase keeps the other components' indexes valid, and loops over the
        // list can go on. ReleaseDestroyed closes the holes later.
        _components[c->_runtimeIndex] = nullptr;
        ++_freeComponentSlots;
    }
    c->_runtimeIndex = static_cast<std::size_t>(-1);
}

void Runtime::RunPendingStarts() {
    // Starts may create components whose own starts are appended and run in this same pass.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        // An entry skipped as inactive is still lost in the clear below, so the component must be
        // queued again to get its OnStart.
        if (c->IsDestroyed() || c->_started || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a component queued twice starts once.
        c->_started = true;
        c->OnStart();
    }
    _pendingStart.clear();
}

void Runtime::Step(double realDeltaSeconds) {
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    _realTime += realDeltaSeconds;
    // Scaled time drives gameTime, the fixed steps and deltaTime; _realTime and unscaledDeltaTime
    // ignore timeScale.
    const double scaledExact = realDeltaSeconds * timeScale;
    const auto scaled = static_cast<float>(scaledExact);
    gameTime += scaledExact;

    RunHooks(FramePhase::Input);

    _fixedAccumulator += scaledExact;
    int steps = 0;
    // A 0.05 s frame runs two steps and carries 0.01 s over. The tolerance lets a sum that
    // rounding left just short of 0.02 count as a full step.
    while (_fixedAccumulator + 1e-9 >= kFixedStep) {
        _fixedAccumulator -= kFixedStep;
        // At most 8 steps run, 0.16 s of game time. A 0.5 s frame owes 25: eight run, and the
        // ninth turn discards the rest.
        if (++steps > kMaxFixedStepsPerFrame) {
            _fixedAccumulator = 0.0; // a very long frame: drop the backlog instead of spiralling
            break;
        }
        inFixedStep = true;
        // Callbacks of a fixed step read the step length here; the frame's own delta is put back
        // after the loop.
        deltaTime = static_cast<float>(kFixedStep);
        RunPendingStarts();
        RunPhase(0);
        RunHooks(FramePhase::FixedStep);
        inFixedStep = false;
    }

    deltaTime = scaled;
    // Run again for components made in the fixed steps, and for frames too short to have had one,
    // so that they start before their first update.
    RunPendingStarts();
    RunPhase(1);
    RunHooks(FramePhase::Routines);
    RunHooks(FramePhase::Tweens);
    RunPhase(2);
    RunHooks(FramePhase::Camera);
    RunHooks(FramePhase::Render);
    EndOfFrame();
}

void Runtime::EndOfFrame() {
    ReleaseDestroyed();
    if (!_pendingScene.empty()) {
        // The request is taken out before loading, so a LoadScene call made during the load
        // survives and is served at the end of the next frame.
        std::string name = std::move(_pendingScene);
        _pendingScene.clear();
        DoLoadScene(name);
        ReleaseDestroyed();
    }
    RunHooks(FramePhase::EndOfFrame);
}

void Runtime::ReleaseDestroyed() {
    if (!_destroyedThisFrame) return;
    _destroyedThisFrame = false;
    _active->RemoveDestroyed(_graveNodes, _graveComponents);
    _surviving->RemoveDestroyed(_graveNodes, _graveComponents);
    // Must come before the graves are emptied: the list holds plain pointers, which would dangle
    // and be read by the next start pass.
    std::erase_if(_pendingStart, [](Component* c) { return c->IsDestroyed(); });
    _graveComponents.clear();
    // Destroying the nodes here also frees the components they still own.
    _graveNodes.clear();
    // Compact the component list once it is mostly holes (never during a traversal).
    if (_freeComponentSlots > 64 && _freeComponentSlots * 2 > _components.size()) {
        std::size_t w = 0;
        for (Component* c : _components) {
            if (!c) continue;
            c->_runtimeIndex = w;
            _components[w++] = c;
        }
        _components.resize(w);
        _freeComponentSlots = 0;
    }
}

// Only notes the name for EndOfFrame. A later call in the same frame replaces an earlier one, and
// an empty name cancels the request.
void Runtime::LoadScene(std::string name) { _pendingScene = std::move(name); }

// Drops any noted request and frees the old scene's objects before returning, so it must not be
// called from a callback of one of them.
bool Runtime::LoadSceneNow(const std::string& name) {
    _pendingScene.clear();
    const bool loaded = DoLoadScene(name);
    ReleaseDestroyed();
    return loaded;
}

bool Runtime::DoLoadScene(const std::string& name) {
    for (std::size_t i = 0; i < _active->RootCount(); ++i) Destroy(_active->Root(i));
    // Set by hand so that the release below cannot return early.
    _destroyedThisFrame = true;
    ReleaseDestroyed();
    // The old scene is gone from here on: when loading fails, the active scene is this new one,
    // with whatever the loader managed to add. The surviving scene is not touched.
    _active = std::make_unique<Scene>(name);
    if (!_loader) {
        Log::Error("Runtime: no scene loader is installed; scene '" + name + "' is empty");
        return false;
    }
    if (!_loader(*_active, name)) {
        Log::Error("Runtime: scene '" + name + "' could not be loaded");
        return false;
    }
    return true;
}

void Runtime::MarkSurviveLoads(Node& node) {
    if (node.IsDestroyed()) return;
    // Only roots can change scenes, so a child is first made a root of its own scene, keeping its
    // world pose.
    if (node.Parent()) node.SetParent(nullptr, true);
    if (node.GetScene() == _surviving.get()) return;
    std::unique_ptr<Node> owned = node.GetScene()->DetachRoot(&node);
    if (owned) _surviving->AdoptRoot(std::move(owned));
}

Node* Runtime::FindWithTag(std::string_view tag) const {
    // The active scene is searched first, so its match wins over one in the surviving scene.
    for (const Scene* scene : {_active.get(), _surviving.get()}) {
        for (std::size_t i = 0; i < scene->RootCount(); ++i) {
            if (Node* found = FirstWithTag(*scene->Root(i), tag)) return found;
        }
    }
    return nullptr;
}

void Runtime::SendApplicationPause(bool paused) {
    // The count is taken up front, so components registered by a callback do not get this message.
    const std::size_t n = _components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _components[i];
        if (c && c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void Runtime::SendApplicationQuit() {
    const std::size_t n = _components.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Read from the list by index each time, since a callback that registers a component may
        // move the list's storage; holes read as null.
        Component* c = _components[i];
        if (c && c->IsActiveAndEnabled()) c->OnApplicationQuit();
    }
}

} // namespace encore

// Small scene builders and a recording component shared by the physics tests.
#pragma once

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "tests/support/TestRuntime.h"

#include <functional>
#include <string>
#include <vector>

namespace encore::test {

/// Writes "<node>.<event>:<other node>" for every contact message its node receives.
class ContactRecorder final : public Component {
public:
    // Keeps a reference, so the log must outlive the recorder. Several recorders can share one
    // log, which then shows the order of messages across nodes.
    explicit ContactRecorder(std::vector<std::string>& log) : _log(log) {}
    std::function<void(Collider& other)> onEnter;
    std::function<void(const Collision&)> onCollision;
    Collision lastCollision;

protected:
    void OnTriggerEnter(Collider& other) override {
        // Written before the hook runs, because the hook may destroy the other node, and its name
        // is needed here.
        _log.push_back(GetNode().Name() + ".enter:" + other.GetNode().Name());
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { _log.push_back(GetNode().Name() + ".exit:" + other.GetNode().Name()); }
    void OnCollisionBegin(const Collision& c) override {
        // The collider can be empty, in which case "?" stands in for the name.
        _log.push_back(GetNode().Name() + ".collision:" + (c.collider ? c.collider->GetNode().Name() : "?"));
        lastCollision = c;
        if (onCollision) onCollision(c);
    }

private:
    std::vector<std::string>& _log;
};

/// Moves its node by a fixed world velocity in every physics step (what a lane mover does).
class FixedMover final : public Component {
public:
    explicit FixedMover(Vec3 velocity) : velocity(velocity) {}
    Vec3 velocity;

protected:
    // Speed times step length gives the distance per step: 5 m/s over 0.02 s is 0.1 m.
    void OnFixedUpdate() override { GetNode().Translate(velocity * PhysicsWorld::kFixedStep); }
};

// Adds no RigidBody, so the box is static unless the caller adds one. `size` is the full edge
// length: height 1 centred at y = -0.5 puts the top face at y = 0.
inline Node& MakeBox(Scene& scene, const std::string& name, Vec3 position, Vec3 size, bool trigger, int layer = 0) {
    Node& n = scene.CreateNode(name);
    n.SetLayer(layer);
    n.SetLocalPosition(position);
    auto& box = n.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return n;
}

// Counts exact matches only, so both node names and the event must agree.
inline int Count(const std::vector<std::string>& log, const std::string& entry) {
    int n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
}

} // namespace encore::test

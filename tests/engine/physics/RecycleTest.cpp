#include "engine/physics/PhysicsMemory.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

using test::ContactRecorder;
using test::MakeBox;

// A walker: a kinematic body with a solid capsule and a trigger sphere on a child, as an
// interactive character has; it is switched off and on as it leaves and comes back into range.
struct Walker {
    Node& node;
    Node& sensor;
};

// `log`, when given, records the walker's contacts.
Walker MakeWalker(Scene& scene, std::vector<std::string>* log, Node* parent = nullptr) {
    Node& n = parent ? parent->CreateChild("walker") : scene.CreateNode("walker");
    n.AddComponent<RigidBody>().SetIsKinematic(true);
    n.AddComponent<CapsuleCollider>();
    if (log) n.AddComponent<ContactRecorder>(*log);
    Node& sensor = n.CreateChild("sensor");
    sensor.AddComponent<SphereCollider>().SetIsTrigger(true);
    return {n, sensor};
}

TEST(PhysicsRecycleTest, SwitchingBodiesAndCollidersOffAndOnReachesNoHeap) {
    test::TestRuntime t;
    std::vector<std::string> log;
    MakeBox(t.scene(), "gate", {0, 0, 10}, {4, 4, 1}, true);
    Walker w = MakeWalker(t.scene(), &log);
    t.Frames(2);

    // First round: the world's spare entries and lists grow to what the walker needs.
    w.node.SetActive(false);
    t.Frames(1);
    w.node.SetActive(true);
    t.Frames(1);

    const std::uint64_t before = test::AllocationCount();
    for (int round = 0; round < 10; ++round) {
        w.node.SetActive(false);
        t.Frames(1);
        w.node.SetActive(true);
        t.Frames(1);
        w.sensor.SetActive(false); // a collider alone, under a live body
        t.Frames(1);
        w.sensor.SetActive(true);
        t.Frames(1);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);

    // The recycled entries still stand for the walker: moved into the gate, its capsule and its
    // sensor are each reported to the body's node once.
    ASSERT_TRUE(log.empty());
    w.node.SetLocalPosition({0, 0, 10});
    t.Frames(2);
    EXPECT_EQ(test::Count(log, "walker.enter:gate"), 2);
}

// A pool's instances are built switched off and first come into the world in a running frame;
// room made for them while the level is built means their first entry reaches no heap either.
TEST(PhysicsRecycleTest, DormantInstancesComeInWithoutTheHeapOnceRoomIsMade) {
    test::TestRuntime t;
    MakeBox(t.scene(), "gate", {0, 0, 10}, {4, 4, 1}, true);
    Node& pool = t.scene().CreateNode("pool");
    pool.SetActive(false);
    std::vector<Walker> dormant;
    for (int i = 0; i < 3; ++i) {
        dormant.push_back(MakeWalker(t.scene(), nullptr, &pool));
        dormant.back().node.SetLocalPosition({20.0f * static_cast<float>(i + 1), 0, 0}); // apart
        dormant.back().node.SetActive(false);
    }
    pool.SetActive(true);
    t.Frames(2);
    t.runtime.GetService<PhysicsWorld>().ReserveForDormant();

    const std::uint64_t before = test::AllocationCount();
    for (Walker& w : dormant) {
        w.node.SetActive(true);
        t.Frames(1);
    }
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(t.runtime.GetService<PhysicsWorld>().ColliderCount(), 1u + 2u * dormant.size());

    // The entries made ahead stand for the walkers as any others do: each capsule and sensor
    // rides on its own walker's body.
    for (Walker& w : dormant) {
        const RigidBody* body = w.node.GetComponent<RigidBody>();
        EXPECT_EQ(w.node.GetComponent<CapsuleCollider>()->AttachedRigidBody(), body);
        EXPECT_EQ(w.sensor.GetComponent<SphereCollider>()->AttachedRigidBody(), body);
    }
}

// A pooled throw is built switched off with none of its models on, and comes back in a run with
// the one picked: its parked body has room for the parts it comes back with.
TEST(PhysicsRecycleTest, AParkedBodyComingBackWithAPartItNeverHadReachesNoHeap) {
    test::TestRuntime t;
    struct Throw {
        Node* node;
        Node* model;
    };
    std::vector<Throw> throws;
    for (int i = 0; i < 2; ++i) {
        Node& node = t.scene().CreateNode("thrown");
        node.SetLocalPosition({20.0f * static_cast<float>(i), 0, 0}); // apart
        node.AddComponent<RigidBody>().SetIsKinematic(true);
        Node& model = node.CreateChild("model");
        model.SetActive(false); // built off: its collider has never been in the world
        model.AddComponent<BoxCollider>();
        throws.push_back({&node, &model});
    }
    t.Frames(1);
    for (const Throw& th : throws) th.node->SetActive(false);
    t.Frames(1);
    t.runtime.GetService<PhysicsWorld>().ReserveForDormant();
    // The first throw makes the world's own lists as long as a throw needs them.
    for (Node* n : {throws[0].model, throws[0].node}) n->SetActive(true);
    t.Frames(1);

    const std::uint64_t before = test::AllocationCount();
    for (Node* n : {throws[1].model, throws[1].node}) n->SetActive(true);
    t.Frames(1);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(throws[1].model->GetComponent<BoxCollider>()->AttachedRigidBody(), throws[1].node->GetComponent<RigidBody>());
}

TEST(PhysicsRecycleTest, AColliderLeavingWithItsBodyBecomesStaticAndComesBack) {
    test::TestRuntime t;
    std::vector<std::string> log;
    MakeBox(t.scene(), "gate", {0, 0, 10}, {4, 4, 1}, true);
    Walker w = MakeWalker(t.scene(), &log);
    auto& body = *w.node.GetComponent<RigidBody>();
    t.Frames(1);
    for (int round = 0; round < 3; ++round) {
        body.SetEnabled(false); // the capsule and the sensor stay, now static
        t.Frames(1);
        body.SetEnabled(true);
        t.Frames(1);
    }
    w.node.SetLocalPosition({0, 0, 10});
    t.Frames(2);
    EXPECT_EQ(test::Count(log, "walker.enter:gate"), 2);
}

// A crate with two solid boxes (one on a child) dropped from `height` with a sideways push.
Node& MakeCrate(Scene& scene, float height) {
    Node& n = scene.CreateNode("crate");
    n.SetPosition({0.3f, height, 0.0f});
    n.SetEulerAngles({0.0f, 0.0f, 20.0f});
    n.AddComponent<RigidBody>();
    n.AddComponent<BoxCollider>();
    Node& lid = n.CreateChild("lid");
    lid.SetLocalPosition({0.0f, 0.6f, 0.0f});
    lid.AddComponent<BoxCollider>().SetSize({1.2f, 0.2f, 1.2f});
    return n;
}

// A body switched off and on keeps its simulation objects; it must then move exactly as a body
// built afresh in the same place: same fall, same bounces, same contacts.
TEST(PhysicsRecycleTest, ABodySwitchedOffAndOnMovesExactlyAsANewOne) {
    struct Run {
        std::vector<std::string> log;
        std::vector<Vec3> path;
    };
    const auto play = [](bool recycled) {
        test::TestRuntime t;
        Run run;
        MakeBox(t.scene(), "floor", {0, -0.5f, 0}, {20, 1, 20}, false);
        Node* crate = &MakeCrate(t.scene(), 3.0f);
        if (recycled) {
            // It falls and bounces a while, is switched off, put back at the start and on again.
            t.Frames(40);
            crate->SetActive(false);
            t.Frames(1);
            crate->SetPosition({0.3f, 3.0f, 0.0f});
            crate->SetEulerAngles({0.0f, 0.0f, 20.0f});
            crate->SetActive(true);
        } else {
            crate->SetActive(false);
            t.Frames(41);
            Destroy(crate);
            crate = &MakeCrate(t.scene(), 3.0f);
        }
        crate->AddComponent<ContactRecorder>(run.log);
        crate->GetComponent<RigidBody>()->AddForce({2.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
        for (int i = 0; i < 90; ++i) {
            t.Frames(1);
            run.path.push_back(crate->Position());
        }
        return run;
    };
    const Run fresh = play(false);
    const Run recycled = play(true);
    EXPECT_FALSE(fresh.log.empty());
    EXPECT_EQ(recycled.log, fresh.log);
    ASSERT_EQ(recycled.path.size(), fresh.path.size());
    for (std::size_t i = 0; i < fresh.path.size(); ++i) EXPECT_EQ(recycled.path[i], fresh.path[i]) << i;
}

// A body switched off and then destroyed gives what was kept for it back: bodies that come
// later work as before.
TEST(PhysicsRecycleTest, ABodyDestroyedWhileSwitchedOffLeavesNothingBehind) {
    test::TestRuntime t;
    MakeBox(t.scene(), "floor", {0, -0.5f, 0}, {20, 1, 20}, false);
    for (int round = 0; round < 3; ++round) {
        Node& crate = MakeCrate(t.scene(), 2.0f);
        t.Frames(2);
        crate.SetActive(false);
        t.Frames(1);
        Destroy(&crate);
        t.Frames(1);
    }
    EXPECT_EQ(t.runtime.GetService<PhysicsWorld>().BodyCount(), 0u);
    Node& last = MakeCrate(t.scene(), 2.0f);
    t.Frames(100);
    EXPECT_NEAR(last.Position().y, 0.5f, 0.1f); // resting on the floor
}

// Fragments of a burst: dynamic boxes that all meet at once form more pairs than the world has
// ever held. The first burst's new blocks (about a thousand) are cut from chunks, so the step
// reaches the heap only for a chunk and for the solver's few large lists that grow; later
// bursts reach no heap at all.
TEST(PhysicsRecycleTest, ABurstOfNewPairsReachesTheHeapOnlyForChunks) {
    test::TestRuntime t;
    std::vector<Node*> fragments;
    for (int i = 0; i < 20; ++i) {
        Node& n = t.scene().CreateNode("fragment");
        n.SetLocalPosition({static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
        auto& body = n.AddComponent<RigidBody>();
        body.SetUseGravity(false);
        n.AddComponent<BoxCollider>().SetSize({0.2f, 0.04f, 0.2f});
        fragments.push_back(&n);
    }
    PhysicsWorld& world = t.runtime.GetService<PhysicsWorld>();
    world.Step();
    for (int round = 0; round < 3; ++round) {
        // Together: every fragment touches every other (190 pairs); then apart again.
        for (std::size_t i = 0; i < fragments.size(); ++i) fragments[i]->SetLocalPosition({0.0f, static_cast<float>(i) * 0.01f, 0.0f});
        const std::uint64_t allocations = test::AllocationCount();
        const std::size_t chunks = physics_memory::Chunks();
        world.Step();
        const std::uint64_t heap = test::AllocationCount() - allocations;
        if (round == 0) {
            EXPECT_LE(heap, physics_memory::Chunks() - chunks + 4);
        } else {
            EXPECT_EQ(heap, 0u) << "round " << round;
        }
        for (std::size_t i = 0; i < fragments.size(); ++i) fragments[i]->SetLocalPosition({static_cast<float>(i) * 10.0f, 0.0f, 0.0f});
        world.Step();
    }
}

} // namespace
} // namespace encore

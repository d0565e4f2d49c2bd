// Physics on a course-sized world: 500 static solid colliders, 300 static triggers and 20
// moving bodies (10 kinematic runners crossing the triggers, 10 dynamic bodies bouncing on the
// ground).
//   BM_PhysicsStep   one PhysicsWorld::Step, contact delivery included
//   BM_PhysicsFrame  a running frame's physics: the step, then each runner's ground queries (a
//                    sphere cast, a ray and a box overlap), as the characters ask them
//   BM_PhysicsCourse/N  a running frame's physics on a course of N pieces (6 and 48), each with
//                    its floor, props, pick-up triggers and a patrol's walking hit volume; one
//                    runner and two balls play on the first pieces, every piece beyond the
//                    sixth sleeps but for its patrol, which walks on (as in the game).
// Counters: heap allocations per step or frame (none once the world is warm), colliders
// looked at per step or frame (only those that moved: the runners, the patrols' volumes) and
// the objects the step's per-object work visits.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace encore {
namespace {

// Builds the course into the runtime's scene; returns the runners.
std::vector<Node*> BuildCourse(Runtime& runtime) {
    Scene& scene = runtime.ActiveScene();
    // A 500 m course: ground tiles and props every metre, triggers every 1.6 m.
    for (int i = 0; i < 500; ++i) {
        Node& n = scene.CreateNode("solid");
        n.SetLayer(i % 5 == 0 ? 8 : 0);
        n.SetLocalPosition({static_cast<float>(i % 5) * 2.0f - 4.0f, i % 5 == 0 ? -0.5f : 1.0f, static_cast<float>(i)});
        n.AddComponent<BoxCollider>().SetSize(i % 5 == 0 ? Vec3{10, 1, 1} : Vec3{0.5f, 2, 0.5f});
    }
    for (int i = 0; i < 300; ++i) {
        Node& n = scene.CreateNode("trigger");
        n.SetLocalPosition({static_cast<float>(i % 3) - 1.0f, 1.0f, static_cast<float>(i) * 1.6f});
        auto& box = n.AddComponent<BoxCollider>();
        box.SetSize({1, 2, 0.5f});
        box.SetIsTrigger(true);
    }
    std::vector<Node*> runners;
    for (int i = 0; i < 10; ++i) {
        Node& n = scene.CreateNode("runner");
        n.SetLocalPosition({static_cast<float>(i % 3) - 1.0f, 1.0f, static_cast<float>(i) * 20.0f});
        n.AddComponent<RigidBody>().SetIsKinematic(true);
        n.AddComponent<SphereCollider>().SetRadius(0.4f);
        runners.push_back(&n);
    }
    for (int i = 0; i < 10; ++i) {
        Node& n = scene.CreateNode("ball");
        n.SetLocalPosition({0.0f, 3.0f, 5.0f + static_cast<float>(i) * 30.0f});
        n.AddComponent<RigidBody>();
        n.AddComponent<SphereCollider>().SetRadius(0.3f);
    }
    return runners;
}

void MoveRunners(const std::vector<Node*>& runners) {
    for (Node* r : runners) {
        Vec3 p = r->LocalPosition();
        p.z = p.z > 480.0f ? 0.0f : p.z + 0.2f; // 10 m/s
        r->SetLocalPosition(p);
    }
}

void GroundQueries(PhysicsWorld& world, const std::vector<Node*>& runners, std::vector<Collider*>& overlaps) {
    for (Node* r : runners) {
        const Vec3 p = r->LocalPosition();
        RaycastHit hit;
        benchmark::DoNotOptimize(world.SphereCast(p, 0.3f, {0, -1, 0}, 1.0f, Physics::LayerBit(8), hit, false));
        benchmark::DoNotOptimize(world.Raycast(p, {0, -1, 0}, 1.5f, Physics::LayerBit(8), hit, false));
        world.OverlapBox(p, {0.4f, 0.4f, 0.4f}, Quat(1.0f, 0.0f, 0.0f, 0.0f), Physics::kAllLayers, true, overlaps);
        benchmark::DoNotOptimize(overlaps.data());
    }
}

// Runs `frame` once per iteration after a warm-up lap of the course, and reports allocations and
// colliders looked at per iteration.
template <class Frame>
void Measure(benchmark::State& state, PhysicsWorld& world, Frame frame) {
    for (int i = 0; i < 2500; ++i) frame(); // one lap: every pair the course makes has formed once
    const std::uint64_t allocs = test::AllocationCount();
    const std::uint64_t synced = world.SyncedColliderCount();
    for (auto _ : state) frame();
    const auto per = [&](std::uint64_t n) { return static_cast<double>(n) / static_cast<double>(state.iterations()); };
    state.counters["allocs"] = per(test::AllocationCount() - allocs);
    state.counters["synced"] = per(world.SyncedColliderCount() - synced);
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["stepped"] = static_cast<double>(world.SteppedObjectCount());
}

void BM_PhysicsStep(benchmark::State& state) {
    Runtime runtime;
    runtime.SetHeadless(true);
    const std::vector<Node*> runners = BuildCourse(runtime);
    PhysicsWorld& world = runtime.GetService<PhysicsWorld>();
    Measure(state, world, [&] {
        MoveRunners(runners);
        world.Step();
    });
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PhysicsFrame(benchmark::State& state) {
    Runtime runtime;
    runtime.SetHeadless(true);
    const std::vector<Node*> runners = BuildCourse(runtime);
    PhysicsWorld& world = runtime.GetService<PhysicsWorld>();
    std::vector<Collider*> overlaps;
    overlaps.reserve(64);
    Measure(state, world, [&] {
        MoveRunners(runners);
        world.Step();
        GroundQueries(world, runners, overlaps);
    });
}
BENCHMARK(BM_PhysicsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A course of `pieces` pieces 20 m long along +Z; returns the patrols' walking hit volumes.
std::vector<Node*> BuildPieces(Runtime& runtime, int pieces) {
    Scene& scene = runtime.ActiveScene();
    std::vector<Node*> patrols;
    for (int p = 0; p < pieces; ++p) {
        Node& piece = scene.CreateNode("piece");
        piece.SetLocalPosition({0, 0, 20.0f * static_cast<float>(p)});
        Node& floor = piece.CreateChild("floor");
        floor.SetLayer(8);
        floor.SetLocalPosition({0, -0.5f, 10});
        floor.AddComponent<BoxCollider>().SetSize({10, 1, 20});
        for (int i = 0; i < 8; ++i) {
            Node& prop = piece.CreateChild("prop");
            prop.SetLocalPosition({i % 2 == 0 ? -4.0f : 4.0f, 1, 2.5f * static_cast<float>(i)});
            prop.AddComponent<BoxCollider>().SetSize({0.5f, 2, 0.5f});
        }
        for (int i = 0; i < 12; ++i) {
            Node& pick = piece.CreateChild("pick");
            pick.SetLocalPosition({static_cast<float>(i % 3) - 1.0f, 1, 1.5f * static_cast<float>(i)});
            auto& box = pick.AddComponent<BoxCollider>();
            box.SetSize({0.6f, 0.6f, 0.6f});
            box.SetIsTrigger(true);
        }
        Node& patrol = piece.CreateChild("patrol");
        patrol.SetLocalPosition({0, 1, 10});
        auto& hit = patrol.AddComponent<CapsuleCollider>();
        hit.SetRadius(0.4f);
        hit.SetHeight(1.8f);
        hit.SetIsTrigger(true);
        patrols.push_back(&patrol);
        if (p < 6) continue;
        for (std::size_t i = 0; i < piece.ChildCount(); ++i) {
            if (piece.Child(i) != &patrol) piece.Child(i)->SetAsleep(true);
        }
    }
    return patrols;
}

void BM_PhysicsCourse(benchmark::State& state) {
    Runtime runtime;
    runtime.SetHeadless(true);
    const std::vector<Node*> patrols = BuildPieces(runtime, static_cast<int>(state.range(0)));
    Scene& scene = runtime.ActiveScene();
    Node& runner = scene.CreateNode("runner");
    runner.SetLocalPosition({0, 1, 0});
    runner.AddComponent<RigidBody>().SetIsKinematic(true);
    runner.AddComponent<CapsuleCollider>().SetRadius(0.4f);
    for (int i = 0; i < 2; ++i) {
        Node& ball = scene.CreateNode("ball");
        ball.SetLocalPosition({static_cast<float>(i) - 0.5f, 3, 30.0f + 20.0f * static_cast<float>(i)});
        ball.AddComponent<RigidBody>();
        ball.AddComponent<SphereCollider>().SetRadius(0.3f);
    }
    PhysicsWorld& world = runtime.GetService<PhysicsWorld>();
    std::vector<Collider*> overlaps;
    overlaps.reserve(64);
    std::uint64_t step = 0;
    Measure(state, world, [&] {
        // The patrols walk across their piece and back.
        const float x = static_cast<float>(static_cast<int>(step % 400) - 200) * 0.02f;
        for (Node* p : patrols) p->SetLocalPosition({x < 0 ? -x - 2.0f : x - 2.0f, 1, 10});
        Vec3 r = runner.LocalPosition();
        r.z = r.z > 110.0f ? 0.0f : r.z + 0.2f; // 10 m/s over the awake pieces
        runner.SetLocalPosition(r);
        ++step;
        world.Step();
        RaycastHit hit;
        benchmark::DoNotOptimize(world.SphereCast(r, 0.3f, {0, -1, 0}, 1.0f, Physics::LayerBit(8), hit, false));
        world.OverlapBox(r, {0.4f, 0.9f, 0.4f}, Quat(1.0f, 0.0f, 0.0f, 0.0f), Physics::kAllLayers, true, overlaps);
        benchmark::DoNotOptimize(overlaps.data());
    });
}
BENCHMARK(BM_PhysicsCourse)->Arg(6)->Arg(48)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace encore

BENCHMARK_MAIN();

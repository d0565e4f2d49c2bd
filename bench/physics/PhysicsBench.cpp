// One physics step of a course-sized world: 500 static solid colliders, 300 static triggers and
// 20 moving bodies (10 kinematic runners crossing the triggers, 10 dynamic bodies bouncing on
// the ground). Reports the cost of PhysicsWorld::Step, contact delivery included.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

#include <benchmark/benchmark.h>

namespace encore {
namespace {

void BM_PhysicsStep(benchmark::State& state) {
    Runtime runtime;
    runtime.SetHeadless(true);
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
    PhysicsWorld& world = runtime.GetService<PhysicsWorld>();
    world.Step();
    for (auto _ : state) {
        for (Node* r : runners) {
            Vec3 p = r->LocalPosition();
            p.z = p.z > 480.0f ? 0.0f : p.z + 0.2f; // 10 m/s
            r->SetLocalPosition(p);
        }
        world.Step();
    }
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace encore

BENCHMARK_MAIN();

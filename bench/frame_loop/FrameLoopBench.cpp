// Cost of one headless frame with a busy scene: 1,000 nodes with per-frame components, 10,000
// running tweens, or 10,000 waiting routines. Each benchmark also counts heap allocations in
// its steady-state frames (the linked counter replaces the global operator new); the budget is zero.
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTweens.h"
#include "tests/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace encore {
namespace {

constexpr int kWarmUpFrames = 120;

// A component with a little per-frame work: bobs its node and counts frames.
class Bobber : public Component {
public:
    explicit Bobber(float phase) : _phase(phase) {}

protected:
    void OnUpdate() override {
        _phase += 0.05f;
        Vec3 p = GetNode().LocalPosition();
        p.y = std::sin(_phase);
        GetNode().SetLocalPosition(p);
    }
    void OnLateUpdate() override { ++_frames; }

private:
    float _phase;
    int _frames = 0;
};

class Holder : public Component {};

std::vector<Node*> MakeNodes(Runtime& runtime, int count) {
    std::vector<Node*> nodes;
    nodes.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Node& n = runtime.ActiveScene().CreateNode("n" + std::to_string(i));
        n.SetLocalPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
        nodes.push_back(&n);
    }
    return nodes;
}

// Times StepHeadless and reports allocations per steady-state frame.
void RunFrames(benchmark::State& state, Runtime& runtime) {
    for (int i = 0; i < kWarmUpFrames; ++i) runtime.StepHeadless();
    const std::uint64_t before = test::AllocationCount();
    for (auto _ : state) runtime.StepHeadless();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(test::AllocationCount() - before) / frames;
}

void BM_FrameWithComponents(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime runtime;
    runtime.SetHeadless(true);
    for (Node* n : MakeNodes(runtime, 1000)) n->AddComponent<Bobber>(n->LocalPosition().x);
    RunFrames(state, runtime);
}
BENCHMARK(BM_FrameWithComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTweens(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime runtime;
    runtime.SetHeadless(true);
    std::vector<Node*> nodes = MakeNodes(runtime, 2000);
    std::vector<float> alphas(2000, 0.0f);
    // 10,000 tweens without end, five kinds on 2,000 nodes: move, scale, spin, jump, and a
    // float reached through a getter and a setter (an alpha).
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = *nodes[i];
        const float d = 0.5f + 0.001f * static_cast<float>(i % 100);
        TweenLocalMoveY(n, 1.0f, d).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
        TweenScale(n, 1.2f, d).SetLoops(-1, LoopType::Yoyo);
        TweenLocalRotate(n, {0.0f, 360.0f, 0.0f}, 2.0f * d, RotateMode::FullWay).SetEase(Ease::Linear).SetLoops(-1);
        TweenJump(n, n.Position() + Vec3{0.0f, 0.0f, 1.0f}, 0.5f, 2, d).SetLoops(-1, LoopType::Yoyo);
        float* alpha = &alphas[i];
        TweenTo<float>([alpha] { return *alpha; }, [alpha](float v) { *alpha = v; }, 1.0f, d)
            .SetTarget(n)
            .SetLoops(-1, LoopType::Yoyo);
    }
    RunFrames(state, runtime);
    state.counters["tweens"] = static_cast<double>(runtime.GetService<TweenManager>().ActiveCount());
}
BENCHMARK(BM_FrameWithTweens)->Unit(benchmark::kMicrosecond);

Routine Pulse(double interval, int* ticks) {
    for (;;) {
        co_await WaitForSeconds(interval);
        ++*ticks;
        co_await NextFrame();
    }
}

void BM_FrameWithRoutines(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime runtime;
    runtime.SetHeadless(true);
    std::vector<Node*> nodes = MakeNodes(runtime, 1000);
    int ticks = 0;
    // 10,000 routines on 1,000 owners, waiting between 0.5 s and 1.5 s: most frames resume a
    // few hundred of them while the rest wait.
    for (int i = 0; i < 10000; ++i) {
        Holder& owner = i < 1000 ? nodes[static_cast<std::size_t>(i)]->AddComponent<Holder>()
                                 : *nodes[static_cast<std::size_t>(i % 1000)]->GetComponent<Holder>();
        StartRoutine(owner, Pulse(0.5 + 0.0001 * i, &ticks));
    }
    RunFrames(state, runtime);
    state.counters["routines"] = static_cast<double>(runtime.GetService<RoutineScheduler>().RunningCount());
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_FrameWithRoutines)->Unit(benchmark::kMicrosecond);

// Tweens made and finished every frame (a pop-up per frame): the records come from the pool.
void BM_FrameCreatingTweens(benchmark::State& state) {
    Log::SetQuiet(true);
    Runtime runtime;
    runtime.SetHeadless(true);
    std::vector<Node*> nodes = MakeNodes(runtime, 100);
    const int hook = runtime.AddHook(FramePhase::Input, [&] {
        for (Node* n : nodes) TweenScale(*n, 1.5f, 0.25f).SetLoops(2, LoopType::Yoyo);
    });
    RunFrames(state, runtime);
    runtime.RemoveHook(hook);
    state.counters["pool"] = static_cast<double>(runtime.GetService<TweenManager>().PoolCapacity());
}
BENCHMARK(BM_FrameCreatingTweens)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace encore

BENCHMARK_MAIN();

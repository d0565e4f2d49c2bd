// Cost of one headless frame of a running level: the course of the whole-run test (start area,
// straight segments with items, coins and mud, corners, end area) with the shipped character,
// started by a press and steered into the left lane. When the runner reaches the goal line a
// fresh course is built outside the timed part, so every timed frame is a running one.
// Budget: under 0.1 ms per frame.
#include "engine/platform/RawInput.h"
#include "game/character/CharacterCore.h"
#include "tests/scenarios/run_to_goal/RunCourse.h"
#include "tests/support/TestRuntime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace encore {
namespace {

// A course in its own runtime, pressed, started and steered left, a few frames into the run.
struct RunningLevel {
    test::TestRuntime t;
    std::unique_ptr<scenario::RunCourse> course;
    CharacterCore* core = nullptr;

    RunningLevel() {
        course = std::make_unique<scenario::RunCourse>(t.runtime);
        Node* character = course->Faults().empty() ? course->Build() : nullptr;
        core = character ? character->GetComponent<CharacterCore>() : nullptr;
        if (!core) return;
        RawInput& input = t.runtime.GetService<RawInput>();
        Vec2 pointer{scenario::kScreenWidth * 0.5f, scenario::kScreenHeight * 0.3f};
        input.InjectMouseButton(true, pointer);
        t.Frames(1);
        InGameEvents::Trigger(GameEventType::LevelStart);
        for (int i = 0; i < 10; ++i) {
            pointer.x -= scenario::kScreenWidth * 0.03f;
            input.InjectMouseMove(pointer);
            t.Frames(1);
        }
    }
    ~RunningLevel() { course.reset(); }
};

void BM_RunningLevelFrame(benchmark::State& state) {
    auto level = std::make_unique<RunningLevel>();
    if (!level->core) {
        state.SkipWithError("the course or the character could not be built");
        return;
    }
    for (auto _ : state) {
        level->t.runtime.StepHeadless();
        if (level->core->IsReachedGoal()) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<RunningLevel>();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunningLevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace encore

BENCHMARK_MAIN();

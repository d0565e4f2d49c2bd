// A runtime for tests: headless (exact 1/60 s frames, simulated tick), log captured.
#pragma once

#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"

#include <string>
#include <vector>

namespace encore::test {

struct TestRuntime {
    Runtime runtime;
    std::vector<std::string> logs;
    Log::Sink previous;

    TestRuntime() {
        runtime.SetHeadless(true);
        previous = Log::SetSink([this](LogLevel, std::string_view m) { logs.emplace_back(m); });
    }
    ~TestRuntime() { Log::SetSink(std::move(previous)); }

    /// Steps `frames` headless frames.
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) runtime.StepHeadless();
    }
    /// Steps headless frames until at least `seconds` of game time passed.
    void Seconds(double seconds) {
        const double end = runtime.gameTime + seconds - 1e-9;
        while (runtime.gameTime < end) runtime.StepHeadless();
    }
    Scene& scene() { return runtime.ActiveScene(); }
};

} // namespace encore::test

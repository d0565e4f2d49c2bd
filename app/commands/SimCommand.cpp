// `encore sim --runs N [--policy P] [--seed N] ...`: headless whole runs as fast as the CPU
// allows. Prints one result line per run (JSON objects with --json), every event-bus delivery
// with --events, and a closing summary with the simulated frames per wall-clock second.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"
#include "app/sim/RunCensus.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"

#include <chrono>
#include <cstdio>

namespace encore::app {
namespace {

int RunSim(const CommandArgs& args) {
    SimOptions options;
    std::string error;
    if (!options.Read(args, error)) {
        return BadFlags("sim", error);
    }
    // A missing asset or overlay folder is a bad flag too.
    if (!options.common.Folders(error)) return BadFlags("sim", error);
    SimSession session(options, RegisterAllData, stdout);
    if (!session.Boot(error)) {
        std::fprintf(stderr, "encore sim: %s\n", error.c_str());
        return 1;
    }
    SessionSummary summary;
    const auto started = std::chrono::steady_clock::now();
    bool more = true;
    while (more) {
        more = session.Step();
        for (const RunResult& r : session.TakeResults()) {
            summary.Add(r);
            std::printf("%s\n", (options.json ? ResultJson(r) : ResultText(r)).c_str());
            if (options.census) std::printf("%s\n", RunCensus::Take(session.GetRuntime()).Line(r.run).c_str());
        }
    }
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s\n", summary.Line(options.json).c_str());
    std::fflush(stdout);
    if (!session.SaveRecording(error) || !session.SaveAudio(error) || !session.Succeeded(error)) {
        std::fprintf(stderr, "encore sim: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

const CommandRegistration kSim({
    "sim",
    "sim --runs N [--policy none|straight|random|greedy] [--seed N] [--data-dir D] [--assets D] [--input F] "
    "[--record F] [--max-seconds S] [--events] [--json] [--audio-out F.wav]",
    "headless whole runs from the home screen to the result or failure window; one result line per run",
    SimOptions::Definitions(),
    RunSim,
});

} // namespace
} // namespace encore::app

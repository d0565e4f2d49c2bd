// The outcome of one headless run and the lines that report it: a JSON object per run (--json)
// or one readable line, and the closing summary of a session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace encore::app {

enum class RunOutcome { Clear, Fail, Timeout };
/// How a cleared run ended: on the stage or in the audience seats.
enum class RunEnding { Stage, Seats };

struct RunResult {
    int run = 0;                              ///< 1 for the first run of the session
    int level = 0;                            ///< level played (the record's clear count + 1 at the start)
    bool tutorial = false;                    ///< the level was a tutorial course
    RunOutcome result = RunOutcome::Timeout;
    std::optional<RunEnding> ending;          ///< set for a cleared run that reached the stage finale
    std::optional<std::string> phaseAtGoal;   ///< popularity phase at the goal line ("Famous")
    std::optional<int> popularityAtGoal;      ///< popularity value at the goal line
    std::optional<int> multiplier;            ///< the finale's coin multiplier (cleared runs)
    int coinsPicked = 0;                      ///< CoinPicked events of the run
    int storedCoin = 0;                       ///< the record's coin balance after the run
    int coinsPaid = 0;                        ///< coins the run paid into the balance
    int clearCount = 0;                       ///< the record's clear count after the run
    std::uint64_t frames = 0;                 ///< frames of the run, 1/60 s each

    double SimSeconds() const { return static_cast<double>(frames) / 60.0; }
};

std::string ToString(RunOutcome outcome);
std::string ToString(RunEnding ending);

/// `{"run":1, "level":1, ...}` in a fixed key order.
std::string ResultJson(const RunResult& r);
/// "run 1  level 1 (tutorial)  clear  stage  Famous 62  x4  coins 12  stored 48  clears 1  35.0 s".
std::string ResultText(const RunResult& r);

/// Totals of a session.
struct SessionSummary {
    int runs = 0, clears = 0, fails = 0, timeouts = 0;
    std::uint64_t frames = 0;   ///< simulated frames in all
    double wallSeconds = 0.0;   ///< wall-clock time spent stepping

    void Add(const RunResult& r);
    double FramesPerSecond() const { return wallSeconds > 0.0 ? static_cast<double>(frames) / wallSeconds : 0.0; }
    /// The closing line (JSON when `json`); it carries wall-clock figures, so it is the one line
    /// of a session that differs between repeats.
    std::string Line(bool json) const;
};

} // namespace encore::app

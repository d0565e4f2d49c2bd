/*
 * Formats single runs as JSON or as readable text, and adds up a session for its summary line.
 * ResultJson keeps a fixed set of keys, with null for absent values, while ResultText leaves
 * absent ones out. Both take the names of outcomes and endings from ToString, so a change there
 * alters both outputs and the CSV of BalanceTable as well.
 */
#include "app/sim/RunResult.h"

#include <cstdio>

namespace encore::app {

namespace {

std::string Fixed1(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
}

template <class T, class F>
std::string JsonOr(const std::optional<T>& v, F&& format) {
    // The format function runs only when a value is present, so an empty optional is never
    // dereferenced.
    return v ? format(*v) : std::string("null");
}

} // namespace

std::string ToString(RunOutcome outcome) {
    switch (outcome) {
    case RunOutcome::Clear: return "clear";
    case RunOutcome::Fail: return "fail";
    case RunOutcome::Timeout: return "timeout";
    }
    // Reached only by a value outside the three cases, which is then reported as a timeout.
    return "timeout";
}

std::string ToString(RunEnding ending) { return ending == RunEnding::Stage ? "stage" : "seats"; }

std::string ResultJson(const RunResult& r) {
    // Adds quotes without escaping, so phase names must not hold quotes, backslashes or control
    // characters.
    const auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    const auto number = [](int v) { return std::to_string(v); };
    std::string out = "{\"run\":" + std::to_string(r.run);
    out += ", \"level\":" + std::to_string(r.level);
    out += std::string(", \"tutorial\":") + (r.tutorial ? "true" : "false");
    out += ", \"result\":" + quoted(ToString(r.result));
    out += ", \"ending\":" + JsonOr(r.ending, [&](RunEnding e) { return quoted(ToString(e)); });
    out += ", \"phaseAtGoal\":" + JsonOr(r.phaseAtGoal, quoted);
    out += ", \"popularityAtGoal\":" + JsonOr(r.popularityAtGoal, number);
    out += ", \"multiplier\":" + JsonOr(r.multiplier, number);
    out += ", \"coinsPicked\":" + std::to_string(r.coinsPicked);
    out += ", \"coinsPaid\":" + std::to_string(r.coinsPaid);
    out += ", \"storedCoin\":" + std::to_string(r.storedCoin);
    out += ", \"clearCount\":" + std::to_string(r.clearCount);
    out += ", \"frames\":" + std::to_string(r.frames);
    out += ", \"simSeconds\":" + Fixed1(r.SimSeconds()) + "}";
    return out;
}

std::string ResultText(const RunResult& r) {
    std::string out = "run " + std::to_string(r.run) + "  level " + std::to_string(r.level);
    if (r.tutorial) out += " (tutorial)";
    out += "  " + ToString(r.result);
    if (r.ending) out += "  " + ToString(*r.ending);
    if (r.phaseAtGoal) out += "  " + *r.phaseAtGoal;
    // A single blank ties the number to the phase before it, as in "Known 45".
    if (r.popularityAtGoal) out += " " + std::to_string(*r.popularityAtGoal);
    if (r.multiplier) out += "  x" + std::to_string(*r.multiplier);
    // These are the coins picked, not those paid: 12 picked, 80 stored and 2 clears read "coins 12
    // stored 80  clears 2".
    out += "  coins " + std::to_string(r.coinsPicked) + "  stored " + std::to_string(r.storedCoin) + "  clears " +
           std::to_string(r.clearCount) + "  " + Fixed1(r.SimSeconds()) + " s";
    return out;
}

void SessionSummary::Add(const RunResult& r) {
    ++runs;
    // A comparison adds 1 or 0, so a run raises at most one of the three counts.
    clears += r.result == RunOutcome::Clear;
    fails += r.result == RunOutcome::Fail;
    timeouts += r.result == RunOutcome::Timeout;
    frames += r.frames;
}

std::string SessionSummary::Line(bool json) const {
    // The cast cuts off the fraction, so adding 0.5 first rounds a non-negative rate: 1234.6
    // becomes 1235.
    const std::string fps = std::to_string(static_cast<long long>(FramesPerSecond() + 0.5));
    if (json) {
        return "{\"summary\":true, \"runs\":" + std::to_string(runs) + ", \"clears\":" + std::to_string(clears) +
               ", \"fails\":" + std::to_string(fails) + ", \"timeouts\":" + std::to_string(timeouts) +
               ", \"frames\":" + std::to_string(frames) + ", \"framesPerSecond\":" + fps + "}";
    }
    return "runs " + std::to_string(runs) + "  clears " + std::to_string(clears) + "  fails " + std::to_string(fails) +
           "  timeouts " + std::to_string(timeouts) + "  frames " + std::to_string(frames) + "  " + fps +
           " simulated frames/s";
}

} // namespace encore::app

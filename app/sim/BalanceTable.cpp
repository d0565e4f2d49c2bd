/*
 * Keeps raw run results and turns them into text on demand. Table adds every run to the Totals of
 * its level and to an overall one, and Totals::Line prints each; Csv bypasses the totals and
 * writes the runs in the order they were added. Nothing is cached, so a report covers the runs
 * held at the time of the call.
 */
#include "app/sim/BalanceTable.h"

#include <cstdio>

namespace encore::app {

namespace {

// Column order of the phase shares; Line looks these up by text, so they must match the
// phaseAtGoal strings exactly.
constexpr const char* kPhases[] = {"Unknown", "Obscure", "Known", "Famous", "Rockstar"};

std::string Format(const char* format, double a) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a);
    return buffer;
}

} // namespace

void BalanceTable::Totals::Add(const RunResult& r) {
    ++runs;
    clears += r.result == RunOutcome::Clear;
    fails += r.result == RunOutcome::Fail;
    timeouts += r.result == RunOutcome::Timeout;
    coinsPicked += r.coinsPicked;
    coinsPaid += r.coinsPaid;
    frames += r.frames;
    if (r.phaseAtGoal) ++phases[*r.phaseAtGoal];
    if (r.multiplier) ++multipliers[*r.multiplier];
}

std::string BalanceTable::Totals::Line(const std::string& label) const {
    // The 1 avoids dividing by zero when there are no runs, and the double keeps fractions: 3
    // clears in 4 runs give 75%.
    const double n = runs > 0 ? runs : 1;
    std::string out = label;
    // Pads to the width of "level 1"; without the max, resize would cut "level 12" short.
    out.resize(std::max<std::size_t>(out.size(), 7), ' ');
    out += " runs " + std::to_string(runs) + "  clear " + Format("%.0f%%", 100.0 * clears / n) + " (" +
           std::to_string(clears) + "/" + std::to_string(fails) + "/" + std::to_string(timeouts) + ")";
    out += "  goal phase";
    int reached = 0;
    // The base is the runs with a phase, not all runs: 2 Known among 8 such runs print 25% even
    // when 10 were played.
    for (const auto& [phase, count] : phases) reached += count;
    for (const char* phase : kPhases) {
        const auto it = phases.find(phase);
        const int count = it == phases.end() ? 0 : it->second;
        out += std::string(" ") + phase + " " + Format("%.0f%%", reached ? 100.0 * count / reached : 0.0);
    }
    out += "  multiplier";
    if (multipliers.empty()) out += " -";
    for (const auto& [m, count] : multipliers) out += " x" + std::to_string(m) + ":" + std::to_string(count);
    out += "  coins picked " + Format("%.1f", coinsPicked / n) + " paid " + Format("%.1f", coinsPaid / n);
    // At 60 frames a second, 5400 frames over 3 runs print 30.0 s.
    out += "  length " + Format("%.1f s", static_cast<double>(frames) / 60.0 / n);
    return out;
}

std::string BalanceTable::Table() const {
    std::map<int, Totals> byLevel;
    Totals all;
    for (const RunResult& r : _runs) {
        byLevel[r.level].Add(r);
        all.Add(r);
    }
    std::string out = "level   runs  clear (clears/fails/timeouts)  phase at goal (of runs reaching it)  multipliers  coins per run  mean length\n";
    for (const auto& [level, totals] : byLevel) out += totals.Line("level " + std::to_string(level)) + "\n";
    out += all.Line("all") + "\n";
    return out;
}

std::string BalanceTable::Csv() const {
    std::string out = "run,level,tutorial,result,ending,phaseAtGoal,popularityAtGoal,multiplier,coinsPicked,coinsPaid,storedCoin,clearCount,frames,simSeconds\n";
    for (const RunResult& r : _runs) {
        // An absent optional leaves its field empty, which keeps the later columns under their
        // headers.
        out += std::to_string(r.run) + "," + std::to_string(r.level) + "," + (r.tutorial ? "true" : "false") + "," +
               ToString(r.result) + "," + (r.ending ? ToString(*r.ending) : "") + "," + r.phaseAtGoal.value_or("") + "," +
               (r.popularityAtGoal ? std::to_string(*r.popularityAtGoal) : "") + "," +
               (r.multiplier ? std::to_string(*r.multiplier) : "") + "," + std::to_string(r.coinsPicked) + "," +
               std::to_string(r.coinsPaid) + "," + std::to_string(r.storedCoin) + "," + std::to_string(r.clearCount) +
               "," + std::to_string(r.frames) + "," + Format("%.1f", r.SimSeconds()) + "\n";
    }
    return out;
}

} // namespace encore::app

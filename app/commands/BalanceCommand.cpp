// `encore balance --levels N [--policy P] [--seed N] [--csv F]`: plays headless runs the way a
// player would (a failed level is played again) until N levels are cleared, at most 5 runs per
// level, and prints the designer's table per level and overall and the economy (coins paid in all
// and the level after which each upgrade level and skin rarity is affordable); --csv writes the
// per-run rows.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"
#include "app/sim/BalanceTable.h"
#include "app/sim/EconomyCurve.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"

#include <cstdio>
#include <fstream>

namespace encore::app {
namespace {

constexpr std::uint64_t kMaxLevels = 10000;
constexpr int kRunsPerLevel = 5;

std::vector<OptionDef> BalanceOptions() {
    std::vector<OptionDef> defs = {{"levels", true, "N    levels to clear (1 to 10000)"},
                                   {"csv", true, "F    write the per-run rows as CSV to F"}};
    for (OptionDef& d : SimOptions::Definitions()) {
        if (d.name == "policy" || d.name == "seed" || d.name == "data-dir" || d.name == "assets" ||
            d.name == "assets-root" || d.name == "max-seconds")
            defs.push_back(std::move(d));
    }
    return defs;
}

int RunBalance(const CommandArgs& args) {
    SimOptions options;
    std::string error;
    std::optional<std::uint64_t> levels;
    if (!options.Read(args, error) || !args.UInt("levels", levels, error)) {
        return BadFlags("balance", error);
    }
    if (!levels || *levels < 1 || *levels > kMaxLevels) {
        return BadFlags("balance", "option '--levels' expects a number of levels from 1 to 10000");
    }
    const std::string* csv = args.Value("csv");
    if (csv && csv->empty()) {
        return BadFlags("balance", "option '--csv' expects a file name");
    }
    if (csv && !CanWriteFile(*csv, "csv", error)) return BadFlags("balance", error);
    options.runs = static_cast<int>(*levels) * kRunsPerLevel;
    // A missing asset or overlay folder is a bad flag too.
    if (!options.common.Folders(error)) return BadFlags("balance", error);
    SimSession session(options, RegisterAllData);
    if (!session.Boot(error)) {
        std::fprintf(stderr, "encore balance: %s\n", error.c_str());
        return 1;
    }
    BalanceTable table;
    int clears = 0;
    while (clears < static_cast<int>(*levels) && session.Step()) {
        for (const RunResult& r : session.TakeResults()) {
            table.Add(r);
            clears += r.result == RunOutcome::Clear;
        }
    }
    for (const RunResult& r : session.TakeResults()) table.Add(r);
    std::printf("%s", table.Table().c_str());
    std::printf("%s", EconomyCurve(table.Runs()).Table(ShippedGoals()).c_str());
    if (clears < static_cast<int>(*levels))
        std::printf("cleared %d of %llu levels in %zu runs\n", clears, static_cast<unsigned long long>(*levels),
                    table.Runs().size());
    if (csv) {
        std::ofstream out(*csv, std::ios::trunc);
        out << table.Csv();
        out.close();
        if (!out) {
            std::fprintf(stderr, "encore balance: cannot write '%s'\n", csv->c_str());
            return 1;
        }
    }
    return 0;
}

const CommandRegistration kBalance({
    "balance",
    "balance --levels N [--policy P] [--seed N] [--csv F] [--data-dir D] [--assets D] [--max-seconds S]",
    "plays headless runs until N levels are cleared and prints the balance table per level",
    BalanceOptions(),
    RunBalance,
});

} // namespace
} // namespace encore::app

// The designer's balance table over many headless runs: per level and overall, the clear rate,
// the distribution of popularity phases at the goal and of coin multipliers, coins picked and
// paid, and run length; and the per-run rows as CSV.
#pragma once

#include "app/sim/RunResult.h"

#include <map>
#include <string>
#include <vector>

namespace encore::app {

class BalanceTable {
public:
    void Add(const RunResult& r) { _runs.push_back(r); }
    const std::vector<RunResult>& Runs() const { return _runs; }

    /// The readable table: one line per level, then "all".
    std::string Table() const;
    /// Header and one row per run.
    std::string Csv() const;

private:
    struct Totals {
        int runs = 0, clears = 0, fails = 0, timeouts = 0;
        long long coinsPicked = 0, coinsPaid = 0;
        std::uint64_t frames = 0;
        std::map<std::string, int> phases;  ///< phase at goal -> runs
        std::map<int, int> multipliers;     ///< multiplier -> cleared runs
        void Add(const RunResult& r);
        std::string Line(const std::string& label) const;
    };
    std::vector<RunResult> _runs;
};

} // namespace encore::app

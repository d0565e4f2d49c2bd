// The economy a designer tunes: how many coins the levels pay in all, and after which level the
// player can first afford each upgrade level and each skin rarity (counting only what the runs
// paid, as if nothing was spent before).
#pragma once

#include "app/sim/RunResult.h"

#include <optional>
#include <string>
#include <vector>

namespace encore::app {

/// One thing to save up for: its name and its price in coins.
struct Goal {
    std::string name;
    long long price = 0;
};

/// The goals of the shipped settings: every upgrade level (priced as the sum of the steps up to
/// it) and one skin of each rarity.
std::vector<Goal> ShippedGoals();

class EconomyCurve {
public:
    explicit EconomyCurve(const std::vector<RunResult>& runs);

    /// Coins paid in all by the end of each cleared level, in level order.
    const std::vector<std::pair<int, long long>>& PaidByLevel() const { return _paidByLevel; }
    /// The first level after which the coins paid in all reach `price`; empty when none does.
    std::optional<int> LevelToAfford(long long price) const;
    /// The readable lines: the curve every five levels, then one line per goal.
    std::string Table(const std::vector<Goal>& goals) const;

private:
    std::vector<std::pair<int, long long>> _paidByLevel;
};

} // namespace encore::app

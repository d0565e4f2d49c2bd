/*
 * Works out when the coins earned would cover a price. The constructor turns runs into a running
 * total per cleared level, LevelToAfford searches it, and Table prints it with one line per goal.
 * ShippedGoals supplies prices from GameSetting and gives an empty list until that is loaded.
 */
#include "app/sim/EconomyCurve.h"

#include "game/config/GameSetting.h"
#include "game/config/IncrementalsSetting.h"
#include "game/config/SkinSetting.h"

#include <map>

namespace encore::app {

std::vector<Goal> ShippedGoals() {
    std::vector<Goal> goals;
    if (!GameSetting::IsLoaded()) return goals;
    for (const UpgradeInfo& info : GameSetting::Incrementals().Info()) {
        const char* name = info.UpgradeType() == UpgradeType::DefaultWeight ? "DefaultWeight" : "HorizontalMoveSpeed";
        // Restarts for each upgrade and sums its steps: costs of 100, 200 and 300 give Lv 2 at
        // 100, Lv 3 at 300 and Lv 4 at 600.
        long long total = 0;
        for (std::size_t step = 0; step < info.UpgradeCosts().size(); ++step) {
            total += info.UpgradeCosts()[step];
            goals.push_back({std::string(name) + " Lv " + std::to_string(step + 2), total});
        }
    }
    const SkinSetting& skins = GameSetting::Skin();
    goals.push_back({"a common skin", skins.UnlockCostCommon()});
    goals.push_back({"a rare skin", skins.UnlockCostRare()});
    goals.push_back({"an epic skin", skins.UnlockCostEpic()});
    return goals;
}

EconomyCurve::EconomyCurve(const std::vector<RunResult>& runs) {
    // A level played again after a failure is counted at its clear; a level never cleared is not.
    std::map<int, long long> paidAt;
    long long paid = 0;
    for (const RunResult& r : runs) {
        // Coins of failed runs count too, so runs must come in play order: 50 for clearing level
        // 1, 10 for failing level 2, then 60 for clearing it put level 2 at 120.
        paid += r.coinsPaid;
        if (r.result == RunOutcome::Clear) paidAt[r.level] = paid;
    }
    _paidByLevel.assign(paidAt.begin(), paidAt.end());
}

std::optional<int> EconomyCurve::LevelToAfford(long long price) const {
    for (const auto& [level, paid] : _paidByLevel) {
        if (paid >= price) return level;
    }
    return std::nullopt;
}

std::string EconomyCurve::Table(const std::vector<Goal>& goals) const {
    std::string out = "coins paid in all:";
    for (std::size_t i = 0; i < _paidByLevel.size(); ++i) {
        // Picks by position, not by level number: of 12 entries, the first five, the tenth and the
        // last are shown.
        const bool shown = i < 5 || (i + 1) % 5 == 0 || i + 1 == _paidByLevel.size();
        if (shown) out += "  level " + std::to_string(_paidByLevel[i].first) + " " + std::to_string(_paidByLevel[i].second);
    }
    out += "\n";
    for (const Goal& goal : goals) {
        const std::optional<int> level = LevelToAfford(goal.price);
        out += "afford " + goal.name + " (" + std::to_string(goal.price) + " coins): " +
               (level ? "after level " + std::to_string(*level) : "not within " + std::to_string(_paidByLevel.size()) + " levels") +
               "\n";
    }
    return out;
}

} // namespace encore::app

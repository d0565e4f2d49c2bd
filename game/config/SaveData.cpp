/*
 * Converts the player record to and from JSON and counts cleared levels. One visitor over the
 * fields drives both directions, so a field added there is both written and read. Reading starts
 * from the defaults, bounds whole numbers by a range looked up by name, and strikes each known
 * member from a copy of the input. What is left of that copy becomes ExtraFields, which writing
 * uses as the base under the known fields.
 */
#include "game/config/SaveData.h"

#include "game/config/SaveDataFields.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <type_traits>

namespace encore {

namespace {

// Calls `visit(name, field)` for every stored field, in the record's order.
template <class Record, class Visit>
void VisitFields(Record& r, Visit&& visit) {
    // These names are the stored keys and also what RangeOf matches. Renaming one leaves the old
    // stored value among the extras and can drop the field's range.
    visit("ClearCount", r.ClearCount);
    visit("NextLevelIndex", r.NextLevelIndex);
    visit("PickedLevelIndex", r.PickedLevelIndex);
    visit("CurrentLevelName", r.CurrentLevelName);
    visit("CurrentCharSkinRarity", r.CurrentCharSkinRarity);
    visit("CurrentCharSkinIndex", r.CurrentCharSkinIndex);
    visit("CurrentGuitarSkinIndex", r.CurrentGuitarSkinIndex);
    visit("UnlockedCommonCharSkins", r.UnlockedCommonCharSkins);
    visit("UnlockedRareCharSkins", r.UnlockedRareCharSkins);
    visit("UnlockedEpicCharSkins", r.UnlockedEpicCharSkins);
    visit("CurrentBarbellSkinRarity", r.CurrentBarbellSkinRarity);
    visit("CurrentBarbellSkinIndex", r.CurrentBarbellSkinIndex);
    visit("UnlockedCommonBarbellSkins", r.UnlockedCommonBarbellSkins);
    visit("UnlockedRareBarbellSkins", r.UnlockedRareBarbellSkins);
    visit("UnlockedEpicBarbellSkins", r.UnlockedEpicBarbellSkins);
    visit("CurrentSkinGiftProgress", r.CurrentSkinGiftProgress);
    visit("NextBarbellSkinIndexInGiftProgress", r.NextBarbellSkinIndexInGiftProgress);
    visit("NextBarbellSkinRarityInGiftProgress", r.NextBarbellSkinRarityInGiftProgress);
    visit("CurrentLevelOfDefaultWeight", r.CurrentLevelOfDefaultWeight);
    visit("CurrentLevelOfHorizontalMoveSpeed", r.CurrentLevelOfHorizontalMoveSpeed);
    visit("HapticEnabled", r.HapticEnabled);
    visit("SoundsEnabled", r.SoundsEnabled);
    visit("StoredCoin", r.StoredCoin);
    visit("PlayerName", r.PlayerName);
    visit("ShouldTrackLevelStart", r.ShouldTrackLevelStart);
    visit("TotalScore", r.TotalScore);
    visit("CurrentRank", r.CurrentRank);
    visit("Language", r.Language);
}

// The range a stored whole number is clamped into. Counts, coins and positions in lists are never
// negative, upgrade levels start at 1; fields the game only stores take any int.
struct IntRange {
    int lo = std::numeric_limits<int>::min();
    int hi = std::numeric_limits<int>::max();
};

IntRange RangeOf(std::string_view name) {
    constexpr int kMax = std::numeric_limits<int>::max();
    if (name == "CurrentLevelOfDefaultWeight" || name == "CurrentLevelOfHorizontalMoveSpeed") return {1, kMax};
    // The field's default of -1 has to stay inside the range, or reading back an untouched record
    // would report a fault.
    if (name == "PickedLevelIndex") return {-1, kMax};
    // The "Unlocked" prefix covers the six lists of unlocked skins, where the range applies to the
    // entries.
    if (name == "ClearCount" || name == "StoredCoin" || name == "CurrentCharSkinIndex" ||
        name == "CurrentGuitarSkinIndex" || name == "CurrentBarbellSkinIndex" ||
        name == "NextBarbellSkinIndexInGiftProgress" || name.starts_with("Unlocked"))
        return {0, kMax};
    return {};
}

} // namespace

void SaveData::IncrementClearCount() {
    // Incrementing the largest int would be signed overflow, which is undefined.
    if (ClearCount < std::numeric_limits<int>::max()) ++ClearCount;
}

int SaveData::LevelNumber() const {
    // A count of 4 gives level 5; a negative count is taken as 0 and gives level 1.
    return ClearCount < std::numeric_limits<int>::max() ? std::max(ClearCount, 0) + 1 : ClearCount;
}

nlohmann::json SaveData::ToJson() const {
    // The extras go in first, so a known field wins over an extra of the same name.
    nlohmann::json out = ExtraFields.is_object() ? ExtraFields : nlohmann::json::object();
    VisitFields(*this, [&](const char* name, const auto& field) { out[name] = savefields::Write(field); });
    return out;
}

SaveData SaveData::FromJson(const nlohmann::json& stored, std::vector<std::string>* faults) {
    SaveData data;
    if (!stored.is_object()) {
        if (faults) faults->push_back(std::string("expected an object of fields, found ") + stored.type_name());
        return data;
    }
    nlohmann::json extra = stored;
    VisitFields(data, [&](const char* name, auto& field) {
        auto it = stored.find(name);
        if (it == stored.end()) return;
        using Field = std::remove_reference_t<decltype(field)>;
        // Chosen at compile time for each field type, because only the int and int list overloads
        // of Read take a range.
        if constexpr (std::is_same_v<Field, int> || std::is_same_v<Field, std::vector<int>>) {
            const IntRange range = RangeOf(name);
            savefields::Read(*it, name, field, faults, range.lo, range.hi);
        } else {
            savefields::Read(*it, name, field, faults);
        }
        // Erased even after a fault, so a damaged value is not carried along as an unknown member.
        extra.erase(name);
    });
    data.ExtraFields = std::move(extra);
    return data;
}

} // namespace encore

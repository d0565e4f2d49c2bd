// The persisted player record: progress, coins, selected and unlocked skins, upgrade levels, the
// sound and haptics switches and the analytics flag. Stored whole under the key "SaveData",
// one JSON member per field under the field's own name.
//
// Reading a stored record is forgiving, field by field: a missing field keeps its default; a
// field of the wrong type (or an enum value out of range) keeps its default and is reported; a
// whole number outside its field's range (negative coins, a level below 1, a count past the
// range of int) is clamped into it and reported; a list keeps its good entries and drops the
// bad ones (reported); members this version does not
// know are kept in ExtraFields and written back, so a record from a newer build survives an
// older one. A stored value that is not an object at all is the store's business (it is treated
// as damaged and the backup is read).
#pragma once

#include "game/config/SkinRarity.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace encore {

struct SaveData {
    int ClearCount = 0;                 ///< levels cleared; the level being played is ClearCount + 1
    int NextLevelIndex = 0;             ///< stored only
    int PickedLevelIndex = -1;          ///< stored only
    std::string CurrentLevelName;       ///< stored only
    SkinRarity CurrentCharSkinRarity = SkinRarity::Common;
    int CurrentCharSkinIndex = 0;       ///< position in its rarity's list
    int CurrentGuitarSkinIndex = 0;     ///< stored only (the guitar follows CurrentBarbellSkin*)
    std::vector<int> UnlockedCommonCharSkins{0};
    std::vector<int> UnlockedRareCharSkins;
    std::vector<int> UnlockedEpicCharSkins;
    SkinRarity CurrentBarbellSkinRarity = SkinRarity::Common;
    int CurrentBarbellSkinIndex = 0;
    std::vector<int> UnlockedCommonBarbellSkins{0};
    std::vector<int> UnlockedRareBarbellSkins;
    std::vector<int> UnlockedEpicBarbellSkins;
    int CurrentSkinGiftProgress = 0;    ///< stored only
    int NextBarbellSkinIndexInGiftProgress = 0;
    SkinRarity NextBarbellSkinRarityInGiftProgress = SkinRarity::Common;
    int CurrentLevelOfDefaultWeight = 1;
    int CurrentLevelOfHorizontalMoveSpeed = 1;
    bool HapticEnabled = true;
    bool SoundsEnabled = true;
    int StoredCoin = 0;                 ///< the coin balance
    std::string PlayerName = "Player";  ///< stored only
    bool ShouldTrackLevelStart = true;  ///< the next main-scene start reports the level start
    int TotalScore = 0;                 ///< stored only
    int CurrentRank = 15894;            ///< stored only
    std::string Language;               ///< the language the player chose; empty until one is chosen
    /// Stored members this version does not know, written back unchanged.
    nlohmann::json ExtraFields = nlohmann::json::object();

    /// ClearCount + 1, held at the largest int.
    void IncrementClearCount();
    /// The number of the level being played: ClearCount + 1, held at the largest int.
    int LevelNumber() const;

    /// The record as stored: every field by name, plus ExtraFields.
    nlohmann::json ToJson() const;
    /// A record from a stored object (see the header comment); each fault is appended to
    /// `faults` as "\"Field\": expected ..., found ...; ...".
    static SaveData FromJson(const nlohmann::json& stored, std::vector<std::string>* faults = nullptr);

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

} // namespace encore

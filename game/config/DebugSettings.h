// One snapshot of the developer menu's live switches and camera values (a preset). A value
// record: copied whenever it is stored or fetched. Every field zero or false is the empty
// record the default preset is built from. Stored field by field under the names below; a
// field of the wrong type keeps its empty value and is reported.
#pragma once

#include "engine/math/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace encore {

struct DebugSettings {
    bool ShowAllUI = false;         ///< master switch of the show switches below
    bool ShowSettingsButton = false;
    bool ShowCoin = false;
    bool ShowCurrentLevel = false;
    bool ShowUpgrades = false;
    bool ShowSkinShop = false;
    bool ShowNavigation = false;
    bool ShowOnboarding = false;
    bool ShowStackPoint = false;    ///< kept in presets only
    bool ShowPraise = false;        ///< kept in presets only
    bool ShowCoinPick = false;
    bool ShowFailUI = false;
    bool ShowEndUI = false;
    Color SkyBoxTopColor{0, 0, 0, 0};
    Color SkyBoxEquatorColor{0, 0, 0, 0};
    Color SkyBoxBottomColor{0, 0, 0, 0};
    bool EnableFog = false;
    Color FogColor{0, 0, 0, 0};
    bool ShowEnv = false;
    bool EnableCamShake = false;
    float PlayingCamRotX = 0.0f;    ///< playing camera pitch, degrees
    float PlayingCamRotY = 0.0f;    ///< playing camera yaw, degrees
    float PlayingCamDampingX = 0.0f;
    float PlayingCamDampingY = 0.0f;
    float PlayingCamDampingZ = 0.0f;
    float PlayingCamFOV = 0.0f;     ///< degrees

    nlohmann::json ToJson() const;
    /// Faults are appended as "\"Field\": expected ..., found ..." (prefixed by `path`).
    static DebugSettings FromJson(const nlohmann::json& stored, const std::string& path,
                                  std::vector<std::string>* faults = nullptr);

    friend bool operator==(const DebugSettings&, const DebugSettings&) = default;
};

} // namespace encore

/*
 * Converts a DebugSettings record to a JSON object and back. Both directions walk the same field
 * table, so a key written by ToJson is the key FromJson looks up. Reading starts from the empty
 * record and overwrites only the fields it finds, so partial data still gives a usable record.
 */
#include "game/config/DebugSettings.h"

#include "game/config/SaveDataFields.h"

#include <nlohmann/json.hpp>

namespace encore {

namespace {

// Record deduces to a const type when saving and a mutable one when loading, so one table serves
// both. The strings are the stored keys: after renaming one, data saved under the old key is no
// longer found.
template <class Record, class Visit>
void VisitDebugFields(Record& r, Visit&& visit) {
    visit("ShowAllUI", r.ShowAllUI);
    visit("ShowSettingsButton", r.ShowSettingsButton);
    visit("ShowCoin", r.ShowCoin);
    visit("ShowCurrentLevel", r.ShowCurrentLevel);
    visit("ShowUpgrades", r.ShowUpgrades);
    visit("ShowSkinShop", r.ShowSkinShop);
    visit("ShowNavigation", r.ShowNavigation);
    visit("ShowOnboarding", r.ShowOnboarding);
    visit("ShowStackPoint", r.ShowStackPoint);
    visit("ShowPraise", r.ShowPraise);
    visit("ShowCoinPick", r.ShowCoinPick);
    visit("ShowFailUI", r.ShowFailUI);
    visit("ShowEndUI", r.ShowEndUI);
    visit("SkyBoxTopColor", r.SkyBoxTopColor);
    visit("SkyBoxEquatorColor", r.SkyBoxEquatorColor);
    visit("SkyBoxBottomColor", r.SkyBoxBottomColor);
    visit("EnableFog", r.EnableFog);
    visit("FogColor", r.FogColor);
    visit("ShowEnv", r.ShowEnv);
    visit("EnableCamShake", r.EnableCamShake);
    visit("PlayingCamRotX", r.PlayingCamRotX);
    visit("PlayingCamRotY", r.PlayingCamRotY);
    visit("PlayingCamDampingX", r.PlayingCamDampingX);
    visit("PlayingCamDampingY", r.PlayingCamDampingY);
    visit("PlayingCamDampingZ", r.PlayingCamDampingZ);
    visit("PlayingCamFOV", r.PlayingCamFOV);
}

} // namespace

nlohmann::json DebugSettings::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    VisitDebugFields(*this, [&](const char* name, const auto& field) { out[name] = savefields::Write(field); });
    return out;
}

DebugSettings DebugSettings::FromJson(const nlohmann::json& stored, const std::string& path,
                                      std::vector<std::string>* faults) {
    DebugSettings settings;
    if (!stored.is_object()) {
        if (faults) faults->push_back(path + ": expected an object of fields, found " + stored.type_name());
        return settings;
    }
    // A missing key keeps its default and adds no fault, and unknown keys are ignored. With path
    // "DebugSettingPresets.Default", the field FogColor is reported under
    // "DebugSettingPresets.Default.FogColor".
    VisitDebugFields(settings, [&](const char* name, auto& field) {
        auto it = stored.find(name);
        if (it != stored.end()) savefields::Read(*it, path + "." + name, field, faults);
    });
    return settings;
}

} // namespace encore

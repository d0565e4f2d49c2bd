#include "engine/render/QualitySettings.h"

#include "engine/data/AssetFolders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace encore {

QualitySettings::QualitySettings(Runtime&) {
    _levels[0] = {"VeryLow", false, 512, 30.0f, 0.6f, 0.35f, 0};
    _levels[1] = {"Low", true, 512, 30.0f, 0.75f, 0.6f, 0};
    _levels[2] = {"Medium", true, 1024, 40.0f, 1.0f, 0.85f, 2};
    _levels[3] = {"High", true, 2048, 50.0f, 1.0f, 1.0f, 4};
}

const QualityLevel& QualitySettings::Level(int index) const {
    return _levels[static_cast<std::size_t>(std::clamp(index, 0, kLevelCount - 1))];
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    _current = std::clamp(level, 0, kLevelCount - 1);
    _expensivePending = !applyExpensiveChanges;
    ++_version;
}

std::vector<std::string> QualitySettings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {path + ": cannot be read"};
    std::stringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

std::vector<std::string> QualitySettings::Load(const AssetFolders& folders) {
    const auto file = folders.Find("settings/QualityLevels.json");
    if (!file) return {"settings/QualityLevels.json: missing from the assets"};
    std::string text;
    if (!AssetFolders::ReadText(file->real, text)) return {file->display + ": cannot be read"};
    return LoadText(text, file->display);
}

std::vector<std::string> QualitySettings::LoadText(const std::string& text, const std::string& source) {
    std::vector<std::string> errors;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return {source + ": not valid JSON"};
    if (!root.is_object()) return {source + ": expected an object at the top"};
    for (const auto& [key, value] : root.items()) {
        if (key != "_levels") errors.push_back(source + ": /" + key + ": unknown key");
    }
    const auto levels = root.find("_levels");
    if (levels == root.end() || !levels->is_array() || levels->size() != kLevelCount) {
        errors.push_back(source + ": /_levels: expected a list of exactly 4 levels");
        return errors;
    }
    std::array<QualityLevel, kLevelCount> parsed;
    for (int i = 0; i < kLevelCount; ++i) {
        const nlohmann::json& entry = (*levels)[static_cast<std::size_t>(i)];
        const std::string at = source + ": /_levels/" + std::to_string(i);
        if (!entry.is_object()) {
            errors.push_back(at + ": expected an object");
            continue;
        }
        QualityLevel& level = parsed[static_cast<std::size_t>(i)];
        auto number = [&](const char* key, double lo, double hi, bool integer, auto& out) {
            const auto it = entry.find(key);
            if (it == entry.end()) return errors.push_back(at + "/" + key + ": missing");
            if (!it->is_number() || (integer && !it->is_number_integer())) {
                return errors.push_back(at + "/" + key + (integer ? ": expected an integer" : ": expected a number"));
            }
            const double v = it->template get<double>();
            if (v < lo || v > hi) {
                std::ostringstream m;
                m << at << "/" << key << ": expected a value from " << lo << " to " << hi;
                return errors.push_back(m.str());
            }
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        };
        if (const auto it = entry.find("_name"); it == entry.end() || !it->is_string()) {
            errors.push_back(at + "/_name: expected a string");
        } else {
            level.name = it->get<std::string>();
        }
        if (const auto it = entry.find("_shadows"); it == entry.end() || !it->is_boolean()) {
            errors.push_back(at + "/_shadows: expected true or false");
        } else {
            level.shadows = it->get<bool>();
        }
        number("_shadowResolution", 64, 4096, true, level.shadowResolution);
        number("_shadowDistance", 1, 1000, false, level.shadowDistance);
        number("_resolutionScale", 0.25, 1, false, level.resolutionScale);
        number("_particleBudget", 0, 1, false, level.particleBudget);
        number("_antiAliasing", 0, 8, true, level.antiAliasing);
        if (level.antiAliasing != 0 && level.antiAliasing != 2 && level.antiAliasing != 4 && level.antiAliasing != 8) {
            errors.push_back(at + "/_antiAliasing: expected 0, 2, 4 or 8");
        }
        for (const auto& [key, value] : entry.items()) {
            static const char* known[] = {"_name", "_shadows", "_shadowResolution", "_shadowDistance",
                                          "_resolutionScale", "_particleBudget", "_antiAliasing"};
            if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
                errors.push_back(at + "/" + key + ": unknown key");
            }
        }
    }
    if (errors.empty()) {
        _levels = parsed;
        ++_version;
    }
    return errors;
}

} // namespace encore

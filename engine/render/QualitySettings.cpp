/*
 * Keeps a table of quality levels and the index of the selected one. Both file loaders only fetch
 * text and pass it to LoadText, which fills a separate table and swaps it in when no error was
 * recorded, so one bad value leaves all the old levels standing. Loading does not touch the index:
 * the selected level stays selected and takes on the new values.
 */
#include "engine/render/QualitySettings.h"

#include "engine/data/AssetFolders.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace encore {

QualitySettings::QualitySettings(Runtime&) {
    // The values follow the field order of QualityLevel: name, shadows, shadow map size, shadow
    // distance, resolution scale, particle budget, sample count. A field inserted into the struct
    // shifts them.
    _levels[0] = {"VeryLow", false, 512, 30.0f, 0.6f, 0.35f, 0};
    _levels[1] = {"Low", true, 512, 30.0f, 0.75f, 0.6f, 0};
    _levels[2] = {"Medium", true, 1024, 40.0f, 1.0f, 0.85f, 2};
    _levels[3] = {"High", true, 2048, 50.0f, 1.0f, 1.0f, 4};
}

// An index out of range is clamped, not refused: -1 gives the first level and 9 the last. The
// reference points into the live table, so a later successful load changes what it shows.
const QualityLevel& QualitySettings::Level(int index) const {
    return _levels[static_cast<std::size_t>(std::clamp(index, 0, kLevelCount - 1))];
}

void QualitySettings::SetQualityLevel(int level) { _current = std::clamp(level, 0, kLevelCount - 1); }

DataErrors QualitySettings::LoadFile(const std::string& path) {
    std::string text;
    if (!AssetFolders::ReadText(path, text)) {
        DataErrors errors;
        errors.Add(path, "", "cannot be read");
        return errors;
    }
    return LoadText(text, path);
}

DataErrors QualitySettings::Load(const AssetFolders& folders) {
    DataErrors errors;
    const auto file = folders.Find("settings/QualityLevels.json");
    if (!file) {
        errors.Add("assets/settings/QualityLevels.json", "", "missing from the assets");
        return errors;
    }
    std::string text;
    // The file is opened by its real path, while messages quote the display path.
    if (!AssetFolders::ReadText(file->real, text)) {
        errors.Add(file->display, "", "cannot be read");
        return errors;
    }
    return LoadText(text, file->display);
}

DataErrors QualitySettings::LoadText(std::string_view text, const std::string& source) {
    DataErrors errors;
    const std::optional<nlohmann::json> parsed = ParseJsonText(text, source, errors);
    if (!parsed) return errors;
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        errors.Add(source, "$", "expected an object at the top");
        return errors;
    }
    // Unknown keys are recorded without stopping, so one load reports as many faults as it can. A
    // file that spells the list "_level" gets two messages: the unknown key and the absent list.
    for (const auto& [key, value] : root.items()) {
        if (key != "_levels") errors.Add(source, "$." + key, "unknown key");
    }
    const auto levels = root.find("_levels");
    // The loop below indexes exactly kLevelCount entries, so a list of any other length has to end
    // the load here.
    if (levels == root.end() || !levels->is_array() || levels->size() != kLevelCount) {
        errors.Add(source, "$._levels", "expected a list of exactly 4 levels");
        return errors;
    }
    std::array<QualityLevel, kLevelCount> parsedLevels;
    for (int i = 0; i < kLevelCount; ++i) {
        const nlohmann::json& entry = (*levels)[static_cast<std::size_t>(i)];
        const std::string at = "$._levels[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            errors.Add(source, at, "expected an object");
            continue;
        }
        QualityLevel& level = parsedLevels[static_cast<std::size_t>(i)];
        // Writes `out` only if the key is present, of the right kind and within lo to hi;
        // otherwise it adds one error and the field keeps its default. The integer test looks at
        // the JSON type, so 1024.0 is refused where 1024 passes.
        auto number = [&](const char* key, double lo, double hi, bool integer, auto& out) {
            const std::string path = at + "." + key;
            const auto it = entry.find(key);
            if (it == entry.end()) return errors.Add(source, path, "missing");
            if (!it->is_number() || (integer && !it->is_number_integer())) {
                return errors.Add(source, path, integer ? "expected an integer" : "expected a number");
            }
            const double v = it->template get<double>();
            if (!(v >= lo && v <= hi)) {
                std::ostringstream m;
                m << "expected a value from " << lo << " to " << hi;
                return errors.Add(source, path, m.str());
            }
            // `out` is a reference to an int or a float field; the cast needs the plain type
            // behind it.
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        };
        if (const auto it = entry.find("_name"); it == entry.end() || !it->is_string()) {
            errors.Add(source, at + "._name", "expected a string");
        } else {
            level.name = it->get<std::string>();
        }
        if (const auto it = entry.find("_shadows"); it == entry.end() || !it->is_boolean()) {
            errors.Add(source, at + "._shadows", "expected true or false");
        } else {
            level.shadows = it->get<bool>();
        }
        number("_shadowResolution", 64, 4096, true, level.shadowResolution);
        number("_shadowDistance", 1, 1000, false, level.shadowDistance);
        number("_resolutionScale", 0.25, 1, false, level.resolutionScale);
        number("_particleBudget", 0, 1, false, level.particleBudget);
        number("_antiAliasing", 0, 8, true, level.antiAliasing);
        // The range check still lets 1, 3, 5, 6 and 7 through. A value it refused, such as 9, left
        // the field at 0, so it is not reported a second time here.
        if (level.antiAliasing != 0 && level.antiAliasing != 2 && level.antiAliasing != 4 && level.antiAliasing != 8) {
            errors.Add(source, at + "._antiAliasing", "expected 0, 2, 4 or 8");
        }
        for (const auto& [key, value] : entry.items()) {
            // A new level field must be listed here too, or files that use it are refused.
            static const char* known[] = {"_name", "_shadows", "_shadowResolution", "_shadowDistance",
                                          "_resolutionScale", "_particleBudget", "_antiAliasing"};
            if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
                errors.Add(source, at + "." + key, "unknown key");
            }
        }
    }
    if (errors.Empty()) _levels = parsedLevels;
    return errors;
}

} // namespace encore

/*
 * Compares how far each character record lets the runner steer with the half-width of the
 * narrowest road in the templates its level record names. Run reads a character and level pair
 * through a settings store, then has RoadMeasure walk the template files and keep the smallest
 * half-width in a NarrowestRoad. One RoadMeasure serves both pairs, so its cache of parsed
 * templates is shared. Missing or unreadable input is passed over here; the only faults added are
 * limits wider than a measured road.
 */
#include "game/config/SteeringRoadCheck.h"

#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/SettingsStore.h"
#include "game/config/CharacterSetting.h"
#include "game/config/LevelSetting.h"
#include "game/core/LayerNo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace encore {
namespace steering_road {

using nlohmann::json;

/// The narrowest road half-width met so far and the template it belongs to.
struct NarrowestRoad {
    // Starts at infinity so that the first finite width is taken; until then the name stays empty,
    // which is how Found tells that nothing was measured.
    float halfWidth = std::numeric_limits<float>::infinity();
    std::string templateName;
    bool Found() const { return !templateName.empty(); }
    void Take(float width, const std::string& name) {
        // Strictly narrower, so of two equally narrow templates the first one measured is named in
        // the fault.
        if (width < halfWidth) {
            halfWidth = width;
            templateName = name;
        }
    }
};

// Reads one axis of a stored vector. A lone number stands for all axes, so a scale of 2 gives 2 on
// x; a missing, short or non-numeric value gives the fallback.
float AxisOf(const json& value, int axis, float fallback) {
    if (value.is_number()) return value.get<float>();
    if (value.is_array() && value.size() == 3 && value[axis].is_number()) return value[axis].get<float>();
    return fallback;
}

/// Reads the templates of the folders by name and measures their roads: the ground boxes of a
/// template, across its own centre line (x = 0, the line from entrance to exit).
class RoadMeasure {
public:
    // Indexes the template files by bare file name, the form in which templates refer to each
    // other. If two folders hold the same name, the first one listed is kept. The folders are held
    // by reference and must outlive this object.
    explicit RoadMeasure(const AssetFolders& folders) : _folders(folders) {
        for (const std::string& rel : folders.List("templates", ".json"))
            _paths.emplace(std::filesystem::path(rel).stem().string(), rel);
    }

    /// Takes the road of `name` and of every template it places into `narrowest`.
    void Measure(const std::string& name, NarrowestRoad& narrowest) {
        std::set<std::string> visiting;
        Visit(name, narrowest, visiting);
    }

private:
    // Measures one template, then the templates it places. Each is measured about its own x = 0,
    // so the position at which it is placed does not enter the result.
    void Visit(const std::string& name, NarrowestRoad& narrowest, std::set<std::string>& visiting) {
        if (!visiting.insert(name).second) return; // a template placing itself is reported by its own check
        const json* root = Document(name);
        if (!root) return;
        float left = 0.0f;
        float right = 0.0f;
        bool ground = false;
        std::vector<std::string> placed;
        // A ground extent of -3 to 2.5 gives a half-width of 2.5. Ground lying wholly on one side,
        // such as 1 to 3, gives -1, which any limit of 0 or more exceeds.
        Walk(*root, left, right, ground, placed);
        // The runner steers to either side: the nearer edge bounds it.
        if (ground) narrowest.Take(std::min(-left, right), name);
        for (const std::string& inner : placed)
            Visit(inner, narrowest, visiting);
        // Removed once its inner templates are done, so a second placement elsewhere in the course
        // is not mistaken for a cycle.
        visiting.erase(name);
    }

    // Collects the x extent of the ground boxes in a node tree and the names of the templates
    // placed in it. `left` and `right` mean nothing until `ground` is true.
    static void Walk(const json& node, float& left, float& right, bool& ground,
                     std::vector<std::string>& placed) {
        if (!node.is_object()) return;
        // A placed template is only noted by name; Visit opens its file later. Nothing else on the
        // placing node is looked at.
        if (const auto t = node.find("template"); t != node.end() && t->is_string()) {
            placed.push_back(t->get<std::string>());
            return;
        }
        const auto layer = node.find("layer");
        const auto components = node.find("components");
        if (layer != node.end() && layer->is_number_integer() && layer->get<int>() == LayerNo::GROUND &&
            components != node.end() && components->is_array()) {
            const float x = node.contains("position") ? AxisOf(node["position"], 0, 0.0f) : 0.0f;
            const float scale = node.contains("scale") ? AxisOf(node["scale"], 0, 1.0f) : 1.0f;
            for (const json& c : *components) {
                if (!c.is_object() || c.value("type", "") != "BoxCollider") continue;
                const float size = c.contains("_size") ? AxisOf(c["_size"], 0, 1.0f) : 1.0f;
                const float centre = c.contains("_center") ? AxisOf(c["_center"], 0, 0.0f) : 0.0f;
                // With x = 1, scale = 2, centre = 0.5 and size = 4 the edges are -2 and 6. A
                // negative scale swaps them, which is why both go into the minimum and the maximum
                // below.
                const float a = x + scale * (centre - size / 2.0f);
                const float b = x + scale * (centre + size / 2.0f);
                // The first box replaces the initial zeros instead of joining them; otherwise a
                // box from 1 to 3 would count as reaching from 0 to 3.
                left = ground ? std::min({left, a, b}) : std::min(a, b);
                right = ground ? std::max({right, a, b}) : std::max(a, b);
                ground = true;
            }
        }
        if (const auto children = node.find("children"); children != node.end() && children->is_array()) {
            for (const json& child : *children)
                Walk(child, left, right, ground, placed);
        }
    }

    const json* Document(const std::string& name) {
        if (const auto it = _documents.find(name); it != _documents.end())
            return it->second ? &*it->second : nullptr;
        // The empty slot is entered before any attempt to read, so a missing or broken template is
        // remembered and not tried again. Map entries do not move on insertion, so the returned
        // pointers stay valid as more templates are loaded.
        std::optional<json>& slot = _documents[name];
        const auto rel = _paths.find(name);
        if (rel == _paths.end()) return nullptr;
        const auto file = _folders.Find(rel->second);
        if (!file) return nullptr;
        std::ifstream in(file->real);
        // The last argument turns off exceptions: malformed text yields a discarded value.
        json parsed = json::parse(in, nullptr, false);
        if (parsed.is_discarded()) return nullptr; // the template's own check reports it
        slot = std::move(parsed);
        return &*slot;
    }

    const AssetFolders& _folders;
    std::map<std::string, std::string> _paths;
    std::map<std::string, std::optional<json>> _documents;
};

// Stream formatting drops trailing zeros: 2.5 prints as "2.5", where std::to_string would give
// "2.500000".
std::string LimitText(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The cast is unchecked, so T must be the type registered under `name`. The result can be null and
// callers must test it.
template <class T> std::shared_ptr<const T> ReadRecord(const SettingsStore& store, const char* name) {
    DataErrors ignored; // a record with faults reports them where it is read
    return std::static_pointer_cast<const T>(store.Read(name, ignored));
}

} // namespace steering_road

void SteeringRoadCheck::Register(DataRegistry& registry) {
    // The check keeps this pointer, so the registry must still exist whenever the check runs.
    const DataRegistry* self = &registry;
    registry.AddAssetCheck(
        [self](const AssetFolders& folders, DataErrors& errors) { Run(*self, folders, errors); });
}

void SteeringRoadCheck::Run(const DataRegistry& registry, const AssetFolders& folders, DataErrors& errors) {
    // Each build reads its character record together with its level record.
    const struct {
        const char* character;
        const char* level;
    } pairs[] = {{"CharacterSetting", "LevelSetting"}, {"CharacterSettingCreative", "LevelSettingCreative"}};
    SettingsStore store(registry, folders);
    steering_road::RoadMeasure measure(folders);
    for (const auto& pair : pairs) {
        const auto file = folders.Find(std::string("settings/") + pair.character + ".json");
        // A pair is compared only when both of its files exist.
        if (!file || !folders.Find(std::string("settings/") + pair.level + ".json")) continue;
        const auto character = steering_road::ReadRecord<CharacterSetting>(store, pair.character);
        const auto level = steering_road::ReadRecord<LevelSetting>(store, pair.level);
        if (!character || !level) continue;

        steering_road::NarrowestRoad course;
        for (const TemplateRef& t : level->TutorialLevels())
            measure.Measure(t.name, course);
        measure.Measure(level->LevelStartArea().name, course);
        for (const TemplateRef& t : level->ShortLengthSegments())
            measure.Measure(t.name, course);
        steering_road::NarrowestRoad runOut;
        measure.Measure(level->LevelEndArea().name, runOut);
        // The end area is part of the course too, so it also bounds the ground and lose-field
        // limits. If it has no ground, its width is still infinity and Take changes nothing.
        course.Take(runOut.halfWidth, runOut.templateName);

        const struct {
            const char* field;
            float limit;
            const steering_road::NarrowestRoad& road;
        } limits[] = {
            {"_hMoveDisLimitOnGround", character->HMoveDisLimitOnGround(), course},
            {"_hMoveDisLimitOnLoseField", character->HMoveDisLimitOnLoseField(), course},
            {"_hMoveDisLimitOnDiveEndGame", character->HMoveDisLimitOnDiveEndGame(), runOut},
        };
        for (const auto& l : limits) {
            // A limit equal to the half-width passes: against a road of 2.5, 2.5 is accepted and 3
            // is reported. A course with no ground boxes gives nothing to compare.
            if (!l.road.Found() || !(l.limit > l.road.halfWidth)) continue;
            errors.Add(file->display, std::string("$.") + l.field,
                       steering_road::LimitText(l.limit) + " is wider than the road (half-width " +
                           steering_road::LimitText(l.road.halfWidth) + " in template '" +
                           l.road.templateName + "')");
        }
    }
}

} // namespace encore

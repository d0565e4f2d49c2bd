// The animation controllers of the asset folders: every controllers/<Name>.json (a name may hold
// sub-folders: controllers/finale/StageFan.json is "finale/StageFan") is one AnimatorController
// that templates name in an Animator's "_controller". A controller is read once per runtime and
// shared by every Animator that names it (a whole crowd runs one). As a service it reads from the
// runtime's DataService; the static functions serve validation and tests.
//
// File: {"parameters": [{"name", "type": "Float"|"Int"|"Bool"|"Trigger", "defaultFloat",
// "defaultInt", "defaultBool"}], "layers": [{"name", "defaultWeight", "defaultState", "states":
// [{"name", "clip": <clip as the clip player reads it>, "speed", "behaviours": [{"type": "Name",
// <field>: <value>}]}], "transitions": [{"from" (empty: any state), "to", "conditions": [{"mode":
// "If"|"IfNot"|"Greater"|"Less"|"Equals"|"NotEqual", "parameter", "threshold"}], "hasExitTime",
// "exitTime", "canTransitionToSelf"}]}]}
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/scene/Runtime.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;

class AnimatorControllerLibrary : public Service {
public:
    explicit AnimatorControllerLibrary(Runtime& runtime) : _runtime(runtime) {}

    /// The controller of that name from the runtime's data folders, read on first use; nullptr
    /// (its faults logged once) when it is missing or faulty, or no data is configured.
    std::shared_ptr<const AnimatorController> Find(std::string_view name);

    /// Names of every controller file, sorted.
    static std::vector<std::string> Names(const AssetFolders& folders);
    /// Whether a controller file of that name exists (unsafe names never do).
    static bool Exists(std::string_view name, const AssetFolders& folders);
    /// Reads one controller with the registry's types; nullptr when it has faults (each in
    /// `errors`, naming the file and the JSON path).
    static std::shared_ptr<AnimatorController> Read(std::string_view name, const DataRegistry& registry,
                                                    const AssetFolders& folders, DataErrors& errors);
    /// Reads every controller file and reports its faults.
    static void CheckAll(const DataRegistry& registry, const AssetFolders& folders, DataErrors& errors);

private:
    Runtime& _runtime;
    // Every name asked for; nullptr: missing or faulty (already reported).
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> _controllers;
};

} // namespace encore

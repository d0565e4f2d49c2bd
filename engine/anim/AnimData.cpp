/*
 * Ties the text keys of animation data to C++ members and enum values, and hooks controller files
 * into name lookup and checking. RegisterAnimData is the entry point: it passes the registry to
 * the clip player, to the local controller tables and to Animator, then installs two callbacks
 * that both end in AnimatorControllerLibrary. The local tables run from the leaves up, with enums,
 * parameters and conditions before the transitions, states, layers and controller that contain
 * them. One callback keeps the registry's address, so the registry must not move while checks can
 * still run.
 */
#include "engine/anim/AnimData.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataRegistry.h"

#include <utility>

namespace encore {

namespace {

// The parts of a controller file (see AnimatorControllerLibrary.h for the layout). Clips are
// read by the clip player's registration.
void RegisterControllerParts(DataRegistry& r) {
    // The quoted names are the spelling used in data and are independent of the C++ identifiers:
    // an enumerator can be renamed freely, but changing a string breaks the files that use it.
    r.Enum<AnimatorParameterType>("AnimatorParameterType", {{"Float", AnimatorParameterType::Float},
                                                            {"Int", AnimatorParameterType::Int},
                                                            {"Bool", AnimatorParameterType::Bool},
                                                            {"Trigger", AnimatorParameterType::Trigger}});
    r.Enum<AnimatorConditionMode>("AnimatorConditionMode", {{"If", AnimatorConditionMode::If},
                                                            {"IfNot", AnimatorConditionMode::IfNot},
                                                            {"Greater", AnimatorConditionMode::Greater},
                                                            {"Less", AnimatorConditionMode::Less},
                                                            {"Equals", AnimatorConditionMode::Equals},
                                                            {"NotEqual", AnimatorConditionMode::NotEqual}});
    // All three defaults are described whatever the type is. Animator copies all of them and reads
    // the one that fits the type; Bool and Trigger share defaultBool.
    r.Struct<AnimatorParameter>("AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
    r.Struct<AnimatorCondition>("AnimatorCondition")
        .Field("mode", &AnimatorCondition::mode)
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("threshold", &AnimatorCondition::threshold);
    // The two ends are state names, which Animator turns into indices when the controller is set.
    // An empty "from" means any state.
    r.Struct<AnimatorTransition>("AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
    r.Struct<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("behaviours", &AnimatorState::behaviours);
    r.Struct<AnimatorLayer>("AnimatorLayer")
        .Field("name", &AnimatorLayer::name)
        .Field("defaultWeight", &AnimatorLayer::defaultWeight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
    r.Struct<AnimatorController>("AnimatorController")
        .Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers)
        .Validate([](const AnimatorController& controller, Validation& v) {
            // The loop variable is a non-const reference so that both strings can be moved into
            // the report; a fault is not read again afterwards.
            for (AnimatorControllerFault& fault : controller.Faults()) v.Error(std::move(fault.field), std::move(fault.message));
        });
}

} // namespace

void RegisterAnimData(DataRegistry& registry) {
    ClipPlayer::Register(registry);
    RegisterControllerParts(registry);
    Animator::Register(registry);
    // Without a folder set there is nowhere to look, so the name counts as not found.
    registry.SetFolderAssetResolver(std::string(ControllerAsset::kKind), [](std::string_view name, const AssetFolders* folders) {
        return folders && AnimatorControllerLibrary::Exists(name, *folders);
    });
    // The validator's registry outlives its checks; the check reads with the same registry.
    const DataRegistry* types = &registry;
    // The lambda copies the pointer, not the registry, so types registered after this call are
    // known to the check as well.
    registry.AddAssetCheck([types](const AssetFolders& folders, DataErrors& errors) {
        AnimatorControllerLibrary::CheckAll(*types, folders, errors);
    });
}

} // namespace encore

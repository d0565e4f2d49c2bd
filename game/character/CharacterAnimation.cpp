/*
 * Translates game events and the current movement mode into animator parameters. Three
 * SetAnimation overloads cover body, arms and upper body, and each writes to the animators
 * gathered at the last skin load. OnUpdate rewrites all three groups every frame while ground or
 * lose-field movement is enabled, and events set the poses for goal, dive, stage and collisions. A
 * bool pose set by an event therefore holds only while both movements are off; a trigger is fired
 * once and not rewritten.
 */
#include "game/character/CharacterAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterMoveGround.h"
#include "game/character/CharacterMovePopularityLoseField.h"
#include "game/character/CharacterPopularity.h"
#include "game/config/GameSetting.h"
#include "game/core/AnimatorExtension.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"

#include <array>
#include <utility>

namespace encore {

namespace {

using CharAnimation = CharacterAnimation::CharAnimation;
using CharArmsAnimation = CharacterAnimation::CharArmsAnimation;
using CharUpperBodyAnimation = CharacterAnimation::CharUpperBodyAnimation;

// A body bool in the order it is written, with the value that turns it on.
struct BodyBool {
    CharAnimation value;
    int id;
};

// Parameter ids, hashed once for the process.
struct ParameterIds {
    std::array<BodyBool, 10> bodyBools{{
        {CharAnimation::GuitarPlaying, Animator::StringToHash("GuitarPlaying")},
        {CharAnimation::SadWalking, Animator::StringToHash("SadWalking")},
        {CharAnimation::Walking, Animator::StringToHash("Walking")},
        {CharAnimation::Running, Animator::StringToHash("Running")},
        {CharAnimation::RunningBeforeStageDive, Animator::StringToHash("RunningBeforeStageDive")},
        {CharAnimation::DiveToFans, Animator::StringToHash("DiveToFans")},
        {CharAnimation::Diving, Animator::StringToHash("Diving")},
        {CharAnimation::StageWalking, Animator::StringToHash("StageWalking")},
        {CharAnimation::StageFinish, Animator::StringToHash("StageFinish")},
        {CharAnimation::NormalVictory, Animator::StringToHash("NormalVictory")},
    }};
    // Defeat, PhaseUpJump and Victory are fired as triggers and so stay out of the bool table
    // above. CreaDefeat is a bool, but it is written on its own after that table.
    int defeat = Animator::StringToHash("Defeat");
    int phaseUpJump = Animator::StringToHash("PhaseUpJump");
    int victory = Animator::StringToHash("Victory");
    int creaDefeat = Animator::StringToHash("CreaDefeat");
    int armsCarryingGuitar = Animator::StringToHash("ArmsCarryingGuitar");
    int armsWaving = Animator::StringToHash("ArmsWaving");
    int armsVictory = Animator::StringToHash("ArmsVictory");
    int uBodyPopularityUp = Animator::StringToHash("UBodyPopularityUp");
    int uBodyPopularityDown = Animator::StringToHash("UBodyPopularityDown");
    int uBodyDefeat = Animator::StringToHash("UBodyDefeat");
};

const ParameterIds& Ids() {
    // A function-local static is built on the first call and only once, even if several threads
    // arrive together.
    static const ParameterIds ids;
    return ids;
}

} // namespace

void CharacterAnimation::Register(DataRegistry& registry) {
    registry.Component<CharacterAnimation>("CharacterAnimation");
}

void CharacterAnimation::OnCreate() {
    InGameEvents::Subscribe(this);
    // Both movements are looked up on this same node. A missing one leaves its reference empty,
    // and OnUpdate then skips that branch.
    _groundMovement = GetNode().GetComponent<CharacterMoveGround>();
    _loseFieldMovement = GetNode().GetComponent<CharacterMovePopularityLoseField>();
}

void CharacterAnimation::OnDestroy() { InGameEvents::Dispose(this); }

// Rebuilds the list from the node's current children, because a newly loaded skin brings its own
// animators. Until the first CharSkinLoaded the list is empty and the SetAnimation calls write
// nothing.
void CharacterAnimation::CollectAnimators() {
    _found.clear();
    GetNode().GetComponentsInChildren<Animator>(_found);
    _animators.clear();
    for (Animator* animator : _found) _animators.emplace_back(animator);
}

// --- parameter writes ------------------------------------------------------------------------------

void CharacterAnimation::SetAnimation(CharAnimation animation) {
    const ParameterIds& ids = Ids();
    int trigger = 0;
    // A separate flag records whether a trigger was chosen, so no hash value, not even 0, has to
    // stand for none.
    bool hasTrigger = true;
    switch (animation) {
    case CharAnimation::Victory: trigger = ids.victory; break;
    case CharAnimation::PhaseUpJump: trigger = ids.phaseUpJump; break;
    case CharAnimation::Defeat: trigger = ids.defeat; break;
    default: hasTrigger = false; break;
    }
    for (const Ref<Animator>& ref : _animators) {
        Animator* animator = ref.Get();
        if (!animator) continue;
        // Every entry is written, so choosing one body state also clears the one before it.
        // Running sets its own bool to true and the other nine to false; Victory matches no entry,
        // so all ten go false before its trigger fires.
        for (const BodyBool& entry : ids.bodyBools) animator->SetBool(entry.id, entry.value == animation);
        if (hasTrigger) animator->SetTrigger(trigger);
        animator->SetBool(ids.creaDefeat, animation == CharAnimation::CreaDefeat);
    }
}

// None matches none of the three comparisons, so passing it clears all the arm bools.
void CharacterAnimation::SetAnimation(CharArmsAnimation animation) {
    const ParameterIds& ids = Ids();
    for (const Ref<Animator>& ref : _animators) {
        Animator* animator = ref.Get();
        if (!animator) continue;
        animator->SetBool(ids.armsCarryingGuitar, animation == CharArmsAnimation::ArmsCarryingGuitar);
        animator->SetBool(ids.armsWaving, animation == CharArmsAnimation::ArmsWaving);
        animator->SetBool(ids.armsVictory, animation == CharArmsAnimation::ArmsVictory);
    }
}

void CharacterAnimation::SetAnimation(CharUpperBodyAnimation animation) {
    const ParameterIds& ids = Ids();
    for (const Ref<Animator>& ref : _animators) {
        Animator* animator = ref.Get();
        if (!animator) continue;
        // The two popularity reactions are momentary and go through the one-frame trigger helper,
        // while UBodyDefeat is a bool that holds until another upper body value is set. None fires
        // nothing and just clears that bool.
        if (animation == CharUpperBodyAnimation::UBodyPopularityDown) {
            AnimatorExtension::SetTriggerOneFrame(*animator, *this, ids.uBodyPopularityDown);
        } else if (animation == CharUpperBodyAnimation::UBodyPopularityUp) {
            AnimatorExtension::SetTriggerOneFrame(*animator, *this, ids.uBodyPopularityUp);
        }
        animator->SetBool(ids.uBodyDefeat, animation == CharUpperBodyAnimation::UBodyDefeat);
    }
}

// --- per frame ---------------------------------------------------------------------------------------

CharAnimation CharacterAnimation::GroundBodyOf(PopularityPhase phase) {
    switch (phase) {
    case PopularityPhase::Unknown:
    case PopularityPhase::Obscure: return CharAnimation::SadWalking;
    case PopularityPhase::Known: return CharAnimation::Walking;
    case PopularityPhase::Famous:
    case PopularityPhase::Rockstar: return CharAnimation::Running;
    }
    // Reached only by a value outside the enumerators, since the switch returns for each one it
    // lists; such a value walks sadly, like the lowest phases.
    return CharAnimation::SadWalking;
}

CharArmsAnimation CharacterAnimation::GroundArmsOf(PopularityPhase phase) {
    switch (phase) {
    case PopularityPhase::Unknown: return CharArmsAnimation::None;
    case PopularityPhase::Obscure:
    case PopularityPhase::Known:
    case PopularityPhase::Famous: return CharArmsAnimation::ArmsCarryingGuitar;
    case PopularityPhase::Rockstar: return CharArmsAnimation::ArmsWaving;
    }
    return CharArmsAnimation::None;
}

// Ground movement wins if both movements are enabled. With neither enabled nothing is written,
// which lets the last event's pose stand through the finale.
void CharacterAnimation::OnUpdate() {
    const CharacterMoveGround* ground = _groundMovement.Get();
    const CharacterMovePopularityLoseField* mud = _loseFieldMovement.Get();
    if (ground && ground->EnableMovement) {
        const PopularityPhase phase = CharacterPopularity::CurrentPopularityPhase;
        // Clears the UBodyDefeat bool that the lose-field branch below leaves set, so the slumped
        // upper body ends once ground movement is back.
        SetAnimation(CharUpperBodyAnimation::None);
        SetAnimation(GroundBodyOf(phase));
        SetAnimation(GroundArmsOf(phase));
    } else if (mud && mud->EnableMovement) {
        SetAnimation(CharAnimation::Walking);
        SetAnimation(CharArmsAnimation::None);
        SetAnimation(CharUpperBodyAnimation::UBodyDefeat);
    }
}

// --- events ----------------------------------------------------------------------------------------

void CharacterAnimation::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::CharSkinLoaded: CollectAnimators(); break;
    case GameEventType::PlayerReachGoal:
        SetAnimation(CharAnimation::RunningBeforeStageDive);
        SetAnimation(CharArmsAnimation::ArmsVictory);
        break;
    case GameEventType::PopularityPhaseUp:
        // Arms and upper body are cleared first so that neither overlays the jump. If ground
        // movement is enabled, the next update sets the gait and arms of the new phase again,
        // while the jump trigger has already been fired.
        SetAnimation(CharArmsAnimation::None);
        SetAnimation(CharUpperBodyAnimation::None);
        SetAnimation(CharAnimation::PhaseUpJump);
        break;
    case GameEventType::PopularityPhaseDown: SetAnimation(CharUpperBodyAnimation::UBodyPopularityDown); break;
    case GameEventType::CollidedEnemy:
        SetAnimation(CharAnimation::Defeat);
        SetAnimation(CharArmsAnimation::None);
        break;
    case GameEventType::CollidedSupporter:
        // Reuses the StageFinish pose. As it is a bool, the next update replaces it if a movement
        // is still enabled.
        SetAnimation(CharAnimation::StageFinish);
        SetAnimation(CharArmsAnimation::None);
        break;
    case GameEventType::ReachDivePos:
        SetAnimation(CharAnimation::DiveToFans);
        SetAnimation(CharArmsAnimation::None);
        // DiveToFans stays set until this delayed call; Diving then takes its place, as each body
        // call clears the other body bools.
        ComponentExtensions::ExecWithDelay(*this, kDivingDelay, [this] { SetAnimation(CharAnimation::Diving); });
        break;
    case GameEventType::LandedAudienceSeatsGround:
        // Either choice clears the Diving bool. The arms are not touched here and keep what
        // ReachDivePos set.
        SetAnimation(GameSetting::General().IsCreative() ? CharAnimation::CreaDefeat : CharAnimation::NormalVictory);
        break;
    case GameEventType::ReachStage:
        SetAnimation(CharAnimation::StageWalking);
        SetAnimation(CharArmsAnimation::ArmsCarryingGuitar);
        break;
    case GameEventType::ReachStageFinishPos:
        SetAnimation(CharAnimation::StageFinish);
        SetAnimation(CharArmsAnimation::None);
        // When the delay ends, the body call switches StageFinish off and fires the Victory
        // trigger in the same pass over the animators.
        ComponentExtensions::ExecWithDelay(*this, kVictoryDelay, [this] { SetAnimation(CharAnimation::Victory); });
        break;
    default: break;
    }
}

} // namespace encore

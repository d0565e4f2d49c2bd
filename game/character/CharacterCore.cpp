/*
 * Runs the player character from level start to goal or death. Trigger contacts and game events
 * change a few flags, and each frame HandleMovement turns those flags plus the ground probe into
 * one enabled movement component and one lane speed. A separate routine probes for mud from
 * LevelStart on, sets _onLoseField and starts or stops a second routine that drains popularity.
 * Reaching the goal and dying both shut input off and stop the two routines through their stored
 * handles. Event order matters: the subscription in OnCreate must exist before OnStart loads the
 * skin, since CharSkinLoaded is what fetches the ragdoll.
 */
#include "game/character/CharacterCore.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/audio/GameSounds.h"
#include "game/character/CharacterEffectRenderer.h"
#include "game/character/CharacterMoveGround.h"
#include "game/character/CharacterMoveLane.h"
#include "game/character/CharacterMovePopularityLoseField.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/GroundDetection.h"
#include "game/character/IGoalLine.h"
#include "game/character/IInteractiveCharacter.h"
#include "game/character/IPopularityItem.h"
#include "game/character/ISegmentJoint.h"
#include "game/character/ITurnPath.h"
#include "game/character/RagdollActivator.h"
#include "game/character/SkinLook.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/Logger.h"
#include "game/core/TagName.h"
#include "game/device/Vibration.h"

namespace encore {

void CharacterCore::Register(DataRegistry& registry) {
    registry.Component<CharacterCore>("CharacterCore").Field("_charModels", &CharacterCore::_charModels);
}

// Every lookup is kept as a reference that may be empty, and each use tests it, so a character
// lacking one of these parts simply skips that effect. The ragdoll is not looked up here because
// it belongs to the skin and is fetched on CharSkinLoaded.
void CharacterCore::OnCreate() {
    InGameEvents::Subscribe(this);
    // Sized here so that neither the mud check nor a corner allocates while the runner runs.
    _overlaps.reserve(kReservedOverlaps);
    _turnPath.reserve(kReservedTurnPoints);
    Node& node = GetNode();
    _laneMovement = node.GetComponentInParent<CharacterMoveLane>();
    _groundMovement = node.GetComponent<CharacterMoveGround>();
    _loseFieldMovement = node.GetComponent<CharacterMovePopularityLoseField>();
    _endGameMovement = node.GetComponent<IEndGameMovement>();
    _effectRenderer = node.GetComponent<CharacterEffectRenderer>();
    _charPopularity = node.GetComponent<CharacterPopularity>();
    _groundDetection = node.GetComponentInChildren<GroundDetection>(true);
    _rb = node.GetComponent<RigidBody>();
    if (Node* window = Runtime::Get().FindWithTag(TagName::PlayingWindow)) {
        _popularityPopup = window->GetComponent<IPopularityPopup>();
    }
}

void CharacterCore::OnStart() { LoadSkin(); }

void CharacterCore::OnUpdate() { HandleMovement(); }

void CharacterCore::OnDestroy() { InGameEvents::Dispose(this); }

void CharacterCore::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::LevelStart:
        // Until this event _allowUserInput is false, so HandleMovement keeps both steering
        // components off and the lane speed at 0.
        _allowUserInput = true;
        _loseFieldCheckRoutine = StartRoutine(*this, LosePopularityIfOnLoseField());
        break;
    case GameEventType::SkinChanged: LoadSkin(); break;
    case GameEventType::CharSkinLoaded:
        // Looked up again after each skin load, because a different model may now be the active
        // one; Death uses the reference found last.
        _ragdollActivator = GetNode().GetComponentInChildren<RagdollActivator>();
        break;
    case GameEventType::PopularityPhaseUp:
        if (CharacterEffectRenderer* fx = _effectRenderer.Get()) fx->PlayPopularityPhaseUp();
        break;
    default: break;
    }
}

// --- popularity with feedback ---------------------------------------------------------------

void CharacterCore::GainPopularity(int value) {
    if (CharacterPopularity* popularity = _charPopularity.Get()) popularity->Gain(value);
    if (CharacterEffectRenderer* fx = _effectRenderer.Get()) fx->PlayPopularityGain();
    if (IPopularityPopup* popup = _popularityPopup.Get()) popup->ShowStackPointUI(value, true);
}

void CharacterCore::LosePopularity(int value) {
    if (CharacterPopularity* popularity = _charPopularity.Get()) popularity->Lose(value);
    if (CharacterEffectRenderer* fx = _effectRenderer.Get()) fx->PlayPopularityLose();
    if (IPopularityPopup* popup = _popularityPopup.Get()) popup->ShowStackPointUI(value, false);
}

// --- contacts ---------------------------------------------------------------------------------

void CharacterCore::OnTriggerEnter(Collider& other) {
    if (_isDead) return;
    Node& node = other.GetNode();
    if (node.Layer() == LayerNo::GOAL_LINE) {
        // A goal line without an IGoalLine component counts as a stage dive.
        EndGameType endGameType = EndGameType::StageDive;
        if (const IGoalLine* goal = node.GetComponent<IGoalLine>()) endGameType = goal->GetEndGameType();
        StartRoutine(*this, OnReachGoal(endGameType));
        // The tag rules below still run for the same collider.
    }
    // The tag selects the sign of the change and the item supplies its size: a value of 5 gains 5
    // on a good item and loses 5 on a bad one. A tagged node without IPopularityItem changes
    // nothing, and either way the later tag rules are skipped.
    if (node.CompareTag(TagName::GoodItem) || node.CompareTag(TagName::BadItem)) {
        if (IPopularityItem* item = node.GetComponent<IPopularityItem>()) {
            if (node.CompareTag(TagName::GoodItem)) {
                GainPopularity(item->PopularityValue());
            } else {
                LosePopularity(item->PopularityValue());
            }
            item->OnPicked();
        }
        return;
    }
    if (node.CompareTag(TagName::InteractiveCharacter)) {
        ContactInteractiveCharacter(node);
        return;
    }
    if (node.CompareTag(TagName::SegmentJointEnterTrigger)) EnterSegmentJoint(node);
}

void CharacterCore::ContactInteractiveCharacter(Node& other) {
    // Clearing the flag makes HandleMovement set the lane speed to 0, but only at its next run;
    // zeroing the body's velocity removes the momentum it already has.
    _allowUserInput = false;
    if (RigidBody* rb = _rb.Get()) rb->SetVelocity(Vec3(0.0f));
    if (IInteractiveCharacter* character = other.GetComponentInParent<IInteractiveCharacter>()) {
        character->OnCollisionPlayer();
        if (character->CharacterType() == InteractiveCharacterType::Enemy) {
            LosePopularity(character->PopularityValue());
            InGameEvents::Trigger(GameEventType::CollidedEnemy);
        } else if (character->CharacterType() == InteractiveCharacterType::Supporter) {
            GainPopularity(character->PopularityValue());
            InGameEvents::Trigger(GameEventType::CollidedSupporter);
        }
    }
    // The calls above hand control to other code that may destroy this component, and a delay must
    // not be started on a destroyed one.
    if (IsDestroyed()) return;
    Ref<CharacterCore> self(this);
    // The lambda holds a Ref and tests it again when the delay ends, since the character may be
    // gone or dead by then. If the goal was reached during the freeze, input is allowed again but
    // the speed stays 0, because HandleMovement also tests _isReachedGoal.
    ComponentExtensions::ExecWithDelay(*this, kContactFreezeSeconds, [self] {
        if (self && !self->_isDead) self->_allowUserInput = true;
    });
}

void CharacterCore::EnterSegmentJoint(Node& other) {
    // The joint is told first, so it hears of the entry even when the missing path or lane below
    // prevents a turn.
    if (ISegmentJoint* joint = other.GetComponentInParent<ISegmentJoint>()) joint->OnEnter();
    const ITurnPath* segment = other.GetComponentInParent<ITurnPath>();
    CharacterMoveLane* lane = _laneMovement.Get();
    if (!segment || !lane) return;
    Node* entrance = segment->EntrancePoint();
    Node* exit = segment->ExitPoint();
    if (!entrance || !exit) return;
    // The path is the entrance, the children of MovePath in order, then the exit: three children
    // give five points, and no MovePath gives a straight two. Up to 14 children fit the reserved
    // 16 points without allocating.
    _turnPath.clear();
    _turnPath.push_back(entrance->Position());
    if (Node* movePath = segment->MovePath()) {
        for (std::size_t i = 0; i < movePath->ChildCount(); ++i) _turnPath.push_back(movePath->Child(i)->Position());
    }
    _turnPath.push_back(exit->Position());
    lane->Turn(_turnPath, *entrance, *exit);
}

// --- movement -----------------------------------------------------------------------------------

void CharacterCore::HandleMovement() {
    const GroundDetection* probe = _groundDetection.Get();
    // Without a probe the character counts as airborne and gets no forward speed.
    const bool onGround = probe && probe->OnGround();
    const bool alive = _allowUserInput && !_isDead;
    // The two modes differ only in _onLoseField, so they can never both be true. In the air,
    // frozen, dead or past the goal both are false, which disables both components and gives speed
    // 0. The mud flag can lag the real ground by one check interval.
    const bool ground = alive && onGround && !_onLoseField && !_isReachedGoal;
    const bool mud = alive && onGround && _onLoseField && !_isReachedGoal;
    if (CharacterMoveGround* move = _groundMovement.Get()) move->EnableMovement = ground;
    if (CharacterMovePopularityLoseField* move = _loseFieldMovement.Get()) move->EnableMovement = mud;
    const CharacterSetting& setting = GameSetting::Character();
    const float speed = ground ? setting.MoveThrustOnGround() : mud ? setting.MoveThrustOnLoseField() : 0.0f;
    if (CharacterMoveLane* lane = _laneMovement.Get()) lane->SetMoveSpeed(speed);
}

// --- mud --------------------------------------------------------------------------------------------

bool CharacterCore::IsLosingOverTime() const { return IsRoutineRunning(_loseOverTimeRoutine); }

void CharacterCore::StopLosePopularityOverTime() {
    if (!_loseOverTimeRoutine.Empty()) StopRoutine(_loseOverTimeRoutine);
    // Emptying the handle makes a repeated call harmless and lets the next mud contact start a
    // fresh drain.
    _loseOverTimeRoutine = {};
}

// Loops without an exit of its own; OnReachGoal and Death end it through _loseFieldCheckRoutine.
Routine CharacterCore::LosePopularityIfOnLoseField() {
    const Vec3 halfExtents(kLoseFieldProbeHalfExtent);
    for (;;) {
        const GroundDetection* probe = _groundDetection.Get();
        const Vec3 center = probe ? probe->GroundPos() : Vec3(0.0f);
        Physics::OverlapBox(center, halfExtents, Quat(1.0f, 0.0f, 0.0f, 0.0f), Physics::kAllLayers, true, _overlaps);
        bool onMud = false;
        for (const Collider* collider : _overlaps) {
            if (collider && collider->GetNode().CompareTag(TagName::PopularityLoseField)) {
                onMud = true;
                break;
            }
        }
        // Emptied before the wait so that no raw collider pointer is held while colliders may be
        // destroyed; the capacity stays for the next check.
        _overlaps.clear();
        if (onMud) {
            // Tested before the flag is set, so the sound marks only the step from clean ground
            // into mud and not every check spent in it.
            if (!_onLoseField) GameSounds::Play(SoundEffect::Mud);
            _onLoseField = true;
            // Checks come far more often than drain ticks; without this test each one would start
            // another drain on top of the running one.
            if (!IsRoutineRunning(_loseOverTimeRoutine)) {
                _loseOverTimeRoutine = StartRoutine(*this, LosePopularityOverTime(kLoseFieldLoseValue, kLoseFieldLoseInterval));
            }
        } else {
            _onLoseField = false;
            StopLosePopularityOverTime();
        }
        co_await WaitForSeconds(kLoseFieldCheckInterval);
    }
}

Routine CharacterCore::LosePopularityOverTime(int loseValue, float loseInterval) {
    for (;;) {
        // The loss comes before the wait, so even a brief touch costs a point. With 1 point every
        // 0.33 s, a full second in mud costs about 4: at 0, 0.33, 0.66 and 0.99 s. Leaving and
        // returning starts over with an immediate loss.
        LosePopularity(loseValue);
        if (CharacterEffectRenderer* fx = _effectRenderer.Get()) fx->PlayMuddyEffect();
        co_await WaitForSeconds(loseInterval);
    }
}

// --- goal and death ---------------------------------------------------------------------------------

Routine CharacterCore::OnReachGoal(EndGameType endGameType) {
    // The flags change and the routines stop before the event goes out, so its listeners already
    // see a finished run with no drain.
    _isReachedGoal = true;
    _allowUserInput = false;
    StopLosePopularityOverTime();
    StopRoutine(_loseFieldCheckRoutine);
    InGameEvents::Trigger(GameEventType::PlayerReachGoal);
    co_await WaitForSeconds(0.0);
    // Other endings need nothing more here: the character stays stopped and the event's listeners
    // take over.
    if (endGameType != EndGameType::StageDive) co_return;
    if (IEndGameMovement* dive = _endGameMovement.Get()) dive->StartMove();
    // From here physics forces and gravity act on the body during the dive.
    if (RigidBody* rb = _rb.Get()) rb->SetIsKinematic(false);
}

void CharacterCore::Death(const Vec3& force) {
    if (_isDead) return;
    // Set before anything else so that a Death call made by a listener of the events below returns
    // at once.
    _isDead = true;
    _allowUserInput = false;
    StopLosePopularityOverTime();
    StopRoutine(_loseFieldCheckRoutine);
    // The body's own volumes stop meeting anything: no coin, item, door or goal line hears the
    // dead runner. The ragdoll's bones have their own colliders on the ragdoll layer.
    _ownColliders.clear();
    GetNode().GetComponents(_ownColliders);
    for (Collider* collider : _ownColliders) collider->SetEnabled(false);
    if (CharacterEffectRenderer* fx = _effectRenderer.Get()) fx->SetSpeedyWindlinesEnabled(false);
    if (RagdollActivator* ragdoll = _ragdollActivator.Get()) {
        // The zero vector means no push was given and selects the activation without a force.
        if (force != Vec3(0.0f)) {
            ragdoll->Activate(force);
        } else {
            ragdoll->Activate();
        }
    }
    InGameEvents::Trigger(GameEventType::PlayerDeath);
    Vibration::Play(HapticFeedback::Failure);
}

// --- skins --------------------------------------------------------------------------------------------

void CharacterCore::LoadSkin() {
    // Keeps its default value when there is no save manager.
    SkinChoice wanted;
    if (SaveDataManager* save = SaveDataManager::Instance()) {
        wanted = {save->Data().CurrentCharSkinRarity, save->Data().CurrentCharSkinIndex};
    }
    // A saved skin the settings do not list (an older or damaged record) shows the first skin,
    // never an invisible runner.
    const SkinChoice skin = GameSetting::IsLoaded() ? ListedSkinOrFirst(GameSetting::Skin(), SkinType::Char, wanted) : SkinChoice{};
    if (!(skin == wanted)) {
        Logger::Warning("CharacterCore: saved character skin (rarity " + std::to_string(static_cast<int>(wanted.rarity)) +
                        ", " + std::to_string(wanted.index) + ") is not listed; showing the first skin");
    }
    if (Node* models = _charModels.Get()) {
        // Skins without a model of their own wear the first model in their own colours.
        const Node* group = models->Child(static_cast<std::size_t>(skin.rarity));
        // Models are grouped by rarity, then by index. Index 4 in a group of three models fails
        // this test, so group 0, model 0 is shown instead.
        const bool ownModel = group && static_cast<std::size_t>(skin.index) < group->ChildCount();
        const std::size_t groupShown = ownModel ? static_cast<std::size_t>(skin.rarity) : 0;
        const std::size_t modelShown = ownModel ? static_cast<std::size_t>(skin.index) : 0;
        // Visits every model, not just the wanted one, so that the previously shown skin is
        // switched off.
        for (std::size_t i = 0; i < models->ChildCount(); ++i) {
            Node* g = models->Child(i);
            for (std::size_t j = 0; j < g->ChildCount(); ++j) {
                Node* model = g->Child(j);
                const bool shown = i == groupShown && j == modelShown;
                model->SetActive(shown);
                if (shown && GameSetting::IsLoaded()) {
                    // Indexed by the chosen skin rather than by the model shown, which is how a
                    // borrowed model gets the right look.
                    ApplySkinLook(*model, GameSetting::Skin().Skins(SkinType::Char, skin.rarity)[static_cast<std::size_t>(skin.index)]);
                }
            }
        }
    }
    // Raised after the models are switched, because listeners search the character's nodes for
    // parts of the new skin.
    InGameEvents::Trigger(GameEventType::CharSkinLoaded);
}

} // namespace encore

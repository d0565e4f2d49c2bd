/*
 * Sets up one onlooker and plays its reaction. OnCreate chooses the visible model and finds the
 * clip player and throw object, OnStart begins the idle clip after a random wait, and
 * StartReaction turns the popularity phase into a clip and an effect. Code that resumes after a
 * wait goes through a Ref, because the onlooker may have been destroyed meanwhile.
 */
#include "game/course/SegmentAudience.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataRegistry.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "game/character/CharacterPopularity.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/course/AudienceThrowObject.h"

namespace encore {

namespace {

// The speed is written on every play, so the 1.5 used for "Throw" does not carry over into a later
// clip.
void PlayClip(ClipPlayer* player, std::string_view clip, float speed = 1.0f) {
    if (!player) return;
    player->speed = speed;
    player->Play(clip);
}

void PlayEffect(ParticleSystem* effect) {
    if (effect) effect->Play();
}

} // namespace

void SegmentAudience::Register(DataRegistry& registry) {
    registry.Component<SegmentAudience>("SegmentAudience")
        .Field("_charModels", &SegmentAudience::_charModels)
        .Field("_skullEffect", &SegmentAudience::_skullEffect)
        .Field("_starEffect", &SegmentAudience::_starEffect)
        .Field("_heartEffect", &SegmentAudience::_heartEffect)
        .Field("_musicalNoteEffect", &SegmentAudience::_musicalNoteEffect);
}

void SegmentAudience::OnCreate() {
    InGameEvents::Subscribe(this);
    if (Node* models = _charModels.Get(); models && models->ChildCount() > 0) {
        const auto chosen = static_cast<std::size_t>(Random::Range(0, static_cast<int>(models->ChildCount())));
        // Leaves one child active: with three models and chosen at 1, children 0 and 2 are
        // switched off.
        for (std::size_t i = 0; i < models->ChildCount(); ++i) models->Child(i)->SetActive(i == chosen);
    }
    _animation = GetNode().GetComponentInChildren<ClipPlayer>(true);
    _throwObject = GetNode().GetComponentInChildren<AudienceThrowObject>(true);
    // Stays hidden until the Unknown reaction shows it.
    if (AudienceThrowObject* thrown = _throwObject.Get()) thrown->GetNode().SetActive(false);
}

void SegmentAudience::OnStart() {
    Ref<SegmentAudience> self(this);
    ComponentExtensions::ExecWithDelay(*this, Random::Range(0.0f, kMaxReactionDelay), [self] {
        if (SegmentAudience* audience = self.Get()) PlayClip(audience->_animation.Get(), "Default");
    });
}

void SegmentAudience::OnDestroy() { InGameEvents::Dispose(this); }

Routine SegmentAudience::StartReaction() {
    // The routine belongs to the corner: the onlooker may be gone after any wait.
    Ref<SegmentAudience> self(this);
    co_await WaitForSeconds(Random::Range(0.0f, kMaxReactionDelay));
    if (!self) co_return;
    // Read after the wait, so the reaction follows the phase at this moment, not the one when the
    // routine started.
    const PopularityPhase phase = CharacterPopularity::CurrentPopularityPhase;
    const int a = Random::Range(0, 2);
    ClipPlayer* clips = _animation.Get();
    switch (phase) {
    case PopularityPhase::Unknown:
        PlayClip(clips, "Throw", 1.5f);
        PlayEffect(_skullEffect.Get());
        if (AudienceThrowObject* thrown = _throwObject.Get()) {
            thrown->PickObject();
            thrown->GetNode().SetActive(true);
            co_await WaitForSeconds(kThrowDelay);
            if (!self) co_return;
            // Looks the throw object up again through its Ref, since the pointer taken before the
            // wait may no longer be valid.
            ThrowObject();
        }
        break;
    case PopularityPhase::Obscure:
        PlayClip(clips, a == 1 ? "Taunt" : "Defeat");
        PlayEffect(_skullEffect.Get());
        break;
    case PopularityPhase::Known:
        // When a is 1 no clip is started: the current one carries on and only the star effect
        // plays.
        if (a == 0) PlayClip(clips, "SingleWaving");
        PlayEffect(_starEffect.Get());
        break;
    case PopularityPhase::Famous:
        PlayClip(clips, a == 1 ? "Cheering" : "Waving");
        PlayEffect(_heartEffect.Get());
        break;
    case PopularityPhase::Rockstar:
        PlayClip(clips, a == 1 ? "Dancing" : "Victory");
        PlayEffect(_musicalNoteEffect.Get());
        break;
    }
}

void SegmentAudience::ThrowObject() {
    AudienceThrowObject* thrown = _throwObject.Get();
    if (!thrown) return;
    RigidBody* rb = thrown->Rb();
    // The rigid body may sit on a different node from the component, and that node is the one to
    // move. Without a rigid body the object is re-parented but gets no push.
    Node& body = rb ? rb->GetNode() : thrown->GetNode();
    body.SetParent(&GetNode(), true);
    if (rb) rb->AddForce(GetNode().Forward() * Random::Range(6.0f, 20.0f), ForceMode::VelocityChange);
}

} // namespace encore

// One onlooker beside a corner: shows one of its alternative models, idles in "Default" and,
// when its corner is entered, reacts to the character's popularity phase with a clip and an
// effect; an unknown character gets something thrown at it.
#pragma once

#include "engine/anim/ClipPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/course/AudienceThrowObject.h"

#include <string_view>

namespace encore {

class DataRegistry;

class SegmentAudience final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds of the random wait before a reaction, and before the first idle clip.
    static constexpr float kMaxReactionDelay = 0.5f;
    /// Seconds between showing the thrown object and letting it go.
    static constexpr float kThrowDelay = 0.4f;

    /// The reaction, as a routine that the corner starts and owns.
    Routine StartReaction();
    /// Lets the throw object go: re-parented under the onlooker (keeping its world pose), with a
    /// velocity change of 6..20 m/s along the onlooker's forward.
    void ThrowObject();

    ClipPlayer* Animation() const { return _animation.Get(); }
    AudienceThrowObject* ThrowObjectComponent() const { return _throwObject.Get(); }

    /// Listens to the game events but reacts to none.
    void OnTriggerEvent(GameEventType eventType) override { (void)eventType; }

    std::string_view TypeName() const override { return "SegmentAudience"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Ref<Node> _charModels;
    Ref<ParticleSystem> _skullEffect;
    Ref<ParticleSystem> _starEffect;
    Ref<ParticleSystem> _heartEffect;
    Ref<ParticleSystem> _musicalNoteEffect;
    Ref<ClipPlayer> _animation;
    Ref<AudienceThrowObject> _throwObject;
};

} // namespace encore

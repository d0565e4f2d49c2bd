// A corner piece's scenery and crowd: the background of the biome in force, the roadside
// audience that reacts when the character enters, and confetti for a rock star. Sits beside the
// corner's LevelSegment.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/character/ISegmentJoint.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"
#include "game/course/SegmentAudience.h"

#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;

class LevelSegmentJoint final : public Component, public ISegmentJoint, public IEventSubscribable<GameEventType> {
public:
    /// Shows the child of the backgrounds whose index is the current biome's value, hides the rest.
    void SetBiomeBackground();
    /// The character entered the enter trigger: disables it, plays confetti for a Rockstar and
    /// starts every onlooker's reaction (routines owned by the joint), in list order.
    void OnEnter() override;

    Node* Backgrounds() const { return _backgrounds.Get(); }
    Collider* EnterTrigger() const { return _enterTrigger.Get(); }

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "LevelSegmentJoint"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Node> _backgrounds;
    std::vector<Ref<SegmentAudience>> _audiences;
    Ref<Collider> _enterTrigger;
    Ref<ParticleSystem> _confettiEffect;
    bool _entered = false;
};

} // namespace encore

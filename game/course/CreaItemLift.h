// A creative-mode course object that swaps one set of items for another: on its trigger event
// it waits a second, dips three units below its start height, swaps the sets and comes back up.
// Outside creative mode it never moves.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;

class CreaItemLift final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds before the dip, seconds of each way, and the depth of the dip (world units).
    static constexpr float kStartDelay = 1.0f;
    static constexpr float kMoveSeconds = 0.5f;
    static constexpr float kDipDepth = 3.0f;

    /// World Y recorded at creation.
    float DefaultPosY() const { return _defaultPosY; }

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CreaItemLift"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    GameEventType _triggerEventType = GameEventType::LevelStart;
    Ref<Node> _beforeItems;
    Ref<Node> _afterItems;
    float _defaultPosY = 0.0f;
};

} // namespace encore

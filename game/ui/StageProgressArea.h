// The bar at the top of the playing window: the current and next level numbers at its ends and
// a fill whose horizontal scale is the share of the squared distance to the goal line already
// covered since the spawn (unclamped).
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;
class Image;
class Node;
class TextLabel;

class StageProgressArea final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// (spawn squared distance - current squared distance) / spawn squared distance; 0 when the
    /// spawn distance is 0.
    static float Progress(float goalDistanceSquared, float currentDistanceSquared);

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "StageProgressArea"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetProgress();

    Ref<TextLabel> _nowLevelText;
    Ref<TextLabel> _nextLevelText;
    Ref<Image> _progressBarImage;
    Ref<Node> _goalLineTransform;
    Ref<Node> _playerTransform;
    float _goalDistance = 0.0f;
    bool _shouldUpdateProgress = true;
};

} // namespace encore

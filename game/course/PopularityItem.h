// The shared body of the good and bad pick-ups: a model that spins and floats while it waits and
// hides with a haptic knock when the character picks it. Whether the value is added or taken
// away is the node's tag ("GoodItem" / "BadItem"), read by the character.
#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "game/character/IPopularityItem.h"

namespace encore {

class DataRegistry;

class PopularityItem : public Component, public IPopularityItem {
public:
    /// Seconds of one spin and of one float up (or down).
    static constexpr float kSpinSeconds = 2.0f;
    static constexpr float kFloatSeconds = 2.0f;
    /// Height of the float, in the item's local units.
    static constexpr float kFloatHeight = 0.3f;

    /// The stored value; a negative entry counts as 0.
    int PopularityValue() const override { return _popularityValue < 0 ? 0 : _popularityValue; }
    /// Kills the idle tweens where they stand, hides the model, stops the idle effect, knocks.
    void OnPicked() override;

    Node* ItemModel() const { return _itemModel.Get(); }
    const Tween& RotateTween() const { return _rotateTween; }
    const Tween& MoveYTween() const { return _moveYTween; }

protected:
    PopularityItem() = default;
    void OnStart() override;
    /// Registers the fields shared by both item kinds under `name`.
    template <class T>
    static void RegisterItem(DataRegistry& registry, const char* name);

private:
    Ref<Node> _itemModel;
    Ref<ParticleSystem> _idleEffect;
    int _popularityValue = 0;
    Tween _rotateTween;
    Tween _moveYTween;
};

/// A pick-up on a node tagged "GoodItem": raises popularity.
class GoodItem final : public PopularityItem {
public:
    std::string_view TypeName() const override { return "GoodItem"; }
    static void Register(DataRegistry& registry);
};

/// A pick-up on a node tagged "BadItem": lowers popularity.
class BadItem final : public PopularityItem {
public:
    std::string_view TypeName() const override { return "BadItem"; }
    static void Register(DataRegistry& registry);
};

} // namespace encore

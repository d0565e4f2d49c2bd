// A diamond: spins upright, can be pulled towards an owner node, and when the character (a
// collider on the player layer) touches it, hides, raises CoinPicked, flies a coin image to the
// playing window's counter (not in creative mode) and knocks.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace encore {

class DataRegistry;

class Diamond final : public Component {
public:
    /// Seconds of one spin.
    static constexpr float kSpinSeconds = 2.0f;

    /// The node the diamond was last told to move to; cleared on pick-up.
    Ref<Node> AttractOwner;

    /// Sets AttractOwner; the first call also starts the pull towards `target` (later calls
    /// change AttractOwner only, not the direction of travel).
    void SetAttractOwner(Node* target);

    bool IsAttracting() const;
    const Tween& RotateTween() const { return _rotateTween; }
    Node* Model() const { return _model.Get(); }
    /// The node tagged "PlayingWindow" found on creation (may be null).
    Node* PlayingWindow() const { return _playingWindow.Get(); }

    std::string_view TypeName() const override { return "Diamond"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Routine Attract(Ref<Node> target);
    bool ShowsFlyingCoin() const;

    float _attractSpeed = 10.0f;
    Ref<Collider> _collider;
    Ref<Node> _model;
    Ref<ParticleSystem> _pickEffect;
    Ref<Node> _playingWindow;
    Tween _rotateTween;
    RoutineHandle _attractRoutine;
    bool _picked = false;
};

} // namespace encore

// A coin on the course: spins while it waits; when the character (a collider on the player
// layer) touches it, it raises CoinPicked, shoots up in a fast spin, bursts into its picked
// effect and is removed (a coin from the template pool goes back to it and, spawned again, sits
// and spins as built).
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <cstddef>
#include <string_view>

namespace encore {

class DataRegistry;

class CoinController final : public Component {
public:
    /// Seconds of one idle turn, of one fast turn, and of the rise (which lifts 2 units).
    static constexpr float kIdleTurnSeconds = 1.5f;
    static constexpr float kFastTurnSeconds = 0.2f;
    static constexpr float kRiseSeconds = 0.3f;
    static constexpr float kRiseHeight = 2.0f;
    /// Pick sparkles a coin's parent has room for (as many as the level's pool holds).
    static constexpr std::size_t kSparklesUnderParent = 8;

    /// The coin's trigger volume; the spawner switches it while a thrown coin flies.
    Ref<SphereCollider> Collider;

    const Tween& RotateTween() const { return _rotateTween; }
    Node* CoinMesh() const { return _coinMesh.Get(); }

    std::string_view TypeName() const override { return "CoinController"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnTriggerEnter(encore::Collider& other) override;

private:
    Routine Pick();
    void StartIdleSpin();

    Ref<Node> _coinMesh;
    TemplateRef _pickedEffect;
    Tween _rotateTween;
    Tween _riseTween;
    Vec3 _meshPosition{0.0f}; // the mesh's local pose as built
    Quat _meshRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _picked = false; // picked since it was last switched on
};

} // namespace encore

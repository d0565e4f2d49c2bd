// Throws coins or coin fragments out of one point: a chest-like stream of coins that land
// around it and can be picked once landed, or a radial or cone burst of fragments that fade
// away (coins and fragments come from the template pool and go back to it). The spawner removes itself
// five seconds after its stream or burst.
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/course/WiredEvent.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;
class MeshRenderer;
class Node;

class CoinSpawner final : public Component, public IWiredReceiver {
public:
    /// Seconds the spawner stays after its stream or burst.
    static constexpr float kLingerSeconds = 5.0f;
    /// Seconds between two chest coins, and of one coin's jump (height 4 units).
    static constexpr float kChestInterval = 0.05f;
    static constexpr float kJumpSeconds = 0.6f;
    static constexpr float kJumpHeight = 4.0f;
    /// Half side of the square around the spawner where chest coins land (world units).
    static constexpr float kLandingSpread = 3.0f;
    /// Renderers of one fragment the spawner has room for once built.
    static constexpr std::size_t kReservedRenderers = 4;

    /// The chest stream, as a routine the caller starts; the coins lie under the spawner's parent.
    Routine SpawnChest(int spawnCount);
    /// A burst of fragments under the spawner, flying in the world's X-Y plane.
    void SpawnRadial(int spawnCount);
    /// A burst of fragments at the scene root, flying along the spawner's forward.
    void SpawnCone(int spawnCount);

    /// Wired operations "SpawnChest" (started as the spawner's own routine), "SpawnRadial" and
    /// "SpawnCone", each with the call's argument as the count.
    bool ReceiveWired(std::string_view operation, int argument) override;
    /// While the level is built: the pool gets the chest's coins beyond those already there (a
    /// coin left lying stays in use), and the spawner room for a radial burst's fragments.
    void PrepareWired(std::string_view operation, int argument) override;

    void OnCreate() override;
    std::string_view TypeName() const override { return "CoinSpawner"; }
    static void Register(DataRegistry& registry);

private:
    Node* SpawnFragment(Node* parent);
    void DestroyLater();
    void Remove();

    Ref<ParticleSystem> _spawnParticle;
    TemplateRef _coinTemplate;
    TemplateRef _coinEffectFragmentTemplate;
    std::vector<MeshRenderer*> _renderers; // a spawned fragment's renderers, kept for the next
};

} // namespace encore

/*
 * Carries out a wired call by throwing pooled coins or fragments, then taking the spawner away.
 * The chest runs as a routine, spreading its coins over time; the two bursts throw everything
 * within one call and leave the removal to a delayed callback. Both ways end in Remove, which
 * hands pooled children back before the node is destroyed. PrepareWired runs ahead of the call,
 * while the level is built, so the pool and child lists already have room when the throw comes.
 */
#include "game/course/CoinSpawner.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/TemplatePool.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/ComponentExtensions.h"
#include "game/course/CoinController.h"
#include "game/course/CoinEffectFragment.h"
#include "game/course/ObjectVanish.h"

#include <algorithm>

namespace encore {

namespace {

constexpr Quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

TemplatePool& Pool() { return Runtime::Get().GetService<TemplatePool>(); }

// The angular part of a fragment's throw: a random axis inside the unit sphere, 3..10 strong.
void Tumble(RigidBody& body) {
    const Vec3 axis = Random::InsideUnitSphere();
    // The axis is not normalised, so its length scales the draw: length 0.5 with a draw of 8 adds
    // 4 to the spin.
    body.SetAngularVelocity(body.AngularVelocity() + axis * Random::Range(3.0f, 10.0f));
}

// Fragments go back to the pool once faded: they switch off where a fresh one used to be removed.
void VanishFragment(Node& fragment) {
    // One second of waiting and one of fading end well inside the spawner's five-second linger.
    if (ObjectVanish* vanish = fragment.GetComponent<ObjectVanish>()) vanish->Vanish(1.0f, 1.0f, true);
}

} // namespace

void CoinEffectFragment::Register(DataRegistry& registry) { registry.Component<CoinEffectFragment>("CoinEffectFragment"); }

void CoinSpawner::Register(DataRegistry& registry) {
    registry.Component<CoinSpawner>("CoinSpawner")
        .Field("_spawnParticle", &CoinSpawner::_spawnParticle)
        .Field("_coinTemplate", &CoinSpawner::_coinTemplate)
        .Field("_coinEffectFragmentTemplate", &CoinSpawner::_coinEffectFragmentTemplate);
}

void CoinSpawner::OnCreate() { _renderers.reserve(kReservedRenderers); }

Routine CoinSpawner::SpawnChest(int spawnCount) {
    // The spawner may be gone when a wait ends, so this reference is tested before members are
    // touched again.
    Ref<CoinSpawner> self(this);
    if (ParticleSystem* particle = _spawnParticle.Get()) particle->Play();
    for (int i = 0; i < spawnCount; ++i) {
        const Vec3 origin = GetNode().Position();
        // Under the gate, not at the scene's root: a coin left lying sleeps with its course piece.
        Node* coin = Pool().Spawn(_coinTemplate, GetNode().Parent(), origin, kNoRotation);
        if (coin) {
            CoinController* controller = coin->GetComponent<CoinController>();
            // The landing callback holds this reference rather than the coin, so a coin removed in
            // mid-jump is simply skipped.
            Ref<SphereCollider> trigger = controller ? controller->Collider : Ref<SphereCollider>();
            if (SphereCollider* c = trigger.Get()) c->SetEnabled(false);
            const float dx = Random::Range(-kLandingSpread, kLandingSpread);
            const float dz = Random::Range(-kLandingSpread, kLandingSpread);
            const Vec3 landing(origin.x + dx, origin.y, origin.z + dz);
            // A jump lasts 0.6 s and coins leave every 0.05 s, so about twelve are in the air at
            // once.
            TweenJump(*coin, landing, kJumpHeight, 1, kJumpSeconds).SetEase(Ease::Linear).OnComplete([trigger] {
                if (SphereCollider* c = trigger.Get()) c->SetEnabled(true);
            });
        }
        // The wait follows the last coin too: 20 coins keep the particles playing for about one
        // second.
        co_await WaitForSeconds(kChestInterval);
        if (!self) co_return;
    }
    if (ParticleSystem* particle = _spawnParticle.Get()) particle->Stop();
    co_await WaitForSeconds(kLingerSeconds);
    if (self) Remove();
}

Node* CoinSpawner::SpawnFragment(Node* parent) {
    Node* fragment = Pool().Spawn(_coinEffectFragmentTemplate, parent, GetNode().Position(), kNoRotation);
    if (!fragment) return nullptr;
    // Multiplies the current scale, so it relies on the pool handing out the built one; a fragment
    // still at 2.5 would become 6.25.
    fragment->SetLocalScale(fragment->LocalScale() * 2.5f);
    // A reused fragment shows its renderers' materials as built again.
    fragment->GetComponentsInChildren(_renderers, true);
    for (MeshRenderer* renderer : _renderers) renderer->RestoreMaterial();
    // Drops the raw pointers but keeps the capacity for the next fragment.
    _renderers.clear();
    return fragment;
}

void CoinSpawner::SpawnRadial(int spawnCount) {
    // A negative count is clamped first, as the cast to an unsigned size would turn it into a huge
    // number.
    GetNode().ReserveChildren(GetNode().ChildCount() + static_cast<std::size_t>(std::max(spawnCount, 0)));
    for (int i = 0; i < spawnCount; ++i) {
        Node* fragment = SpawnFragment(&GetNode());
        if (!fragment) continue;
        if (RigidBody* body = fragment->GetComponent<RigidBody>()) {
            const Vec2 c = Random::InsideUnitCircle();
            const float s = Random::Range(5.0f, 15.0f);
            body->AddForce(Vec3(c.x, c.y, 0.0f) * s, ForceMode::VelocityChange);
            Tumble(*body);
        }
        VanishFragment(*fragment);
    }
    DestroyLater();
}

void CoinSpawner::SpawnCone(int spawnCount) {
    for (int i = 0; i < spawnCount; ++i) {
        // Without a parent these fragments are out of reach of Remove, so their own fade has to
        // return them to the pool.
        Node* fragment = SpawnFragment(nullptr);
        if (!fragment) continue;
        if (RigidBody* body = fragment->GetComponent<RigidBody>()) {
            body->AddForce(GetNode().Forward() * Random::Range(3.0f, 10.0f), ForceMode::VelocityChange);
            Tumble(*body);
        }
        VanishFragment(*fragment);
    }
    DestroyLater();
}

void CoinSpawner::DestroyLater() {
    Ref<CoinSpawner> self(this);
    ComponentExtensions::ExecWithDelay(*this, kLingerSeconds, [self] {
        if (CoinSpawner* spawner = self.Get()) spawner->Remove();
    });
}

// Faded fragments under the spawner go back to the pool instead of going down with it.
void CoinSpawner::Remove() {
    // Chest coins hang under the spawner's parent, so unpicked ones stay on the course.
    Pool().Reclaim(GetNode());
    Destroy(&GetNode());
}

void CoinSpawner::PrepareWired(std::string_view operation, int argument) {
    const auto count = static_cast<std::size_t>(std::max(argument, 0));
    if (operation == "SpawnChest") {
        if (_coinTemplate.Empty()) return;
        // The second argument is a total: with 6 instances present and a count of 20 it asks for
        // 26, so several chests add up.
        Pool().Warm(_coinTemplate, Pool().InstanceCount(_coinTemplate.name) + count);
        // The gate takes the coins, and the sparkles of their picks.
        if (Node* gate = GetNode().Parent()) gate->ReserveChildren(gate->ChildCount() + count + CoinController::kSparklesUnderParent);
    } else if (operation == "SpawnRadial") {
        GetNode().ReserveChildren(GetNode().ChildCount() + count);
    }
}

// True means the name was recognised, even if the count was zero and nothing was thrown.
bool CoinSpawner::ReceiveWired(std::string_view operation, int argument) {
    if (operation == "SpawnChest") {
        StartRoutine(*this, SpawnChest(argument));
    } else if (operation == "SpawnRadial") {
        SpawnRadial(argument);
    } else if (operation == "SpawnCone") {
        SpawnCone(argument);
    } else {
        return false;
    }
    return true;
}

} // namespace encore

/*
 * Turns a clear count or a fixed setting into a biome and writes its look into the render settings
 * and the child nodes. One biome is applied on creation, so the scene has a look before the course
 * exists; StageLoaded then applies the one for this run. Both go through ApplyBiome, which stores
 * CurrentBiome first and raises BiomeChanged last, so listeners see the finished state.
 */
#include "game/level/BiomeGenerator.h"

#include "engine/data/DataRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "game/config/GameSetting.h"
#include "game/config/SaveDataManager.h"
#include "game/core/InGameEvents.h"

namespace encore {

BiomeInfo BiomeGenerator::CurrentBiome;

void BiomeGenerator::Register(DataRegistry& registry) { registry.Component<BiomeGenerator>("BiomeGenerator"); }

const BiomeInfo& BiomeGenerator::GetBiomeInfo(Biome biome) { return GameSetting::Biome().GetInfo(biome); }

const BiomeInfo& BiomeGenerator::GetBiomeInfo(int clearCount) {
    const BiomeSetting& setting = GameSetting::Biome();
    const auto& order = setting.BiomeOrder();
    // The loaded settings guarantee an order and an interval of at least 1; defaults (settings
    // not loaded) fall back to the first biome entry instead of dividing by zero.
    if (order.empty() || setting.BiomeChangeInterval() < 1) return setting.GetInfo(Biome::Buildings);
    const int count = static_cast<int>(order.size());
    // With an interval of 5 and 3 biomes, 12 clears give 12 / 5 = 2, the third biome, and 15
    // clears give 3 % 3 = 0, the first again.
    int index = (clearCount / setting.BiomeChangeInterval()) % count;
    // The remainder keeps the sign of the count: -5 clears give -1 in that example, which becomes
    // 2.
    if (index < 0) index += count;
    return GetBiomeInfo(order[static_cast<std::size_t>(index)]);
}

void BiomeGenerator::ApplyBiome(const BiomeInfo& info) {
    CurrentBiome = info;
    RenderSettings& render = Runtime::Get().GetService<RenderSettings>();
    // Every biome is seen through its fog, so applying one also switches the fog on.
    render.fog = true;
    render.fogColor = info.FogColor();
    render.ambientIntensity = info.AmbientIntensity();
    // A biome that names no sky material sets null, so the sky of the biome before it does not
    // stay.
    render.skybox = info.SkyBoxMat().Empty() ? nullptr : RenderAssets::FindMaterial(info.SkyBoxMat().name);
    // The enum value doubles as a child index, so the order of this node's children must match the
    // enum. A value past the last child hides them all.
    const auto shown = static_cast<std::size_t>(info.Biome());
    Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        if (Node* child = node.Child(i); child && !child->IsDestroyed()) child->SetActive(i == shown);
    }
    InGameEvents::Trigger(GameEventType::BiomeChanged);
}

void BiomeGenerator::OnCreate() {
    InGameEvents::Subscribe(this);
    ApplyBiome(GetBiomeInfo(Biome::Buildings));
}

void BiomeGenerator::OnDestroy() { InGameEvents::Dispose(this); }

void BiomeGenerator::OnTriggerEvent(GameEventType eventType) {
    if (eventType != GameEventType::StageLoaded) return;
    const GeneralSetting& general = GameSetting::General();
    if (general.UseFixedEnv()) {
        ApplyBiome(GetBiomeInfo(general.FixedEnv()));
        return;
    }
    SaveDataManager* manager = SaveDataManager::Instance();
    // Without a save manager the count is 0, which selects the first biome of the order.
    ApplyBiome(GetBiomeInfo(manager ? manager->Data().ClearCount : 0));
}

} // namespace encore

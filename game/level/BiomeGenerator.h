// Chooses the scenery of the level by progress: fog colour, sky material and which background
// child is shown, here and (through BiomeChanged) at every corner piece. Its direct children are
// the backgrounds; child b belongs to the biome with value b.
#pragma once

#include "engine/scene/Component.h"
#include "game/config/Biome.h"
#include "game/config/BiomeInfo.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>

namespace encore {

class DataRegistry;

class BiomeGenerator final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// The biome in force; read by the corner pieces when they switch backgrounds.
    static BiomeInfo CurrentBiome;

    /// The settings entry of `biome` (the first entry when none matches).
    static const BiomeInfo& GetBiomeInfo(Biome biome);
    /// The biome for a number of cleared levels: BiomeOrder[(clearCount / interval) % count].
    static const BiomeInfo& GetBiomeInfo(int clearCount);
    /// Sets CurrentBiome, turns the fog on with the biome's colour, sets the sky, shows the matching background child, then
    /// raises BiomeChanged.
    void ApplyBiome(const BiomeInfo& info);

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "BiomeGenerator"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace encore

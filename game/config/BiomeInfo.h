// The look of one biome: fog, sky material and the colours stored with it.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/math/Color.h"
#include "game/config/Biome.h"

namespace encore {

class DataRegistry;

class BiomeInfo {
public:
    /// Which biome the entry describes; also the index of the background child it shows.
    encore::Biome Biome() const { return _biome; }
    /// Fog colour of the scene's render settings.
    Color FogColor() const { return _fogColor; }
    /// Sky material of the scene's render settings.
    const MaterialRef& SkyBoxMat() const { return _skyBoxMat; }
    /// Stored with the entry; not read.
    const SpriteRef& StageProgressImage() const { return _stageProgressImage; }
    /// Stored with the entry; not read.
    Color SkyColor() const { return _skyColor; }
    /// Stored with the entry; not read.
    Color SkyEquatorColor() const { return _skyEquatorColor; }
    /// Stored with the entry; not read.
    Color SkyGroundColor() const { return _skyGroundColor; }
    /// How strongly the sky lights the course (1: as its colours say); a dark sky takes more so
    /// the road, hazards, items and the runner stay as distinct as under a bright one.
    float AmbientIntensity() const { return _ambientIntensity; }

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    encore::Biome _biome = encore::Biome::Buildings;
    Color _fogColor;
    MaterialRef _skyBoxMat;
    SpriteRef _stageProgressImage;
    Color _skyColor;
    Color _skyEquatorColor;
    Color _skyGroundColor;
    float _ambientIntensity = 1.0f;
};

} // namespace encore

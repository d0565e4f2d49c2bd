/*
 * Describes the render types to the data registry: the field names used in data, the members they
 * fill, and the limits their values must keep. Enums and structs are registered ahead of the types
 * that hold them. The validators read a filled object and report each broken limit under its field
 * name, without correcting the value. A last step tells the registry how to decide whether a mesh
 * name exists.
 */
#include "engine/render/RenderData.h"

#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/TextMesh3D.h"

namespace encore {

// The quoted names are the format of the data files: renaming a C++ member leaves the files valid,
// while changing a string here breaks those that use it. The checks are mostly separate ifs, so
// one object can report several errors at once.
void RegisterRenderData(DataRegistry& r) {
    // Each pair ties the text used in data to an enumerator; a new enumerator can be named in data
    // only once it has a pair here.
    r.Enum<CameraClear>("CameraClear", {{"Skybox", CameraClear::Skybox},
                                        {"SolidColor", CameraClear::SolidColor},
                                        {"DepthOnly", CameraClear::DepthOnly}});
    r.Enum<ParticleSpace>("ParticleSpace", {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});
    r.Enum<ParticleShape>("ParticleShape", {{"Circle", ParticleShape::Circle},
                                            {"Square", ParticleShape::Square},
                                            {"Glyph", ParticleShape::Glyph}});
    r.Enum<ParticleStopAction>("ParticleStopAction", {{"None", ParticleStopAction::None},
                                                      {"Disable", ParticleStopAction::Disable},
                                                      {"Destroy", ParticleStopAction::Destroy}});
    r.Enum<TextAlignment>("TextAlignment", {{"Left", TextAlignment::Left},
                                            {"Center", TextAlignment::Center},
                                            {"Right", TextAlignment::Right}});

    r.Component<Camera>("Camera")
        .Field("_fieldOfView", &Camera::fieldOfView)
        .Field("_nearClipPlane", &Camera::nearClipPlane)
        .Field("_farClipPlane", &Camera::farClipPlane)
        .Field("_clearFlags", &Camera::clearFlags)
        .Field("_backgroundColor", &Camera::backgroundColor)
        .Field("_depth", &Camera::depth)
        .Validate([](const Camera& c, Validation& v) {
            // A perspective projection divides by the tangent of half this angle. At 90 degrees
            // that is 1, but it falls to 0 at 0 degrees and has no finite value at 180, so both
            // extremes are kept out.
            if (c.fieldOfView < 1.0f || c.fieldOfView > 179.0f) v.Error("_fieldOfView", "must be from 1 to 179 degrees");
            // A perspective projection needs a near plane in front of the eye; at 0 all depths
            // would collapse into one value.
            if (c.nearClipPlane <= 0.0f) v.Error("_nearClipPlane", "must be above 0");
            // Equal planes are refused as well, since far minus near is a divisor in the
            // projection. With near at 0.3, a far plane of 0.3 fails and 0.4 passes.
            if (c.farClipPlane <= c.nearClipPlane) v.Error("_farClipPlane", "must be beyond _nearClipPlane");
        });

    r.Component<Light>("Light")
        .Field("_color", &Light::color)
        .Field("_intensity", &Light::intensity)
        .Field("_shadowStrength", &Light::shadowStrength)
        .Validate([](const Light& l, Validation& v) {
            // Intensity has no upper limit, so lights brighter than 1 are valid; shadow strength
            // is a fraction, with 0 and 1 both allowed.
            if (l.intensity < 0.0f) v.Error("_intensity", "must not be negative");
            if (l.shadowStrength < 0.0f || l.shadowStrength > 1.0f) v.Error("_shadowStrength", "must be from 0 to 1");
        });

    r.Component<RenderEnvironment>("RenderEnvironment")
        .Field("_skybox", &RenderEnvironment::skybox)
        .Field("_ambientIntensity", &RenderEnvironment::ambientIntensity)
        .Field("_fog", &RenderEnvironment::fog)
        .Field("_fogColor", &RenderEnvironment::fogColor)
        .Field("_fogStartDistance", &RenderEnvironment::fogStartDistance)
        .Field("_fogEndDistance", &RenderEnvironment::fogEndDistance)
        .Validate([](const RenderEnvironment& e, Validation& v) {
            if (e.ambientIntensity < 0.0f) v.Error("_ambientIntensity", "must not be negative");
            if (e.fogStartDistance < 0.0f) v.Error("_fogStartDistance", "must not be negative");
            // The end must lie strictly beyond the start, so the fog range always has some width:
            // 20 to 20 is refused. These checks do not look at the fog switch, so the distances
            // must be valid even with fog off.
            if (e.fogEndDistance <= e.fogStartDistance) v.Error("_fogEndDistance", "must be beyond _fogStartDistance");
        });

    // Mesh and material are bound through their name members, so describing a renderer does not
    // need either asset to be loaded.
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("_mesh", &MeshRenderer::meshName)
        .Field("_material", &MeshRenderer::materialName)
        .Field("_castShadows", &MeshRenderer::castShadows)
        .Field("_receiveShadows", &MeshRenderer::receiveShadows);

    r.Struct<ParticleBurst>("ParticleBurst")
        .Field("_time", &ParticleBurst::time)
        .Field("_count", &ParticleBurst::count)
        .Validate([](const ParticleBurst& b, Validation& v) {
            // Time 0 is valid and fires no error, as is a count of 0. The validator is given the
            // burst alone, so it cannot compare the time with the duration of the system that
            // holds it.
            if (b.time < 0.0f) v.Error("_time", "must not be negative");
            if (b.count < 0) v.Error("_count", "must not be negative");
        });
    r.Component<ParticleSystem>("ParticleSystem")
        .Field("_duration", &ParticleSystem::duration)
        .Field("_looping", &ParticleSystem::looping)
        .Field("_playOnAwake", &ParticleSystem::playOnAwake)
        .Field("_startLifetime", &ParticleSystem::startLifetime)
        .Field("_startSpeed", &ParticleSystem::startSpeed)
        .Field("_startSize", &ParticleSystem::startSize)
        .Field("_startRotation", &ParticleSystem::startRotation)
        .Field("_angularVelocity", &ParticleSystem::angularVelocity)
        .Field("_startColorA", &ParticleSystem::startColorA)
        .Field("_startColorB", &ParticleSystem::startColorB)
        .Field("_gravityModifier", &ParticleSystem::gravityModifier)
        .Field("_drag", &ParticleSystem::drag)
        .Field("_simulationSpace", &ParticleSystem::simulationSpace)
        .Field("_maxParticles", &ParticleSystem::maxParticles)
        .Field("_stopAction", &ParticleSystem::stopAction)
        .Field("_randomSeed", &ParticleSystem::randomSeed)
        .Field("_rateOverTime", &ParticleSystem::rateOverTime)
        .Field("_rateOverDistance", &ParticleSystem::rateOverDistance)
        .Field("_bursts", &ParticleSystem::bursts)
        .Field("_direction", &ParticleSystem::direction)
        .Field("_spreadAngle", &ParticleSystem::spreadAngle)
        .Field("_shapeRadius", &ParticleSystem::shapeRadius)
        .Field("_sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .Field("_colorOverLifetimeStart", &ParticleSystem::colorOverLifetimeStart)
        .Field("_colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("_shape", &ParticleSystem::shape)
        .Field("_glyph", &ParticleSystem::glyph)
        .Field("_additive", &ParticleSystem::additive)
        .Validate([](const ParticleSystem& p, Validation& v) {
            if (p.duration <= 0.0f) v.Error("_duration", "must be above 0");
            // x is the shortest and y the longest lifetime. [2, 2] passes as a fixed lifetime,
            // while [0, 1] and [3, 2] both fail with the same message.
            if (p.startLifetime.x <= 0.0f || p.startLifetime.y < p.startLifetime.x) {
                v.Error("_startLifetime", "must be [min, max] with 0 < min <= max");
            }
            // Both ends are accepted, so 0 is a valid way to give an effect no particles.
            if (p.maxParticles < 0 || p.maxParticles > 100000) v.Error("_maxParticles", "must be from 0 to 100000");
            // A rate of 0 is valid for both kinds, so an effect can rely on its bursts alone.
            if (p.rateOverTime < 0.0f) v.Error("_rateOverTime", "must not be negative");
            if (p.rateOverDistance < 0.0f) v.Error("_rateOverDistance", "must not be negative");
            if (p.spreadAngle < 0.0f || p.spreadAngle > 180.0f) v.Error("_spreadAngle", "must be from 0 to 180 degrees");
        });

    r.Component<TextMesh3D>("TextMesh3D")
        .Field("_text", &TextMesh3D::text)
        .Field("_fontName", &TextMesh3D::fontName)
        .Field("_fontSize", &TextMesh3D::fontSize)
        .Field("_characterSize", &TextMesh3D::characterSize)
        .Field("_alignment", &TextMesh3D::alignment)
        .Field("_color", &TextMesh3D::color)
        .Validate([](const TextMesh3D& t, Validation& v) {
            // The font size is in pixels and limited at both ends, each included; the character
            // size only has to be positive.
            if (t.fontSize < 4 || t.fontSize > 256) v.Error("_fontSize", "must be from 4 to 256 pixels");
            if (t.characterSize <= 0.0f) v.Error("_characterSize", "must be above 0");
        });

    // The keys and limits repeat those that QualitySettings::LoadText checks by hand when it loads
    // the levels. A change to a field or a limit must be made in both places, or a file could pass
    // one check and fail the other.
    r.Struct<QualityLevel>("QualityLevel")
        .Field("_name", &QualityLevel::name)
        .Field("_shadows", &QualityLevel::shadows)
        .Field("_shadowResolution", &QualityLevel::shadowResolution)
        .Field("_shadowDistance", &QualityLevel::shadowDistance)
        .Field("_resolutionScale", &QualityLevel::resolutionScale)
        .Field("_particleBudget", &QualityLevel::particleBudget)
        .Field("_antiAliasing", &QualityLevel::antiAliasing)
        .Validate([](const QualityLevel& q, Validation& v) {
            if (q.shadowResolution < 64 || q.shadowResolution > 4096) v.Error("_shadowResolution", "must be from 64 to 4096");
            if (q.shadowDistance < 1.0f || q.shadowDistance > 1000.0f) v.Error("_shadowDistance", "must be from 1 to 1000");
            if (q.resolutionScale < 0.25f || q.resolutionScale > 1.0f) v.Error("_resolutionScale", "must be from 0.25 to 1");
            if (q.particleBudget < 0.0f || q.particleBudget > 1.0f) v.Error("_particleBudget", "must be from 0 to 1");
            // Naming the four accepted values also bounds the range, so no separate minimum or
            // maximum is needed.
            if (q.antiAliasing != 0 && q.antiAliasing != 2 && q.antiAliasing != 4 && q.antiAliasing != 8) {
                v.Error("_antiAliasing", "must be 0, 2, 4 or 8");
            }
        });
    r.Settings<QualityLevels>("QualityLevels")
        .Field("_levels", &QualityLevels::levels)
        .Validate([](const QualityLevels& q, Validation& v) {
            // The record holds a vector, which takes any number of levels, whereas QualitySettings
            // stores a fixed array; this check ties the two together. The 4 in the message is
            // plain text and has to follow kLevelCount if that changes.
            if (q.levels.size() != QualitySettings::kLevelCount) v.Error("_levels", "must hold exactly 4 levels");
        });

    // A mesh is a primitive, one the code added, or a model file of the asset folders (loaded
    // with the materials, after the data that names it is checked).
    r.SetFolderAssetResolver(std::string(MeshAsset::kKind), [](std::string_view name, const AssetFolders* folders) {
        // HasMesh is asked first because it needs no folders: "Box" is accepted even when
        // `folders` is null. Any other name must pass IsSafeAssetName before it becomes part of a
        // path, so "Crate" leads to a search for models/Crate.json. The file is only located, not
        // parsed, so a name accepted here can still end up without a mesh if LoadModels finds a
        // fault in it.
        return RenderAssets::HasMesh(name) || (folders && AssetFolders::IsSafeAssetName(name) &&
                                                folders->Find("models/" + std::string(name) + ".json"));
    });
}

} // namespace encore

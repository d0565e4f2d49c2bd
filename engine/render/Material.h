// A material: the shader it uses and the properties that shader reads (colours, floats,
// textures, keywords, tags, render queue). Pure CPU data, usable without GL; copying a
// material gives an independent copy (renderers make their own one on demand).
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace encore {

/// Render queues: geometry draws first, alpha-tested next, then transparent back to front.
namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kAlphaTest = 2450;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
} // namespace render_queue

/// Blend factors as stored in "_SrcBlend" / "_DstBlend".
namespace blend_factor {
inline constexpr int kZero = 0;
inline constexpr int kOne = 1;
inline constexpr int kSrcAlpha = 5;
inline constexpr int kOneMinusSrcAlpha = 10;
} // namespace blend_factor

class Material {
public:
    /// A material of the standard lit shader, white, opaque.
    Material();
    explicit Material(std::string shaderName);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;
    /// Takes over every property of `other` (a renderer's copy going back to its shared
    /// material) into this material's storage; the version moves on, never back.
    void CopyFrom(const Material& other);

    /// Name of the shader ("Standard", "Unlit", "Sky", "Particles", "Text").
    const std::string& ShaderName() const { return _shader; }
    /// Asset name (for logs and the data registry); may be empty.
    std::string name;

    // --- colours ---------------------------------------------------------------------------
    /// The main colour "_Color" (alpha is opacity in the fade and transparent modes).
    Color GetColor() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const Color& c);
    bool HasColor(std::string_view property) const;
    /// Emission "_EmissionColor" (added to the lit colour; black = none).
    Color GetEmission() const { return GetColor("_EmissionColor"); }
    void SetEmission(const Color& c) { SetColor("_EmissionColor", c); }

    // --- floats ----------------------------------------------------------------------------
    /// A float property; `fallback` when it was never set.
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;
    int GetInt(std::string_view property, int fallback = 0) const {
        return static_cast<int>(GetFloat(property, static_cast<float>(fallback)));
    }
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }

    // --- textures --------------------------------------------------------------------------
    /// "_MainTex" unless named; nullptr when none.
    TexturePtr GetTexture(std::string_view property = "_MainTex") const;
    void SetTexture(std::string_view property, TexturePtr texture);
    void SetTexture(TexturePtr texture) { SetTexture("_MainTex", std::move(texture)); }

    // --- keywords --------------------------------------------------------------------------
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    // --- tags ------------------------------------------------------------------------------
    /// Overrides a shader tag ("RenderType" = "Transparent"); an empty value removes it.
    void SetOverrideTag(std::string_view tag, std::string_view value);
    /// The tag's value, or `fallback` when neither the override nor the shader sets it.
    std::string GetTag(std::string_view tag, std::string_view fallback = {}) const;

    // --- render queue ----------------------------------------------------------------------
    /// Explicit queue; -1 means the shader's own.
    int renderQueue = -1;
    /// The queue the material draws in: renderQueue, or the shader's own when -1.
    int RenderQueue() const;
    /// The shader's own queue (the sky draws in the background, particles and text transparent).
    static int ShaderQueue(std::string_view shaderName);

    // --- the blend state the renderer derives --------------------------------------------------
    /// True when the material blends (the destination factor keeps some of the background).
    bool IsBlended() const;
    /// True when depth writes are on ("_ZWrite", default on for opaque shaders).
    bool WritesDepth() const;

    /// Changes whenever any property changes (the renderer batches by content).
    std::uint64_t Version() const { return _version; }

private:
    std::string _shader;
    std::map<std::string, Color, std::less<>> _colors;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, TexturePtr, std::less<>> _textures;
    // Keywords and tag overrides are few; flat lists keep their storage when a fade switches
    // them on and off.
    std::vector<std::string> _keywords;
    std::vector<std::pair<std::string, std::string>> _tags;
    std::uint64_t _version = 1;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace encore

/*
 * Keeps a material's properties in name-keyed maps and short lists, and derives tag, queue,
 * blending and depth writing from them on request. The constructor seeds defaults for the given
 * shader name, and these decide what the getters answer until a setter replaces them. The property
 * setters raise one shared version counter, so a reader can detect a change by comparing numbers.
 * Tag and queue take an explicit override first and fall back on the shader name.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace encore {

namespace {

bool IsParticleLike(std::string_view shader) { return shader == "Particles" || shader == "Text"; }

} // namespace

Material::Material() : Material("Standard") {}

Material::Material(std::string shaderName) : _shader(std::move(shaderName)) {
    _colors.emplace("_Color", colors::kWhite);
    // Black has to be stored because GetColor answers white for a missing name, which would read
    // as full emission.
    _colors.emplace("_EmissionColor", colors::kBlack);
    if (IsParticleLike(_shader)) {
        // Particles and text blend with straight alpha and leave depth alone.
        _floats.emplace("_SrcBlend", static_cast<float>(blend_factor::kSrcAlpha));
        _floats.emplace("_DstBlend", static_cast<float>(blend_factor::kOneMinusSrcAlpha));
        _floats.emplace("_ZWrite", 0.0f);
    } else {
        _floats.emplace("_Mode", 0.0f);
        _floats.emplace("_SrcBlend", static_cast<float>(blend_factor::kOne));
        _floats.emplace("_DstBlend", static_cast<float>(blend_factor::kZero));
        _floats.emplace("_ZWrite", 1.0f);
        _floats.emplace("_Cutoff", 0.5f);
    }
    if (_shader == "Sky") {
        _colors.emplace("_SkyColor", Color{0.35f, 0.6f, 0.95f, 1.0f});
        _colors.emplace("_EquatorColor", Color{0.85f, 0.9f, 1.0f, 1.0f});
        _colors.emplace("_GroundColor", Color{0.45f, 0.42f, 0.4f, 1.0f});
        // The key already exists from the opaque defaults, and emplace would leave its 1 in place,
        // so this assigns.
        _floats["_ZWrite"] = 0.0f;
    }
}

Color Material::GetColor(std::string_view property) const {
    auto it = _colors.find(property);
    return it == _colors.end() ? colors::kWhite : it->second;
}

void Material::SetColor(std::string_view property, const Color& c) {
    auto it = _colors.find(property);
    // A std::string is built only for a new name; the map's transparent comparison lets find take
    // the string_view directly.
    if (it == _colors.end()) _colors.emplace(std::string(property), c);
    else it->second = c;
    ++_version;
}

bool Material::HasColor(std::string_view property) const { return _colors.contains(property); }

float Material::GetFloat(std::string_view property, float fallback) const {
    auto it = _floats.find(property);
    return it == _floats.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    auto it = _floats.find(property);
    if (it == _floats.end()) _floats.emplace(std::string(property), value);
    else it->second = value;
    ++_version;
}

bool Material::HasFloat(std::string_view property) const { return _floats.contains(property); }

TexturePtr Material::GetTexture(std::string_view property) const {
    auto it = _textures.find(property);
    return it == _textures.end() ? nullptr : it->second;
}

void Material::SetTexture(std::string_view property, TexturePtr texture) {
    auto it = _textures.find(property);
    // Null removes the entry, so the map never holds an empty pointer.
    if (!texture) {
        if (it != _textures.end()) _textures.erase(it);
    } else if (it == _textures.end()) {
        _textures.emplace(std::string(property), std::move(texture));
    } else {
        it->second = std::move(texture);
    }
    ++_version;
}

void Material::CopyFrom(const Material& other) {
    if (this == &other) return;
    // Going past both counters marks the result as new: with 7 here and 4 in the source it becomes
    // 8, while plain assignment would drop it to 4.
    const std::uint64_t version = std::max(_version, other._version) + 1;
    *this = other;
    _version = version;
}

void Material::EnableKeyword(std::string_view keyword) {
    // Keeps the list free of duplicates, so DisableKeyword need erase only one match, and leaves
    // the version alone when nothing changes.
    if (IsKeywordEnabled(keyword)) return;
    _keywords.emplace_back(keyword);
    ++_version;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(_keywords.begin(), _keywords.end(), keyword);
    if (it != _keywords.end()) {
        _keywords.erase(it);
        ++_version;
    }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    auto it = std::find_if(_tags.begin(), _tags.end(), [&](const auto& t) { return t.first == tag; });
    if (value.empty()) {
        if (it != _tags.end()) _tags.erase(it);
    } else if (it == _tags.end()) {
        _tags.emplace_back(std::string(tag), std::string(value));
    } else {
        it->second.assign(value);
    }
    ++_version;
}

std::string Material::GetTag(std::string_view tag, std::string_view fallback) const {
    auto it = std::find_if(_tags.begin(), _tags.end(), [&](const auto& t) { return t.first == tag; });
    if (it != _tags.end()) return it->second;
    // Without an override, RenderType is answered from the shader name, so the caller's fallback
    // counts only for other tags.
    if (tag == "RenderType") {
        if (_shader == "Sky") return "Background";
        if (IsParticleLike(_shader)) return "Transparent";
        return "Opaque";
    }
    return std::string(fallback);
}

int Material::ShaderQueue(std::string_view shaderName) {
    if (shaderName == "Sky") return render_queue::kBackground;
    if (IsParticleLike(shaderName)) return render_queue::kTransparent;
    return render_queue::kGeometry;
}

// Any negative value counts as unset, not just -1.
int Material::RenderQueue() const { return renderQueue >= 0 ? renderQueue : ShaderQueue(_shader); }

bool Material::IsBlended() const {
    // A zero destination factor discards the background: the opaque default 0 gives false, the
    // particle default 10 gives true.
    return GetInt("_DstBlend", blend_factor::kZero) != blend_factor::kZero;
}

bool Material::WritesDepth() const { return GetFloat("_ZWrite", 1.0f) >= 0.5f; }

} // namespace encore

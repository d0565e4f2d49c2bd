/*
 * Rewrites a material's blend state from one row of settings per render mode. ChangeRenderMode
 * picks the row and Apply writes all of it, so none of these properties keeps a value from the
 * earlier mode.
 */
#include "game/core/MaterialExtensions.h"

#include "engine/render/Material.h"

#include <string_view>

namespace encore {

namespace {

struct ModeProperties {
    std::string_view renderType;
    int srcBlend;
    int dstBlend;
    int zWrite;
    bool alphaTest;
    bool alphaBlend;
    bool alphaPremultiply;
    int renderQueue;
};

void Apply(Material& material, const ModeProperties& p) {
    material.SetOverrideTag("RenderType", p.renderType);
    material.SetInt("_SrcBlend", p.srcBlend);
    material.SetInt("_DstBlend", p.dstBlend);
    material.SetInt("_ZWrite", p.zWrite);
    // Keywords have to be switched off as well as on: going from Cutout to Fade must clear
    // _ALPHATEST_ON, or it would stay enabled beside _ALPHABLEND_ON.
    auto keyword = [&](std::string_view name, bool on) {
        if (on) {
            material.EnableKeyword(name);
        } else {
            material.DisableKeyword(name);
        }
    };
    keyword("_ALPHATEST_ON", p.alphaTest);
    keyword("_ALPHABLEND_ON", p.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", p.alphaPremultiply);
    material.renderQueue = p.renderQueue;
}

} // namespace

void MaterialExtensions::ChangeRenderMode(Material& material, RenderMode mode) {
    using namespace blend_factor;
    material.SetFloat("_Mode", static_cast<float>(static_cast<std::int32_t>(mode)));
    switch (mode) {
    case RenderMode::Opaque:
        Apply(material, {"", kOne, kZero, 1, false, false, false, -1});
        break;
    case RenderMode::Cutout:
        Apply(material, {"TransparentCutout", kOne, kZero, 1, true, false, false, render_queue::kAlphaTest});
        break;
    case RenderMode::Fade:
        // The source is weighted by its alpha: at alpha 0.25 the result is 0.25 of the source plus
        // 0.75 of what is behind it.
        Apply(material, {"Transparent", kSrcAlpha, kOneMinusSrcAlpha, 0, false, true, false, render_queue::kTransparent});
        break;
    case RenderMode::Transparent:
        // The source factor is one here, so the colour must already be multiplied by alpha, which
        // goes with the premultiply keyword.
        Apply(material, {"Transparent", kOne, kOneMinusSrcAlpha, 0, false, false, true, render_queue::kTransparent});
        break;
    }
}

} // namespace encore

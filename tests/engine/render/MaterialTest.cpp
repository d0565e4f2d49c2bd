/*
 * Checks materials as plain values, with no runtime or graphics context. A material stores named
 * colours, floats, tags and keywords over the defaults of its shader, and questions such as
 * whether it blends are answered from those values. Copies are independent, and a version number
 * tells users of a material that it changed.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

TEST(Material, DefaultsAreOpaqueWhiteStandard) {
    Material m;
    EXPECT_EQ(m.ShaderName(), "Standard");
    EXPECT_EQ(m.GetColor(), colors::kWhite);
    EXPECT_EQ(m.GetEmission(), colors::kBlack);
    EXPECT_EQ(m.RenderQueue(), render_queue::kGeometry);
    EXPECT_EQ(m.GetTag("RenderType"), "Opaque");
    EXPECT_FALSE(m.IsBlended());
    EXPECT_TRUE(m.WritesDepth());
}

TEST(Material, CopyIsIndependent) {
    Material shared;
    shared.SetColor(colors::kRed);
    shared.EnableKeyword("_ALPHABLEND_ON");
    Material own = shared;
    own.SetColor(colors::kBlue);
    own.SetFloat("_Mode", 2);
    own.DisableKeyword("_ALPHABLEND_ON");
    own.SetOverrideTag("RenderType", "Transparent");
    EXPECT_EQ(shared.GetColor(), colors::kRed);
    // The shared material never had this float, and an unset one reads as 0.
    EXPECT_EQ(shared.GetFloat("_Mode"), 0.0f);
    EXPECT_TRUE(shared.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(shared.GetTag("RenderType"), "Opaque");
    EXPECT_EQ(own.GetTag("RenderType"), "Transparent");
    EXPECT_FALSE(own.IsKeywordEnabled("_ALPHABLEND_ON"));
}

TEST(Material, FadeSetupBlendsAndQueuesTransparent) {
    // What a fade mode change writes: alpha blending, no depth writes, the transparent queue.
    Material m;
    m.SetFloat("_SrcBlend", blend_factor::kSrcAlpha);
    m.SetFloat("_DstBlend", blend_factor::kOneMinusSrcAlpha);
    m.SetFloat("_ZWrite", 0);
    m.renderQueue = render_queue::kTransparent;
    // There is no separate blend switch: the answer follows from the blend factors, just as
    // WritesDepth follows from _ZWrite.
    EXPECT_TRUE(m.IsBlended());
    EXPECT_FALSE(m.WritesDepth());
    EXPECT_EQ(m.RenderQueue(), 3000);
    // A queue of -1 means no override, so the shader's own queue applies again.
    m.renderQueue = -1;
    EXPECT_EQ(m.RenderQueue(), render_queue::kGeometry);
}

TEST(Material, UnsetValuesFallBackAndTagsClear) {
    Material m;
    EXPECT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);
    // The fallback passed to GetFloat is only returned, not stored.
    EXPECT_FALSE(m.HasFloat("_Missing"));
    EXPECT_EQ(m.GetTexture(), nullptr);
    EXPECT_EQ(m.GetTag("Queue", "none"), "none");
    m.SetOverrideTag("RenderType", "TransparentCutout");
    // An empty value removes the override, which brings the shader's default tag back.
    m.SetOverrideTag("RenderType", "");
    EXPECT_EQ(m.GetTag("RenderType"), "Opaque");
    auto tex = std::make_shared<Texture>(2, 2);
    m.SetTexture(tex);
    EXPECT_EQ(m.GetTexture(), tex);
    // Null is a valid value here and clears the texture.
    m.SetTexture(nullptr);
    EXPECT_EQ(m.GetTexture(), nullptr);
}

TEST(Material, ShaderQueuesAndSkyColours) {
    Material sky("Sky");
    EXPECT_EQ(sky.RenderQueue(), render_queue::kBackground);
    EXPECT_TRUE(sky.HasColor("_SkyColor"));
    EXPECT_TRUE(sky.HasColor("_EquatorColor"));
    EXPECT_TRUE(sky.HasColor("_GroundColor"));
    Material particles("Particles");
    // The shader name alone picks these defaults: no queue or blend factor has been set on this
    // material.
    EXPECT_EQ(particles.RenderQueue(), render_queue::kTransparent);
    EXPECT_TRUE(particles.IsBlended());
}

TEST(Material, CopyFromTakesEveryPropertyBackAndTheVersionOnlyGrows) {
    Material shared;
    shared.SetColor(Color{0.2f, 0.4f, 0.6f, 1.0f});
    shared.EnableKeyword("_EMISSION");
    Material own = shared;
    // A fade changes the copy...
    own.SetOverrideTag("RenderType", "Transparent");
    own.EnableKeyword("_ALPHABLEND_ON");
    own.DisableKeyword("_EMISSION");
    own.SetColor(Color{0.2f, 0.4f, 0.6f, 0.0f});
    own.renderQueue = render_queue::kTransparent;
    // Noted before the copy back, to prove that CopyFrom counts as a change.
    const std::uint64_t faded = own.Version();

    // ...and going back restores the shared one's look.
    own.CopyFrom(shared);
    EXPECT_EQ(own.GetColor().a, 1.0f);
    EXPECT_TRUE(own.IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(own.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(own.GetTag("RenderType"), "Opaque");
    // The missing override is copied as well; keeping 3000 would leave an opaque material in the
    // transparent queue.
    EXPECT_EQ(own.renderQueue, -1);
    // The version must not be copied along with the properties. Falling back to an earlier number
    // could make a cache keyed by version treat stale data as current.
    EXPECT_GT(own.Version(), faded);
    EXPECT_GT(own.Version(), shared.Version());
    // Switching the same keyword on twice keeps one.
    own.EnableKeyword("_EMISSION");
    // The keyword was already on from CopyFrom when it was enabled again. One call switches it
    // off, so keywords form a set and are not counted.
    own.DisableKeyword("_EMISSION");
    EXPECT_FALSE(own.IsKeywordEnabled("_EMISSION"));
}

} // namespace
} // namespace encore

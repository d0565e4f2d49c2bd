/*
 * Checks that ChangeRenderMode puts a material into a complete, known state for a given render
 * mode. The table of expected rows drives the tests: one applies each row to a fresh material,
 * another applies pairs of modes in sequence to catch leftovers, and the last passes a number
 * outside the table. They share one comparison helper, which looks at the mode float, tag, blend
 * floats, keywords and queue together.
 */
#include "engine/render/Material.h"
#include "game/core/MaterialExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace encore {
namespace {

struct Expected {
    RenderMode mode;
    std::string renderType;
    float src, dst, zWrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
};

void ExpectMode(const Material& m, const Expected& e) {
    SCOPED_TRACE(static_cast<int>(e.mode));
    // The -1 fallback matches no expected float, so a property that was never set fails here
    // instead of passing as 0.
    EXPECT_EQ(m.GetFloat("_Mode", -1.0f), static_cast<float>(static_cast<int>(e.mode)));
    // Opaque's empty text removes the override: the tag reads as the shader's own again.
    const std::string renderType = e.renderType.empty() ? Material().GetTag("RenderType") : e.renderType;
    EXPECT_EQ(m.GetTag("RenderType"), renderType);
    EXPECT_EQ(m.GetFloat("_SrcBlend", -1.0f), e.src);
    EXPECT_EQ(m.GetFloat("_DstBlend", -1.0f), e.dst);
    EXPECT_EQ(m.GetFloat("_ZWrite", -1.0f), e.zWrite);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), e.alphaTest);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), e.alphaBlend);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), e.premultiply);
    EXPECT_EQ(m.renderQueue, e.queue);
}

// The order matters: the last test takes Cutout's row by index 1.
const Expected kModes[] = {
    {RenderMode::Opaque, "", 1, 0, 1, false, false, false, -1},
    {RenderMode::Cutout, "TransparentCutout", 1, 0, 1, true, false, false, 2450},
    {RenderMode::Fade, "Transparent", 5, 10, 0, false, true, false, 3000},
    {RenderMode::Transparent, "Transparent", 1, 10, 0, false, false, true, 3000},
};

TEST(MaterialExtensions, EveryModeSetsItsWholeRow) {
    for (const Expected& e : kModes) {
        Material m;
        MaterialExtensions::ChangeRenderMode(m, e.mode);
        ExpectMode(m, e);
    }
}

TEST(MaterialExtensions, EachSwitchClearsWhatThePreviousModeTurnedOn) {
    // From every mode to every other: nothing of the first mode may remain (Fade after
    // Cutout leaves the alpha test off and the queue at 3000).
    for (const Expected& from : kModes) {
        // The inner loop also meets the starting mode itself, so the 16 pairs include applying a
        // mode twice.
        for (const Expected& to : kModes) {
            Material m;
            MaterialExtensions::ChangeRenderMode(m, from.mode);
            MaterialExtensions::ChangeRenderMode(m, to.mode);
            ExpectMode(m, to);
        }
    }
    Material m;
    MaterialExtensions::ChangeRenderMode(m, RenderMode::Cutout);
    MaterialExtensions::ChangeRenderMode(m, RenderMode::Fade);
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_EQ(m.RenderQueue(), 3000);
    EXPECT_TRUE(m.IsBlended());
}

TEST(MaterialExtensions, AnOtherModeNumberSetsOnlyTheModeFloat) {
    Material m;
    MaterialExtensions::ChangeRenderMode(m, RenderMode::Cutout);
    MaterialExtensions::ChangeRenderMode(m, static_cast<RenderMode>(7));
    // The material was in Cutout before the unknown number came, so Cutout's tag, blend floats,
    // keyword and queue of 2450 must still stand, with 7 as the one difference.
    Expected cutoutWithMode7 = kModes[1];
    EXPECT_EQ(m.GetFloat("_Mode"), 7.0f);
    cutoutWithMode7.mode = static_cast<RenderMode>(7);
    ExpectMode(m, cutoutWithMode7);
}

} // namespace
} // namespace encore

// Designed sprites: composing layers into pixels, faults in sprite files, sprite names resolved
// through the asset folders (overlay included), and every shipped picture on one contact sheet.
#include "engine/data/AssetFolders.h"
#include "engine/data/AssetValidator.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/ui/SpriteAssetFiles.h"
#include "engine/ui/SpriteComposer.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiData.h"
#include "engine/render/PngFile.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace encore::test {
namespace {

// An empty registry is enough here, because reading a sprite needs no registered types. The name
// given to the context starts the fault lines that FaultsNameTheFileAndPath looks for. Text that
// is not valid JSON makes the parser throw instead of filling errors, so cases must be well-formed
// JSON with faults only in their content.
std::optional<SpriteDesign> Parse(const std::string& text, DataErrors& errors) {
    const DataRegistry registry;
    ReadContext ctx(registry, errors, "sprites/Test.json");
    return SpriteDesign::Read(nlohmann::json::parse(text), ctx);
}

// Pixel (x, y) counted from the top-left, as sprite files place layers.
const std::uint8_t* At(const std::vector<std::uint8_t>& rgba, const SpriteDesign& d, int x, int y) {
    // Compose stores the bottom row first, so y is flipped here. In a 40 x 20 design, (10, 10)
    // lies in stored row 9, at byte (9 * 40 + 10) * 4 = 1480. Nothing checks the range, and the
    // pointer is good only while the pixel vector lives unchanged.
    return &rgba[(static_cast<std::size_t>(d.height - 1 - y) * d.width + x) * 4];
}

TEST(SpriteComposer, LayersPaintInOrderWithSoftEdges) {
    DataErrors errors;
    const auto design = Parse(R"({"size": [40, 20], "layers": [
        {"shape": "rect", "position": [10, 10], "size": [16, 16], "color": "#ff0000"},
        {"shape": "circle", "position": [10, 10], "size": [6, 6], "color": "#0000ff"},
        {"shape": "rect", "position": [30, 10], "size": [12, 12], "color": "#00ff0080", "outline": {"color": "#ffffff", "width": 2}},
        {"shape": "rect", "position": [30, 4], "size": [20, 4], "color": "#ffff00", "clip": true}
    ]})", errors);
    // The streamed text is evaluated only when the check fails, so indexing the first line is fine
    // although errors is empty on success.
    ASSERT_TRUE(design) << errors.Lines()[0];
    const std::vector<std::uint8_t> px = design->Compose();
    ASSERT_EQ(px.size(), 40u * 20u * 4u);

    // Both the red rect and the blue circle cover this pixel, so pure blue shows that the later
    // layer paints over the earlier one.
    const std::uint8_t* blue = At(px, *design, 10, 10);
    EXPECT_EQ(blue[2], 255);
    EXPECT_EQ(blue[0], 0);
    EXPECT_EQ(blue[3], 255);
    // The pixel centre (4.5, 15.5) is about 7.8 from the circle's centre, well beyond its radius
    // of 3, but still inside the rect's 2..18 span.
    const std::uint8_t* red = At(px, *design, 4, 15);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[3], 255);
    EXPECT_EQ(At(px, *design, 0, 0)[3], 0) << "outside every layer is transparent";
    // Column 20 is the gap between the red rect, which ends at x 18, and the green one, which
    // starts at 24. The yellow bar passes here only at y 2..6.
    EXPECT_EQ(At(px, *design, 20, 10)[3], 0);

    // The rect spans x 2..18: the pixel centred on x = 1.5 lies half a pixel outside, so
    // it gets no coverage, the pixel centred at 2.5 full; a circle edge falls between.
    EXPECT_EQ(At(px, *design, 1, 10)[3], 0);
    EXPECT_EQ(At(px, *design, 2, 10)[3], 255);
    const std::uint8_t* edge = At(px, *design, 12, 11); // centre 0.09 px inside the circle
    EXPECT_GT(edge[2], 0);
    EXPECT_LT(edge[2], 255) << "the circle edge blends into the red below";
    EXPECT_GT(edge[0], 0);

    // Half-transparent fill keeps its colour and alpha; the outline is opaque white.
    const std::uint8_t* green = At(px, *design, 30, 10);
    EXPECT_EQ(green[1], 255);
    // The colour's last two digits, 80, are hexadecimal for 128; one step either way is left for
    // rounding.
    EXPECT_NEAR(green[3], 128, 1);
    // The square spans x 24..36, so this pixel's centre at 24.5 is half a pixel inside its left
    // edge, within the 2-wide outline.
    const std::uint8_t* outline = At(px, *design, 24, 10);
    EXPECT_EQ(outline[0], 255);
    EXPECT_EQ(outline[3], 255);
    // The clipped yellow bar shows only over the green square, not beside it.
    EXPECT_EQ(At(px, *design, 30, 4)[0], 255);
    // The bar itself spans x 20..40 and y 2..6 and would cover this pixel, but the square it is
    // clipped to begins at x 24.
    EXPECT_EQ(At(px, *design, 22, 4)[3], 0);
}

TEST(SpriteComposer, RotatedPolygonsStarsAndBuiltInShapes) {
    DataErrors errors;
    const auto design = Parse(R"({"size": [64, 32], "layers": [
        {"shape": "rect", "position": [16, 16], "size": [28, 4], "rotation": 90, "color": "#ffffff"},
        {"shape": "polygon", "points": [[34, 2], [62, 2], [34, 30]], "color": "#ff0000"},
        {"shape": "heart", "position": [52, 22], "size": [12, 12], "color": "#00ff00"},
        {"shape": "line", "points": [[2, 30], [10, 30]], "thickness": 2, "color": "#0000ff"}
    ]})", errors);
    ASSERT_TRUE(design) << errors.Lines()[0];
    const std::vector<std::uint8_t> px = design->Compose();
    // The 28 x 4 bar lies on x 2..30, y 14..18 before the turn and on x 14..18, y 2..30 after it.
    // This pixel is covered only after the turn, the next one only before it.
    EXPECT_EQ(At(px, *design, 16, 4)[3], 255) << "turned upright, the bar reaches up";
    EXPECT_EQ(At(px, *design, 6, 16)[3], 0) << "and no longer sideways";
    EXPECT_EQ(At(px, *design, 38, 6)[0], 255);
    // The diagonal is the line x + y = 64. The pixel at (38, 6) sums to 45 at its centre and is
    // inside; this one sums to 85 and is outside.
    EXPECT_EQ(At(px, *design, 58, 26)[0], 0) << "beyond the polygon's diagonal";
    // The heart's centre is also beyond that diagonal, so the green here comes from the heart
    // alone.
    EXPECT_EQ(At(px, *design, 52, 22)[1], 255);
    // With thickness 2 the line covers y 29..31, one unit to each side of its points.
    EXPECT_EQ(At(px, *design, 6, 30)[2], 255);
}

TEST(SpriteComposer, FaultsNameTheFileAndPath) {
    struct Case {
        const char* text;
        // Part of the first reported line, not the whole of it; most cases leave out the file
        // name, which the first two check.
        const char* fault;
    };
    // Only the first fault line is compared, so a text may lack more than its case names: the blob
    // layer has no position or size either, and its shape must be reported first.
    const Case cases[] = {
        {R"([1, 2])", "sprites/Test.json: $: expected an object"},
        {R"({"layers": [{"shape": "circle", "position": [1, 1], "size": [2, 2], "color": "red"}]})", "sprites/Test.json: $.size: is missing"},
        {R"({"size": [0, 10], "layers": [{"shape": "circle", "position": [1, 1], "size": [2, 2], "color": "red"}]})", "$.size: must be from 1 to 512"},
        {R"({"size": [10, 10], "layers": []})", "$.layers: expected an array of 1 to 256 layers"},
        {R"({"size": [10, 10], "layers": [{"shape": "blob", "color": "red"}]})", "$.layers[0].shape: expected rect, circle"},
        {R"({"size": [10, 10], "layers": [{"shape": "circle", "position": [1, 1], "size": [2, 2], "color": "#12"}]})", "$.layers[0].color: expected"},
        {R"({"size": [10, 10], "layers": [{"shape": "rect", "position": [1], "size": [2, 2], "color": "red"}]})", "$.layers[0].position: expected"},
        {R"({"size": [10, 10], "layers": [{"shape": "rect", "position": [1, 1], "size": [2, -2], "color": "red"}]})", "$.layers[0].size: must be positive"},
        {R"({"size": [10, 10], "layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]], "color": "red"}]})", "$.layers[0].points: expected an array of 3 to 64"},
        {R"({"size": [10, 10], "layers": [{"shape": "polygon", "points": [[0, 0], [1, 1], [2, "x"]], "color": "red"}]})", "$.layers[0].points[2]: expected"},
        {R"({"size": [10, 10], "layers": [{"shape": "circle", "position": [1, 1], "size": [2, 2], "color": "red", "radius": 3}]})", "$.layers[0].radius: is not a field of a 'circle' layer"},
        {R"({"size": [10, 10], "layers": [{"shape": "star", "position": [1, 1], "size": [2, 2], "color": "red", "tips": 2}]})", "$.layers[0].tips: must be from 3 to 32"},
        {R"({"size": [10, 10], "layers": [{"shape": "rect", "position": [1, 1], "size": [2, 2], "color": "red"}, {"shape": "rect", "position": [1, 1], "size": [2, 2], "color": "red", "outline": {"color": "red", "width": 0}}]})", "$.layers[1].outline.width: must be above 0"},
        {R"({"size": [10, 10], "layers": [{"shape": "ring", "position": [1, 1], "size": [2, 2]}]})", "$.layers[0].color: is missing"},
    };
    for (const Case& c : cases) {
        DataErrors errors;
        EXPECT_FALSE(Parse(c.text, errors)) << c.text;
        // Stops the test before the next line would index into an empty list.
        ASSERT_FALSE(errors.Empty()) << c.text;
        EXPECT_NE(errors.Lines()[0].find(c.fault), std::string::npos) << errors.Lines()[0];
    }
}

// A valid design, also written below as Circle.json, so that there the file's name is its only
// fault.
const char* const kDot = R"({"size": [8, 8], "layers": [{"shape": "circle", "position": [4, 4], "size": [8, 8], "color": "#ff8800"}]})";

// The name goes into the JSON text unescaped, so it must hold no quotes or backslashes.
std::string ImageTemplate(const std::string& sprite) {
    return R"({"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "Image", "_sprite": ")" + sprite + R"("}]})";
}

TEST(SpriteAssetFiles, ResolverFindsSpritesInTheOverlayAndValidatorReportsFaults) {
    TempFolder shipped, overlay;
    shipped.Write("templates/Badge.json", ImageTemplate("Dot"));
    DataRegistry registry;
    RegisterUiData(registry);
    {
        // Without an overlay the template's reference to Dot leads nowhere, and that is the only
        // fault.
        const AssetFolders folders(shipped.path);
        const std::vector<std::string> faults = AssetValidator::Run(registry, folders);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("_sprite: no sprite named 'Dot'"), std::string::npos) << faults[0];
    }
    // Only the sprite goes into the overlay; the template that names it stays in the shipped
    // folder, so the lookup has to span both.
    overlay.Write("sprites/Dot.json", kDot);
    const AssetFolders folders(shipped.path, overlay.path);
    EXPECT_TRUE(AssetValidator::Run(registry, folders).empty());
    EXPECT_EQ(SpriteAssetFiles::Names(folders), std::vector<std::string>{"Dot"});
    // Joined to the sprites folder, this name would lead back to the existing Dot file; it must
    // still be refused because it is a path and not a plain name.
    EXPECT_FALSE(SpriteAssetFiles::Exists("../sprites/Dot", folders));

    UiAtlas atlas;
    SpriteLibrary library(atlas);
    DataErrors errors;
    EXPECT_EQ(SpriteAssetFiles::LoadInto(library, folders, errors), 1u);
    const Sprite* dot = library.Find("Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->size, Vec2(8.0f, 8.0f));

    // A faulty file and a file named like a built-in shape are validation faults.
    overlay.Write("sprites/Broken.json", R"({"size": [8, 8], "layers": [{"shape": "rect", "color": "red"}]})");
    overlay.Write("sprites/Circle.json", kDot);
    // The same folders object was made before these two files were written, so the run has to look
    // at the disk again.
    const std::vector<std::string> faults = AssetValidator::Run(registry, folders);
    // Broken.json gives two faults, since reading goes on after the missing position to report the
    // missing size; Circle.json gives the third.
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0], (overlay.path / "sprites/Broken.json").string() + ": $.layers[0].position: is missing");
    EXPECT_EQ(faults[1], (overlay.path / "sprites/Broken.json").string() + ": $.layers[0].size: is missing");
    EXPECT_NE(faults[2].find("sprites/Circle.json: 'Circle' is the name of a built-in sprite"), std::string::npos) << faults[2];
}

// Every shipped picture reads without a fault, paints something, and goes on a contact sheet
// (written next to the test binary for looking at).
TEST(SpriteAssetFiles, ShippedSpritesComposeOntoAContactSheet) {
    const AssetFolders folders(test::ShippedAssets());
    const std::vector<std::string> names = SpriteAssetFiles::Names(folders);
    // With no names the loop below would check nothing and the test would pass.
    ASSERT_FALSE(names.empty());
    constexpr int kCell = 176, kColumns = 6;
    // Rounds up so that a part-filled last row gets its space: 13 names give (13 + 5) / 6 = 3
    // rows.
    const int rows = static_cast<int>((names.size() + kColumns - 1) / kColumns);
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(kCell) * kColumns * kCell * rows * 4, 0);
    for (std::size_t i = 0; i < sheet.size(); i += 4) {
        const std::size_t x = i / 4 % (kCell * kColumns), y = i / 4 / (kCell * kColumns);
        // Squares are 8 pixels wide: (0, 0) and (8, 8) have even sums and get 230, (8, 0) has an
        // odd sum and gets 200.
        const std::uint8_t grey = (x / 8 + y / 8) % 2 ? 200 : 230; // checkers show transparency
        sheet[i] = sheet[i + 1] = sheet[i + 2] = grey;
        sheet[i + 3] = 255;
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        DataErrors errors;
        const auto design = SpriteAssetFiles::Read(names[n], folders, errors);
        ASSERT_TRUE(design) << errors.Lines()[0];
        // Designs may be up to 512 wide, more than a cell holds; a larger one would paint over its
        // neighbours or write past the end of the sheet.
        ASSERT_LE(design->width, kCell);
        ASSERT_LE(design->height, kCell);
        const std::vector<std::uint8_t> px = design->Compose();
        std::size_t opaque = 0;
        // Cells fill row by row: n = 7 is column 1 of row 1, so its corner is at (176, 176).
        const int ox = static_cast<int>(n % kColumns) * kCell, oy = static_cast<int>(n / kColumns) * kCell;
        for (int y = 0; y < design->height; ++y) {
            for (int x = 0; x < design->width; ++x) {
                const std::uint8_t* p = At(px, *design, x, y);
                if (p[3] > 128) ++opaque;
                std::uint8_t* out = &sheet[(static_cast<std::size_t>(oy + y) * kCell * kColumns + ox + x) * 4];
                // Blends by the sprite's alpha over the checkers: 200 at alpha 128 over 230 gives
                // (25600 + 29210) / 255 = 214. The sheet's own alpha stays 255.
                for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((p[k] * p[3] + out[k] * (255 - p[3])) / 255);
            }
        }
        // More than an eighth of the picture must be over half opaque; for 64 x 64 that means more
        // than 512 pixels.
        EXPECT_GT(opaque, static_cast<std::size_t>(design->width * design->height / 8)) << names[n] << " paints little";
    }
    // A picture that paints too little still reaches the sheet, as EXPECT lets the test go on; a
    // failed ASSERT above ends it with no sheet written.
    EXPECT_TRUE(WritePng("sprite_contact_sheet.png", kCell * kColumns, kCell * rows, sheet));
}

} // namespace
} // namespace encore::test

/*
 * Tests how render components, materials and quality levels are read from JSON and what they do
 * once read. Components go through a DataRegistry filled by RegisterRenderData and then the Load
 * helper, which returns the component together with its errors; the mesh renderer and the
 * environment are next adopted by a node, which is when their settings take effect. Materials go
 * straight to RenderAssets, as text or from a shipped folder with an overlay. That store is shared
 * by all tests in the process, so those that load materials clear it first.
 */
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderData.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "tests/support/LoadComponent.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace encore {
namespace {

using Loaded = test::LoadedComponent;

// The text must be well-formed JSON, since parse throws otherwise; faults in the values come back
// in the result's `errors`.
Loaded Load(const DataRegistry& registry, const std::string& type, const char* text) {
    return test::LoadComponent(registry, type, nlohmann::json::parse(text));
}

TEST(RenderData, MeshRendererResolvesNamedMeshAndMaterialWhenCreated) {
    test::TestRuntime t;
    DataRegistry registry;
    RegisterRenderData(registry);
    RenderAssets::Clear();
    // Loaded before the renderer is created, because the component holds only the name "Glass" and
    // looks the material up on creation.
    ASSERT_TRUE(RenderAssets::LoadMaterial("Glass", R"({"shader": "Standard", "colors": {"_Color": [0.5, 0.8, 1, 0.3]},
        "floats": {"_Mode": 2, "_SrcBlend": 5, "_DstBlend": 10, "_ZWrite": 0}, "keywords": ["_ALPHABLEND_ON"],
        "tags": {"RenderType": "Transparent"}, "renderQueue": 3000})", "Glass.json").Empty());
    Loaded loaded = Load(registry, "MeshRenderer", R"({"_mesh": "Sphere", "_material": "Glass", "_castShadows": false})");
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    Node& node = t.scene().CreateNode("Orb");
    // The move hands the component over to the node, so from here on it is reached through `r` and
    // no longer through `loaded`. The cast relies on the type name passed to Load above.
    auto& r = static_cast<MeshRenderer&>(node.AdoptComponent(std::move(loaded.component)));
    ASSERT_NE(r.mesh, nullptr);
    EXPECT_EQ(r.mesh, RenderAssets::FindMesh("Sphere")); // shared
    ASSERT_NE(r.SharedMaterial(), nullptr);
    EXPECT_EQ(r.SharedMaterial()->RenderQueue(), 3000);
    EXPECT_TRUE(r.SharedMaterial()->IsBlended());
    EXPECT_EQ(r.SharedMaterial()->GetTag("RenderType"), "Transparent");
    EXPECT_FALSE(r.castShadows);
    // An unknown mesh name is a load error through the registry's resolver.
    Loaded bad = Load(registry, "MeshRenderer", R"({"_mesh": "Teapot"})");
    EXPECT_FALSE(bad.errors.empty());
    RenderAssets::Clear();
}

// A scene's environment sets the sky, ambient light and fog when its node is created; a fog
// that ends before it starts, or a negative ambient, is a load fault naming the field.
TEST(RenderData, RenderEnvironmentSetsSkyAmbientAndFogWhenCreated) {
    test::TestRuntime t;
    DataRegistry registry;
    RegisterRenderData(registry);
    RenderAssets::Clear();
    ASSERT_TRUE(RenderAssets::LoadMaterial("Dusk", R"({"shader": "Sky", "colors": {"_SkyColor": "#3d7fe0"}})", "Dusk.json").Empty());
    Loaded loaded = Load(registry, "RenderEnvironment", R"({"_skybox": "Dusk", "_ambientIntensity": 0.55, "_fog": true,
        "_fogColor": "#ff0000", "_fogStartDistance": 25, "_fogEndDistance": 90})");
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    // A reference to the live service, not a copy, so the checks below see each environment take
    // effect.
    const RenderSettings& settings = t.runtime.GetService<RenderSettings>();
    EXPECT_FALSE(settings.fog) << "nothing changes before the node is created";
    t.scene().CreateNode("Environment").AdoptComponent(std::move(loaded.component));
    EXPECT_EQ(settings.skybox, RenderAssets::FindMaterial("Dusk"));
    EXPECT_FLOAT_EQ(settings.ambientIntensity, 0.55f);
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogColor, colors::kRed);
    EXPECT_FLOAT_EQ(settings.fogStartDistance, 25.0f);
    EXPECT_FLOAT_EQ(settings.fogEndDistance, 90.0f);
    // A sky no material file gave is logged, and the cameras clear to their colour.
    Loaded lost = Load(registry, "RenderEnvironment", R"({"_skybox": "Nowhere"})");
    // Unlike an unknown mesh name, an unknown sky is no load error; it shows only once the
    // component is adopted.
    ASSERT_TRUE(lost.errors.empty()) << lost.errors.front();
    t.scene().CreateNode("Lost").AdoptComponent(std::move(lost.component));
    // The second environment replaces the first one's sky, so Dusk does not linger when the new
    // name finds nothing.
    EXPECT_EQ(settings.skybox, nullptr);
    ASSERT_FALSE(t.logs.empty());
    EXPECT_NE(t.logs.back().find("no material named 'Nowhere'"), std::string::npos) << t.logs.back();

    // Each text has a single fault. For a fog from 50 to 40 the message names the end distance,
    // though the two values are only wrong together.
    const struct {
        const char* text;
        const char* field;
    } faults[] = {
        {R"({"_fogStartDistance": 50, "_fogEndDistance": 40})", "$._fogEndDistance"},
        {R"({"_ambientIntensity": -1})", "$._ambientIntensity"},
        {R"({"_skybox": 3})", "$._skybox"},
    };
    for (const auto& f : faults) {
        Loaded bad = Load(registry, "RenderEnvironment", f.text);
        ASSERT_EQ(bad.errors.size(), 1u) << f.text;
        EXPECT_NE(bad.errors.front().find(f.field), std::string::npos) << bad.errors.front();
    }
    RenderAssets::Clear();
}

TEST(RenderData, ParticleSystemFieldsAndLimits) {
    test::TestRuntime t;
    DataRegistry registry;
    RegisterRenderData(registry);
    Loaded ok = Load(registry, "ParticleSystem", R"({"_looping": true, "_bursts": [{"_time": 0, "_count": 12}],
        "_shape": "Glyph", "_glyph": "\u266a", "_simulationSpace": "Local", "_stopAction": "Destroy",
        "_startColorA": "#ff0000"})");
    ASSERT_TRUE(ok.errors.empty()) << ok.errors.front();
    // The component is not adopted by a node here: its fields are looked at just as they were
    // read, and `ok` still owns it.
    auto* ps = static_cast<ParticleSystem*>(ok.component.get());
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 12);
    EXPECT_EQ(ps->shape, ParticleShape::Glyph);
    EXPECT_EQ(ps->glyph, "\u266a");
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
    EXPECT_EQ(ps->startColorA, colors::kRed);
    Loaded bad = Load(registry, "ParticleSystem", R"({"_shape": "Teapot", "_spreadAngle": 270})");
    // Either fault, the unknown shape or the angle of 270, is enough to satisfy this; it does not
    // tell which one was reported.
    EXPECT_FALSE(bad.errors.empty());
}

TEST(RenderData, MaterialFilesNameEachFault) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The numbers probe different stages. 1e400 does not fit a double and is refused by the JSON
    // parser, while 1e300 parses and must be caught by the range check. 18446744073709551615 is
    // 2^64 - 1, which would become the permitted -1 if it were converted to a signed integer
    // before the check. The texts after "invalid JSON:" are nlohmann's own wording, so an update
    // of that library may change them.
    const Case cases[] = {
        {"[]", "M.json: $: expected a JSON object, got []"},
        {R"({"shader": "Sta)", "M.json: invalid JSON: parse error at line 1, column 16: syntax error while parsing value - invalid string: missing closing quote; last read: '\"Sta'"},
        {R"({"floats": {"_Mode": 1e400}})", "M.json: invalid JSON: number overflow parsing '1e400'"},
        {R"({"shader": "Toon"})", "M.json: $.shader: expected Standard, Unlit, Sky, Particles or Text"},
        {R"({"colors": {"_Color": "purpleish"}})", "M.json: $.colors._Color: expected \"#rrggbb\", a colour name or [r, g, b(, a)]"},
        {R"({"colors": {"_Color": [1e300, 0, 0]}})", "M.json: $.colors._Color: expected \"#rrggbb\", a colour name or [r, g, b(, a)]"},
        {R"({"floats": {"_Mode": "fade"}})", "M.json: $.floats._Mode: expected a number from -1e9 to 1e9"},
        {R"({"floats": {"_Mode": 1e300}})", "M.json: $.floats._Mode: expected a number from -1e9 to 1e9"},
        {R"({"renderQueue": 9000})", "M.json: $.renderQueue: expected an integer from -1 to 5000"},
        {R"({"renderQueue": 18446744073709551615})", "M.json: $.renderQueue: expected an integer from -1 to 5000"},
        {R"({"colour": {}})", "M.json: $.colour: unknown key"},
    };
    // A material "M" left by another test would make the lookup in the loop succeed.
    RenderAssets::Clear();
    for (const Case& c : cases) {
        const auto errors = RenderAssets::LoadMaterial("M", c.text, "M.json");
        // One fault, one message; the check stops the test because the next line reads the first
        // entry.
        ASSERT_EQ(errors.Count(), 1u) << c.text;
        EXPECT_EQ(errors.All()[0].Text(), c.message);
        // A refused file leaves no half-read material behind under its name.
        EXPECT_EQ(RenderAssets::FindMaterial("M"), nullptr);
    }
}

TEST(RenderData, MaterialsAndQualityLevelsComeFromTheAssetFolders) {
    test::TestRuntime t;
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("encore-render-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The name depends only on the random seed and may come up again, and a failed ASSERT skips
    // the removal at the end, so remains of an earlier run are cleared first.
    fs::remove_all(root);
    fs::create_directories(root / "shipped/materials/sky");
    fs::create_directories(root / "shipped/settings");
    fs::create_directories(root / "overlay/materials");
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before anything reads it.
    auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p) << text; };
    write(root / "shipped/materials/Red.json", R"({"colors": {"_Color": "#ff0000"}})");
    write(root / "shipped/materials/sky/Dusk.json", R"({"shader": "Sky", "colors": {"_SkyColor": "#203060"}})");
    write(root / "overlay/materials/Red.json", R"({"colors": {"_Color": "#00ff00"}})"); // the overlay wins
    // The real shipped file is used, so this test also fails when that file stops loading without
    // errors.
    fs::copy_file(test::ShippedAssets() / "settings/QualityLevels.json", root / "shipped/settings/QualityLevels.json");
    const AssetFolders folders(root / "shipped", root / "overlay");
    RenderAssets::Clear();
    EXPECT_TRUE(RenderAssets::LoadMaterials(folders).Empty());
    ASSERT_NE(RenderAssets::FindMaterial("Red"), nullptr);
    EXPECT_EQ(RenderAssets::FindMaterial("Red")->GetColor(), colors::kGreen);
    ASSERT_NE(RenderAssets::FindMaterial("sky/Dusk"), nullptr);
    // Dusk.json gives just a shader and a colour, so the background queue is a default and not a
    // value from the file.
    EXPECT_EQ(RenderAssets::FindMaterial("sky/Dusk")->RenderQueue(), render_queue::kBackground);
    EXPECT_TRUE(t.runtime.GetService<QualitySettings>().Load(folders).Empty());
    // A broken file is reported by its display name and path.
    write(root / "overlay/materials/Broken.json", R"({"floats": {"_Mode": true}})");
    // Loads the same folders again on top of what is there: the good files must not be reported as
    // duplicates, which leaves the one message for Broken.json.
    const auto errors = RenderAssets::LoadMaterials(folders);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.All()[0].Text().find("Broken.json: $.floats._Mode: expected a number"), std::string::npos)
        << errors.All()[0].Text();
    RenderAssets::Clear();
    fs::remove_all(root);
}

} // namespace
} // namespace encore

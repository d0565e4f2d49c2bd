// Model files: primitive parts with their own sizes, colours and places merged into one mesh,
// each primitive starting from its own defaults, one message per bad value naming the file and
// the JSON path, and the folder of them read as named meshes that data may refer to.
#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/render/ModelFile.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderData.h"
#include "tests/support/LoadComponent.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

// Fixes the file name, which is why the messages expected below begin with "M.json". A faulty text
// gives no mesh and leaves its messages in `errors`.
std::optional<Mesh> Read(const std::string& text, DataErrors& errors) { return model_file::Read(text, "M.json", errors); }

TEST(ModelFile, PartsAreMergedWithTheirSizesColoursAndPlaces) {
    DataErrors errors;
    const std::optional<Mesh> model = Read(R"({"parts": [
        {"mesh": "Box", "size": [2, 1, 4], "color": "#ff0000", "position": [0, 10, 0]},
        {"mesh": "Sphere", "radius": 0.25, "segments": 8, "rings": 6, "color": [0, 0, 1], "position": [0, -3, 0],
         "rotation": [0, 0, 180]}]})", errors);
    // The streamed message is evaluated only when the check fails, so front() is not called on the
    // empty list of a good read.
    ASSERT_TRUE(model) << errors.Lines().front();
    const Mesh box = Mesh::Box({2, 1, 4});
    const Mesh sphere = Mesh::Sphere(0.25f, 8, 6);
    // Merging keeps every vertex and index of the parts, so the counts are plain sums; sharing
    // vertices between parts would break this.
    ASSERT_EQ(model->vertices.size(), box.vertices.size() + sphere.vertices.size());
    EXPECT_EQ(model->indices.size(), box.indices.size() + sphere.indices.size());
    // Parts are appended in file order: the first vertex belongs to the red box and the last to
    // the blue sphere.
    EXPECT_EQ(model->vertices.front().color, colors::kRed);
    EXPECT_EQ(model->vertices.back().color, colors::kBlue);
    // The box is 1 high and centred at y = 10, so its top is at 10.5. The sphere's lowest point is
    // -3 - 0.25 = -3.25; its half turn about Z must be applied before its position, or it would
    // end up at y = 3.
    EXPECT_NEAR(model->BoundsMax().y, 10.5f, 1e-4f);
    EXPECT_NEAR(model->BoundsMin().y, -3.25f, 1e-4f);
    EXPECT_NEAR(model->BoundsMax().z, 2.0f, 1e-4f);
}

TEST(ModelFile, EachPrimitiveStartsFromItsOwnDefaults) {
    // The expected meshes use the default arguments of the Mesh functions, so the defaults of the
    // file reader and of those functions have to be changed together.
    const struct {
        const char* mesh;
        Mesh expected;
    } cases[] = {
        {"Box", Mesh::Box()},         {"Sphere", Mesh::Sphere()}, {"Cylinder", Mesh::Cylinder()}, {"Capsule", Mesh::Capsule()},
        {"Cone", Mesh::Cone()},       {"Torus", Mesh::Torus()},   {"Plane", Mesh::Plane()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesh);
        DataErrors errors;
        const std::optional<Mesh> model = Read(std::string(R"({"parts": [{"mesh": ")") + c.mesh + "\"}]}", errors);
        ASSERT_TRUE(model) << errors.Lines().front();
        EXPECT_EQ(model->vertices.size(), c.expected.vertices.size());
        // Equal vertex counts would not reveal a different size, so the bounds are compared too,
        // and exactly, as no position or rotation is involved.
        EXPECT_EQ(model->BoundsMin(), c.expected.BoundsMin());
        EXPECT_EQ(model->BoundsMax(), c.expected.BoundsMax());
    }
}

TEST(ModelFile, EveryBadValueIsOneMessageWithItsPath) {
    // A key is judged by its primitive: "radius" suits a Sphere but is unknown for a Box, and
    // "size" takes 3 numbers for a Box but 2 for a Plane. Where a message ends in "got", the value
    // is written back as JSON, so 1e9 reads 1000000000.0.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[]", "M.json: $: expected a JSON object {\"parts\": [...]}, got []"},
        {R"({"parts": []})", "M.json: $.parts: expected an array of one or more parts"},
        {R"({"parts": [{"mesh": "Box"}], "scale": 2})", "M.json: $.scale: unknown key (expected parts)"},
        {R"({"parts": [{"mesh": "Teapot"}]})", "M.json: $.parts[0].mesh: expected Box, Sphere, Cylinder, Capsule, Cone, Torus or Plane"},
        {R"({"parts": [{"mesh": "Box", "radius": 1}]})", "M.json: $.parts[0].radius: unknown key for a Box part"},
        {R"({"parts": [{"mesh": "Box", "size": [1, 0, 1]}]})",
         "M.json: $.parts[0].size: expected an array of 3 sizes above 0 of at most 1000, got [1,0,1]"},
        {R"({"parts": [{"mesh": "Sphere", "radius": -1}]})", "M.json: $.parts[0].radius: expected a number above 0 and at most 1000, got -1"},
        {R"({"parts": [{"mesh": "Torus", "sides": 2}]})", "M.json: $.parts[0].sides: expected a whole number from 3 to 256, got 2"},
        {R"({"parts": [{"mesh": "Sphere", "rings": 1.5}]})", "M.json: $.parts[0].rings: expected a whole number from 2 to 256, got 1.5"},
        {R"({"parts": [{"mesh": "Cone", "color": "#12"}]})",
         "M.json: $.parts[0].color: expected \"#rrggbb\", a colour name or [r, g, b(, a)] from 0 to 1, got \"#12\""},
        {R"({"parts": [{"mesh": "Box"}, {"mesh": "Plane", "size": [1, 2, 3]}]})",
         "M.json: $.parts[1].size: expected an array of 2 sizes above 0 of at most 1000, got [1,2,3]"},
        {R"({"parts": [{"mesh": "Box", "position": [0, 1e9, 0]}]})",
         "M.json: $.parts[0].position: expected an array of 3 numbers of at most 1000, got [0,1000000000.0,0]"},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so that the count below covers this text alone.
        DataErrors errors;
        EXPECT_FALSE(Read(c.text, errors)) << c.text;
        // Exactly one: a bad value must not set off further messages about the same part or the
        // model as a whole.
        ASSERT_EQ(errors.Lines().size(), 1u) << c.text;
        EXPECT_EQ(errors.Lines().front(), c.message);
    }
}

// The models folder gives named meshes (sub-folders in the name); a faulty file gives none, and
// a mesh renderer's "_mesh" may name a model file before it is loaded.
TEST(ModelFile, TheModelsFolderGivesNamedMeshesThatDataMayName) {
    test::TempFolder folder;
    folder.Write("models/props/Lamp.json", R"({"parts": [{"mesh": "Cylinder", "radius": 0.1}, {"mesh": "Sphere", "position": [0, 1, 0]}]})");
    folder.Write("models/Broken.json", R"({"parts": [{"mesh": "Teapot"}]})");
    const AssetFolders folders(folder.path);
    // RenderAssets is shared by the whole process, so it is emptied here and again at the end;
    // meshes left by another test could otherwise satisfy the lookups below.
    RenderAssets::Clear();
    DataRegistry registry;
    RegisterRenderData(registry);
    DataErrors errors;
    ReadContext ctx(registry, errors, "scene.json");
    // With the folders at hand, a mesh name can be checked against the files on disk. The
    // component is read before LoadModels runs, so "props/Lamp" is not yet a loaded mesh.
    ctx.folders = &folders;
    const TypeInfo* renderer = registry.FindType("MeshRenderer");
    ASSERT_NE(renderer, nullptr);
    auto component = renderer->createComponent();
    registry.ReadObject(*renderer, renderer->objectOf(component.get()), nlohmann::json::parse(R"({"_mesh": "props/Lamp"})"), ctx, "$");
    EXPECT_TRUE(errors.Empty()) << errors.Lines().front();

    // Broken.json costs one message and its own mesh only; Lamp is still loaded in the same call.
    const std::vector<std::string> faults = RenderAssets::LoadModels(folders).Lines();
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults.front().find("Broken.json: $.parts[0].mesh"), std::string::npos) << faults.front();
    EXPECT_EQ(RenderAssets::FindMesh("Broken"), nullptr);
    // The name is the path below the models folder, without the extension.
    const MeshPtr lamp = RenderAssets::FindMesh("props/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->name, "props/Lamp");
    // Only the cylinder's radius is given in the file; everything else follows the defaults, and
    // the sphere's position does not alter its vertex count.
    EXPECT_EQ(lamp->vertices.size(), Mesh::Cylinder(0.1f).vertices.size() + Mesh::Sphere().vertices.size());
    // Without the folders (a component read alone), an unknown name is still refused.
    EXPECT_FALSE(test::LoadComponent(registry, "MeshRenderer", nlohmann::json::parse(R"({"_mesh": "props/Chair"})")).errors.empty());
    RenderAssets::Clear();
}

} // namespace
} // namespace encore

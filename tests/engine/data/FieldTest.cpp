// Reflected fields: every field type read from a template and written back, the accepted
// spellings of values, and registry answers.
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/TemplateLibrary.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore::test {
namespace {

using nlohmann::json;

/// Compares JSON trees with numbers equal to 1e-4 (Euler angles come back through a quaternion).
::testing::AssertionResult SameJson(const json& a, const json& b, const std::string& path = "$") {
    // Numbers are compared before the type check because nlohmann gives 2 and 2.0 different types.
    // A whole number in the expected tree therefore matches a float in the written one, where the
    // check below would reject the pair.
    if (a.is_number() && b.is_number()) {
        if (std::fabs(a.get<double>() - b.get<double>()) < 1e-4) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << path << ": " << a << " != " << b;
    }
    // Past this point both sides have the same type and size. That keeps b[i] in range below, and
    // it makes a one-way key search enough for objects: with equal sizes and unique keys, finding
    // each key of a in b proves the key sets equal.
    if (a.type() != b.type() || a.size() != b.size()) return ::testing::AssertionFailure() << path << ": " << a << " != " << b;
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            // The path grows with each level, so a failure deep in the tree names its place, such
            // as $._history[1]._weight.
            if (auto r = SameJson(a[i], b[i], path + "[" + std::to_string(i) + "]"); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        for (const auto& [k, v] : a.items()) {
            if (!b.contains(k)) return ::testing::AssertionFailure() << path << "." << k << " missing";
            if (auto r = SameJson(v, b[k], path + "." + k); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    // Strings, booleans and nulls end up here and must match exactly.
    return a == b ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << path << ": " << a << " != " << b;
}

// Members are built in the order they are declared, and that order matters: folders needs the path
// of folder, and templates is built over registry and folders. Moving templates up would hand it
// objects that do not exist yet.
struct FieldFixture : ::testing::Test {
    TestRuntime rt;
    DataRegistry registry;
    TempFolder folder;
    AssetFolders folders{folder.Path()};
    TemplateLibrary templates{registry, folders};

    // The library already holds the registry when the types are added, so a test may register more
    // of them in its body, as long as it does so before calling Build.
    FieldFixture() { RegisterTestData(registry); }

    /// Instantiates a template whose root carries `component` (a JSON object) and two children.
    Node* Build(const json& component) {
        // The tree is Root / Model / Head with a Probe on Head, so "Model/Head" and
        // "Model/Head:Probe" have something to resolve to. json::array is spelled out because a
        // bare brace list of name and value pairs would become an object.
        json root = {{"name", "Root"},
                     {"components", json::array({component})},
                     {"children", json::array({{{"name", "Model"}, {"children", json::array({{{"name", "Head"},
                                                                                                 {"components", json::array({{{"type", "Probe"}}})}}})}}})}};
        folder.Write("templates/Thing.json", root.dump(2));
        folder.Write("templates/Coin.json", R"({"name": "Coin"})");
        return templates.Instantiate("Thing", nullptr);
    }
};

TEST_F(FieldFixture, EveryFieldTypeSurvivesARoundTrip) {
    const json fields = {
        {"_flag", true},
        {"_count", -42},
        {"_speed", 2.5},
        {"_precise", 0.125},
        {"_label", "hello"},
        {"_mood", "Angry"},
        {"_size", {1, 2}},
        {"_offset", {1, 2, 3}},
        {"_rect", {1, 2, 3, 4}},
        {"_turn", {10, 20, 30}},
        {"_tint", {1, 0.5, 0.25, 0.75}},
        {"_steps", {3, 1, 2}},
        {"_switches", {true, false, true}},
        {"_points", {{1, 0, 0}, {0, 1, 0}}},
        {"_stats", {{"_level", 3}, {"_weight", 1.5}, {"_tags", {"a", "b"}}}},
        {"_history", {{{"_level", 1}, {"_weight", 0}, {"_tags", json::array()}}, {{"_level", 2}, {"_weight", 4}, {"_tags", {"x"}}}}},
        {"_head", "Model/Head"},
        {"_probe", "Model/Head:Probe"},
        {"_nodes", {".", "Model", "Model/Head"}},
        {"_spawn", "@Coin"},
        {"_material", "Gold"},
        {"_mesh", "Cube"},
    };
    // The type key goes into a copy. WriteObject returns the fields without it, so leaving it in
    // the expected tree would fail the size check in SameJson.
    json component = fields;
    component["type"] = "Everything";
    Node* root = Build(component);
    ASSERT_NE(root, nullptr);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(rt.logs.empty()) << rt.logs.front();
    auto* e = root->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);

    // Typed values, spot checks of each kind.
    EXPECT_EQ(e->_mood, Mood::Angry);
    EXPECT_EQ(e->_steps, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(e->_switches, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(e->_history.at(1)._tags, std::vector<std::string>{"x"});
    EXPECT_EQ(e->_head.Get(), root->Find("Model/Head"));
    EXPECT_EQ(e->_probe.Get(), root->Find("Model/Head")->GetComponent<Probe>());
    ASSERT_EQ(e->_nodes.size(), 3u);
    // "." stands for the root of the template, which here is also the node that carries the
    // component.
    EXPECT_EQ(e->_nodes[0].Get(), root);
    EXPECT_EQ(e->_spawn.name, "Coin");
    EXPECT_EQ(e->_mesh.name, "Cube");
    EXPECT_LT(math::Angle(e->_turn, math::Euler(10, 20, 30)), 1e-3f);

    // Nodes and components are held as references but written as paths. The root given here is the
    // node those paths count from, so Head comes back as "Model/Head" and the root as ".".
    WriteContext wc(registry);
    wc.root = root;
    const json written = registry.WriteObject(*registry.FindType<Everything>(), e, wc);
    EXPECT_TRUE(SameJson(fields, written)) << written.dump();
}

// Other spellings a designer may use for the same values.
TEST_F(FieldFixture, AcceptsEveryDocumentedSpelling) {
    // The mood is given by its number instead of its name, and the count as a float with a whole
    // value. In the colour the last pair of hex digits is alpha: 80 is 128, and 128 / 255 is about
    // 0.502.
    Node* root = Build({{"type", "Everything"},
                        {"_mood", 5},
                        {"_count", 7.0},
                        {"_tint", "#ff000080"},
                        {"_head", ""},
                        {"_probe", "Model/Head"},
                        {"_spawn", nullptr}});
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(rt.logs.empty()) << rt.logs.front();
    auto* e = root->GetComponent<Everything>();
    EXPECT_EQ(e->_mood, Mood::Angry);
    EXPECT_EQ(e->_count, 7);
    EXPECT_FLOAT_EQ(e->_tint.r, 1.0f);
    EXPECT_NEAR(e->_tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e->_head.Get(), root);                                        // "" is the root itself
    EXPECT_EQ(e->_probe.Get(), root->Find("Model/Head")->GetComponent<Probe>()); // by the field's type
    EXPECT_TRUE(e->_spawn.Empty());
}

TEST_F(FieldFixture, RegistryNamesInstancesAndPicksSettingsTypesByLongestPrefix) {
    struct Short {};
    struct Long {};
    registry.Settings<Short>("LevelSetting");
    registry.Settings<Long>("LevelSettingCreative");
    // Both registered names are prefixes of this asset, and the longer one wins.
    // "LevelSettingHard" begins with the shorter one alone, and "Other" with neither, which gives
    // null.
    EXPECT_EQ(registry.SettingsTypeForAsset("LevelSettingCreative")->name, "LevelSettingCreative");
    EXPECT_EQ(registry.SettingsTypeForAsset("LevelSettingHard")->name, "LevelSetting");
    EXPECT_EQ(registry.SettingsTypeForAsset("Other"), nullptr);

    Node& node = rt.scene().CreateNode("N");
    EXPECT_EQ(registry.TypeNameOf(node.AddComponent<Everything>()), "Everything"); // from the registry
    EXPECT_EQ(registry.TypeNameOf(node.AddComponent<Probe>()), "Probe");           // its own override
}

struct Base : Component {
    float _inherited = 0.0f;
};
struct Derived : Base {
    int _own = 0;
};

TEST_F(FieldFixture, FieldsDeclaredInABaseClassRegisterOnTheDerivedType) {
    // The expression &Derived::_inherited has the type float Base::*, because a member pointer
    // keeps the class that declares the member. Field therefore has to accept pointers to members
    // of a base of the registered type.
    registry.Component<Derived>("Derived").Field("_inherited", &Derived::_inherited).Field("_own", &Derived::_own);
    Node* root = Build({{"type", "Derived"}, {"_inherited", 1.5}, {"_own", 2}});
    ASSERT_NE(root, nullptr);
    auto* d = root->GetComponent<Derived>();
    EXPECT_FLOAT_EQ(d->_inherited, 1.5f);
    EXPECT_EQ(d->_own, 2);
}

} // namespace
} // namespace encore::test

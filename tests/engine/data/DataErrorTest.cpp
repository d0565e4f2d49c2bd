// Broken template files: each fault is one message naming the file, the JSON path and what was
// expected; every fault of a file is collected; nothing crashes.
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/TemplateLibrary.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore::test {
namespace {

// Writes template files to a temporary folder and loads them through a TemplateLibrary that knows
// only the test's own component types. CheckTemplate gathers faults in a DataErrors without
// building a node; Instantiate builds what it can and logs the faults. The tests run the two on
// the same text, so reported and tolerated faults can be compared. Setup goes in one order: the
// types are registered, the files written, and then the library is constructed from the registry
// and the folders.
struct BrokenCase {
    const char* name;
    const char* json;     // the file assets/templates/Broken.json
    const char* expected; // the one message it produces
};

// Each text holds one fault, and `expected` is the start of its message. Paths begin at $, the
// root node, and count from 0, so the bad second child is $.children[1]. The truncated text has 29
// characters, so its error is at column 30, just past the end. In a reference a colon separates
// node from component: "Model:Probe" is looked up on the child Model, which exists in that row so
// that only the component is missing, and ":Probe" names no node.
const BrokenCase kBrokenCases[] = {
    {"truncated", R"({"name": "A", "components": [)",
     "assets/templates/Broken.json: invalid JSON: parse error at line 1, column 30: syntax error"},
    {"root not a node", R"([1, 2])", "assets/templates/Broken.json: $: expected an object (a node), got [1,2]"},
    {"wrong number", R"({"components": [{"type": "Probe", "_speed": "fast"}]})",
     R"(assets/templates/Broken.json: $.components[0]._speed: expected a number, got "fast")"},
    {"unknown type", R"({"components": [{"type": "Nope"}]})",
     "assets/templates/Broken.json: $.components[0].type: unknown component type 'Nope'"},
    {"missing type", R"({"components": [{"_speed": 1}]})",
     "assets/templates/Broken.json: $.components[0].type: expected a registered component type name, got null"},
    {"unknown field", R"({"components": [{"type": "Probe", "_nope": 1}]})",
     "assets/templates/Broken.json: $.components[0]._nope: Probe has no field '_nope'"},
    {"bad child pose", R"({"children": [{}, {"position": "up"}]})",
     R"(assets/templates/Broken.json: $.children[1].position: expected an array of 3 numbers, got "up")"},
    {"unknown node key", R"({"colour": "red"})", "assets/templates/Broken.json: $.colour: unknown node key"},
    {"layer out of range", R"({"layer": 40})",
     "assets/templates/Broken.json: $.layer: expected a layer number 0..31, got 40"},
    {"not a whole number", R"({"components": [{"type": "Everything", "_count": 1.5}]})",
     "assets/templates/Broken.json: $.components[0]._count: expected a whole number, got 1.5"},
    {"bad enum", R"({"components": [{"type": "Everything", "_mood": "Sleepy"}]})",
     R"(assets/templates/Broken.json: $.components[0]._mood: expected one of "Calm", "Angry" (or its number), got "Sleepy")"},
    {"bad list item", R"({"components": [{"type": "Everything", "_steps": [1, "two"]}]})",
     R"(assets/templates/Broken.json: $.components[0]._steps[1]: expected a whole number, got "two")"},
    {"bad nested field", R"({"components": [{"type": "Everything", "_history": [{"_level": true}]}]})",
     "assets/templates/Broken.json: $.components[0]._history[0]._level: expected a whole number, got true"},
    {"bad colour", R"({"components": [{"type": "Everything", "_tint": "#zz0000"}]})",
     "assets/templates/Broken.json: $.components[0]._tint: expected a colour"},
    {"dangling node", R"({"components": [{"type": "Probe", "_target": "Model/Missing"}]})",
     "assets/templates/Broken.json: $.components[0]._target: no node 'Model/Missing' in this template"},
    {"missing component", R"({"children": [{"name": "Model"}], "components": [{"type": "Probe", "_buddy": "Model:Probe"}]})",
     "assets/templates/Broken.json: $.components[0]._buddy: node 'Model' has no component Probe"},
    {"component where a node is wanted", R"({"components": [{"type": "Probe", "_target": ":Probe"}]})",
     "assets/templates/Broken.json: $.components[0]._target: expected a node path, got the component reference"},
    {"missing template", R"({"components": [{"type": "Everything", "_spawn": "@Ghost"}]})",
     "assets/templates/Broken.json: $.components[0]._spawn: no template named 'Ghost'"},
    {"template ref without @", R"({"components": [{"type": "Everything", "_spawn": "Coin"}]})",
     R"(assets/templates/Broken.json: $.components[0]._spawn: expected a template reference such as "@Coin", got "Coin")"},
    {"missing placed template", R"({"children": [{"template": "Ghost"}]})",
     "assets/templates/Broken.json: $.children[0].template: no template named 'Ghost'"},
    {"unknown mesh", R"({"components": [{"type": "Everything", "_mesh": "Sphere2"}]})",
     "assets/templates/Broken.json: $.components[0]._mesh: no mesh named 'Sphere2'"},
    {"bad node name", R"({"children": [{"name": "a/b"}]})",
     "assets/templates/Broken.json: $.children[0].name: a node name must be non-empty, without '/' or ':'"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenTemplate : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTemplate, NamesFilePathAndWhatWasExpected) {
    // Declared first and so destroyed last, after the library and any nodes made from it; it also
    // collects the log lines counted at the end.
    TestRuntime rt;
    DataRegistry registry;
    RegisterTestData(registry);
    // "Cube" is the only mesh name that resolves, which makes "Sphere2" an unknown one.
    registry.SetAssetResolver("mesh", [](std::string_view name) { return name == "Cube"; });
    TempFolder folder;
    folder.Write("templates/Broken.json", GetParam().json);
    // A template named Coin exists, so the row that leaves out the @ fails for its form and not
    // for a missing template.
    folder.Write("templates/Coin.json", "{}");
    AssetFolders folders(folder.Path());
    TemplateLibrary templates(registry, folders);

    DataErrors errors;
    templates.CheckTemplate("Broken", errors);
    // ASSERT, because the next line reads the first error and would run past an empty list.
    ASSERT_EQ(errors.Count(), 1u) << ::testing::PrintToString(errors.Lines());
    EXPECT_TRUE(errors.All()[0].Text().starts_with(GetParam().expected)) << errors.All()[0].Text();

    // Playing the same file logs the fault once per distinct message and does not crash.
    templates.Instantiate("Broken");
    // The second call meets the same fault and must add no line. A total of 1 also shows that
    // CheckTemplate reports through `errors` alone and logs nothing.
    templates.Instantiate("Broken");
    EXPECT_EQ(rt.logs.size(), 1u);
}

// GoogleTest allows only letters, digits and underscores in these names, so "wrong number" becomes
// "wrong_number". Names must also be unique after this step: two that differ only in punctuation
// would clash.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenTemplate, ::testing::ValuesIn(kBrokenCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(DataErrors, EveryFaultOfAFileIsCollectedAndTheGoodPartsStillLoad) {
    TestRuntime rt;
    DataRegistry registry;
    RegisterTestData(registry);
    TempFolder folder;
    // Five faults spread over three nodes: the root's layer, the target "Nowhere", the type
    // "Ghost", the speed "slow" and the buddy 3. They mix wrong types, an unknown component and an
    // unresolved reference, so collecting must go on past each kind.
    folder.Write("templates/Many.json", R"({"name": "Many", "layer": "x", "children": [
      {"name": "Ok", "components": [{"type": "Probe", "_speed": 2, "_target": "Nowhere"}]},
      {"name": "Bad", "components": [{"type": "Ghost"}, {"type": "Probe", "_speed": "slow", "_buddy": 3}]}]})");
    AssetFolders folders(folder.Path());
    TemplateLibrary templates(registry, folders);

    DataErrors errors;
    templates.CheckTemplate("Many", errors);
    EXPECT_EQ(errors.Count(), 5u) << ::testing::PrintToString(errors.Lines());

    // The log is shared by all tests in the process, so lines from earlier ones must go first.
    Probe::Log().clear();
    // Both probes are still created, in file order. "Ok" keeps its valid speed of 2 though its
    // target is unresolved, and "Bad" gets its Probe although the component listed before it is of
    // an unknown type.
    Node* many = templates.Instantiate("Many");
    ASSERT_NE(many, nullptr);
    // The bad values are skipped: the fields keep their defaults and the rest is built.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Ok speed=2 target=- buddy=-", "Bad speed=0 target=- buddy=-"}));
}

TEST(DataErrors, ValidationRunsNoComponentCallback) {
    TestRuntime rt;
    DataRegistry registry;
    RegisterTestData(registry);
    TempFolder folder;
    // One probe on the root and one on a child, so a callback at either level would leave a line
    // in the log.
    folder.Write("templates/Quiet.json", R"({"components": [{"type": "Probe"}], "children": [{"components": [{"type": "Probe"}]}]})");
    AssetFolders folders(folder.Path());
    TemplateLibrary templates(registry, folders);
    Probe::Log().clear();

    DataErrors errors;
    templates.CheckTemplate("Quiet", errors);
    // Runs a frame after the check, so that a callback put off until the next frame would show up
    // too.
    rt.Frames(1);
    EXPECT_TRUE(errors.Empty());
    EXPECT_TRUE(Probe::Log().empty());
    // No component may stay registered with the runtime either, not even one whose callback never
    // ran.
    EXPECT_EQ(rt.runtime.ComponentCount(), 0u);
}

} // namespace
} // namespace encore::test

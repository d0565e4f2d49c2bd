// Templates and scenes: fields and references are set before any creation callback, creation
// happens inside the instantiating call, placed instances, template references, cycles, the
// overlay folder and the parse cache.
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/DataService.h"
#include "engine/data/TemplateLibrary.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

namespace encore::test {
namespace {

// The library is built over folders, which in turn needs the path of shipped, so these members
// must keep their order. Files are written by each test before its first Instantiate.
struct TemplateFixture : ::testing::Test {
    TestRuntime rt;
    DataRegistry registry;
    TempFolder shipped;
    AssetFolders folders{shipped.Path()};
    TemplateLibrary templates{registry, folders};

    TemplateFixture() {
        RegisterTestData(registry);
        // The log is static and outlives a single test; the tests compare it as a whole, so it has
        // to start empty.
        Probe::Log().clear();
    }
};

// A runner: the root's probe points at a child node and at the child's probe; the child's
// probe points back at the root ("."). Every creation callback sees its fields and references.
constexpr const char* kRunner = R"({
  "name": "Runner",
  "components": [{"type": "Probe", "_speed": 3, "_target": "Model/Head", "_buddy": "Model/Head:Probe"}],
  "children": [{"name": "Model", "children": [
    {"name": "Head", "components": [{"type": "Probe", "_speed": 4, "_target": ".", "_buddy": ":Probe"}]}
  ]}]
})";

TEST_F(TemplateFixture, FieldsAndReferencesAreSetBeforeCreationWhichRunsInsideInstantiate) {
    shipped.Write("templates/Runner.json", kRunner);
    Node& parent = rt.scene().CreateNode("World");

    // The root's probe refers down to a node that comes later in the file, and the child's probe
    // refers back up. Both can be seen in the callbacks only if the whole tree is built and its
    // references resolved before the first callback runs. The log also fixes the order: the parent
    // is created before its child.
    Node* runner = templates.Instantiate("Runner", &parent, Vec3{1, 2, 3}, math::Euler(0, 90, 0));

    ASSERT_NE(runner, nullptr);
    EXPECT_TRUE(rt.logs.empty());
    EXPECT_EQ(runner->Parent(), &parent);
    EXPECT_LT(math::Distance(runner->Position(), Vec3{1, 2, 3}), 1e-5f);
    // Both probes were created inside the call, each already seeing its own values.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Runner speed=3 target=Head buddy=Head",
                                                      "Head speed=4 target=Runner buddy=Runner"}));
}

TEST_F(TemplateFixture, InactiveNodesAreCreatedWhenFirstActivated) {
    shipped.Write("templates/Box.json", R"({"name": "Box", "children": [
      {"name": "Lid", "active": false, "components": [{"type": "Probe", "_speed": 9}]}]})");
    Node* box = templates.Instantiate("Box");
    ASSERT_NE(box, nullptr);
    // The lid is built along with the box, but its creation callback waits, so the log is still
    // empty.
    EXPECT_TRUE(Probe::Log().empty());

    // The callback runs inside SetActive, with the speed of 9 already set. In the log "-" stands
    // for a reference that is not set.
    box->Find("Lid")->SetActive(true);
    EXPECT_EQ(Probe::Log(), std::vector<std::string>{"Lid speed=9 target=- buddy=-"});
}

TEST_F(TemplateFixture, PlacedInstancesTakeOverridesAndTemplateRefsInstantiateLater) {
    shipped.Write("templates/Runner.json", kRunner);
    // The file lies in a subfolder, yet "@Coin" names it without one: templates are found by their
    // file name.
    shipped.Write("templates/props/Coin.json", R"({"name": "Coin", "tag": "Coin", "layer": 8})");
    // The placed runner gets its own name, position and active state on top of what its template
    // says. The path in _head starts with the new name "Lead", so overrides have to be in place
    // before references are resolved.
    shipped.Write("templates/Track.json", R"({"name": "Track",
      "components": [{"type": "Everything", "_spawn": "@Coin", "_head": "Lead/Model/Head"}],
      "children": [{"template": "Runner", "name": "Lead", "position": [0, 0, 5], "active": false}]})");

    Node* track = templates.Instantiate("Track");
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(rt.logs.empty()) << rt.logs.front();
    Node* lead = track->Find("Lead");
    ASSERT_NE(lead, nullptr);
    EXPECT_FALSE(lead->ActiveSelf());
    EXPECT_EQ(lead->LocalPosition(), (Vec3{0, 0, 5}));
    EXPECT_TRUE(Probe::Log().empty()); // the placed runner is inactive
    // The outer template reaches into the placed one by path.
    auto* e = track->GetComponent<Everything>();
    // The path is resolved although Lead is switched off, so inactive nodes can be referred to as
    // well.
    EXPECT_EQ(e->_head.Get(), track->Find("Lead/Model/Head"));

    // A template reference is just a name until it is used; this overload loads what it names and
    // puts the result under the given parent.
    Node* coin = templates.Instantiate(e->_spawn, track);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Parent(), track);
    EXPECT_EQ(coin->Tag(), "Coin");
    EXPECT_EQ(coin->Layer(), 8);
}

TEST_F(TemplateFixture, ATemplateThatIncludesItselfIsAnErrorNotARecursion) {
    // The two files include each other, one with the plain name and one with "@", and both
    // spellings lead to the same template.
    shipped.Write("templates/Ping.json", R"({"name": "Ping", "children": [{"template": "Pong"}]})");
    shipped.Write("templates/Pong.json", R"({"name": "Pong", "children": [{"template": "@Ping"}]})");

    DataErrors errors;
    templates.CheckTemplate("Ping", errors);
    ASSERT_EQ(errors.Count(), 1u);
    // The fault is reported where the ring closes, which is Pong.json and not the file the check
    // started from, and the message spells out the whole chain.
    EXPECT_EQ(errors.All()[0].Text(),
              "assets/templates/Pong.json: $.children[0].template: template 'Ping' includes itself (Ping -> Pong -> Ping)");

    // Playing logs the fault and keeps the rest of the tree.
    Node* ping = templates.Instantiate("Ping");
    // Only the inclusion that would repeat is dropped: Ping keeps its child Pong, which stays
    // without the second Ping. The single log line comes from this call, since CheckTemplate put
    // its fault into errors.
    ASSERT_NE(ping, nullptr);
    EXPECT_NE(ping->Find("Pong"), nullptr);
    EXPECT_EQ(rt.logs.size(), 1u);
}

TEST_F(TemplateFixture, ScenesLoadThroughTheRuntimeWithReferencesAcrossRoots) {
    shipped.Write("templates/Runner.json", kRunner);
    shipped.Write("scenes/Main.json", R"({"nodes": [
      {"name": "Camera", "components": [{"type": "Probe", "_speed": 1, "_target": "Player/Model/Head", "_buddy": "Player:Probe"}]},
      {"template": "Runner", "name": "Player", "position": [0, 0, 2]}]})");
    // The runtime asks the installed loader for scenes, so this has to happen before LoadSceneNow.
    templates.InstallSceneLoader(rt.runtime);

    ASSERT_TRUE(rt.runtime.LoadSceneNow("Main"));
    EXPECT_TRUE(rt.logs.empty()) << rt.logs.front();
    // In a scene the first part of a path names a root node, which is how the camera's
    // "Player:Probe" reaches a neighbour instead of a child.
    ASSERT_EQ(rt.scene().RootCount(), 2u);
    EXPECT_EQ(rt.scene().Find("Player")->LocalPosition(), (Vec3{0, 0, 2}));
    // Every root is built before any is activated: the camera sees the player created later.
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Camera speed=1 target=Head buddy=Player",
                                                      "Player speed=3 target=Head buddy=Head",
                                                      "Head speed=4 target=Player buddy=Player"}));
    // A separate scene object is loaded directly, without the runtime, and the failure shows both
    // in the return value and in the log. Comparing the whole log works because it was still empty
    // after the first load.
    Scene other("Missing");
    EXPECT_FALSE(templates.LoadScene(other, "Missing"));
    EXPECT_EQ(rt.logs, std::vector<std::string>{"assets/scenes/Missing.json: cannot be read"});
}

TEST_F(TemplateFixture, OverlayFolderReplacesOneFileAndKeepsTheOthers) {
    TempFolder overlay;
    shipped.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "Probe", "_speed": 1}]})");
    shipped.Write("templates/Gem.json", R"({"name": "Gem", "components": [{"type": "Probe", "_speed": 2}]})");
    overlay.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "Probe", "_speed": 7}]})");
    // The fixture's own library knows the shipped folder alone, so the test needs a second one
    // over both folders.
    AssetFolders layered(shipped.Path(), overlay.Path());
    TemplateLibrary library(registry, layered);

    library.Instantiate("Coin");
    library.Instantiate("Gem");
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Coin speed=7 target=- buddy=-", "Gem speed=2 target=- buddy=-"}));
    // A file from the overlay is shown with its real path, unlike shipped files, which are shown
    // under "assets/". A message thus tells which of the two copies is meant.
    EXPECT_EQ(layered.Find("templates/Coin.json")->display, (overlay.Path() / "templates/Coin.json").generic_string());
}

TEST_F(TemplateFixture, EachFileIsParsedOnce) {
    shipped.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "Probe", "_speed": 1}]})");
    templates.Instantiate("Coin");
    // The new speed of 5 must not show up: the second instance is built from the parsed tree that
    // is already in memory. Picking up a changed file takes a new library.
    shipped.Write("templates/Coin.json", R"({"name": "Coin", "components": [{"type": "Probe", "_speed": 5}]})");
    templates.Instantiate("Coin");
    EXPECT_EQ(Probe::Log(), (std::vector<std::string>{"Coin speed=1 target=- buddy=-", "Coin speed=1 target=- buddy=-"}));
}

TEST_F(TemplateFixture, BadNamesNeverLeaveTheAssetsFolder) {
    // The file lies next to the templates folder and not in it. Both "../secret" and
    // "a/../../secret" would lead there from templates/, so a missing file cannot be what makes
    // these names fail.
    shipped.Write("secret.json", R"({"name": "Secret"})");
    for (const char* name : {"../secret", "/etc/passwd", "a/../../secret", ""}) {
        DataErrors errors;
        templates.CheckTemplate(name, errors);
        templates.CheckScene(name, errors);
        // Each name must yield exactly one fault as a template and one as a scene, and the empty
        // name is refused like the others.
        EXPECT_EQ(errors.Count(), 2u) << name;
    }
    // A ".." is refused even where the path would end inside the folder, as this one does at
    // x.json.
    EXPECT_FALSE(AssetFolders::IsSafeAssetName("settings/../x.json"));
    EXPECT_TRUE(AssetFolders::IsSafeAssetName("templates/props/Coin.json"));
}

TEST_F(TemplateFixture, TheDataServiceLoadsScenesForTheRuntime) {
    shipped.Write("scenes/Launch.json", R"({"nodes": [{"name": "Boot", "components": [{"type": "Probe", "_speed": 2}]}]})");
    auto& data = rt.runtime.GetService<DataService>();
    // Configure is enough to make scenes load through the runtime; unlike the test above, nothing
    // calls InstallSceneLoader here.
    data.Configure(registry, AssetFolders(shipped.Path()));

    // LoadScene puts the load off, in contrast to LoadSceneNow, so the scene must not be looked at
    // before a frame has run.
    rt.runtime.LoadScene("Launch");
    rt.Frames(1); // the load happens at the end of the frame
    EXPECT_NE(rt.scene().Find("Boot"), nullptr);
    EXPECT_EQ(Probe::Log(), std::vector<std::string>{"Boot speed=2 target=- buddy=-"});
    EXPECT_TRUE(data.Templates().SceneNames() == std::vector<std::string>{"Launch"});
}

} // namespace
} // namespace encore::test

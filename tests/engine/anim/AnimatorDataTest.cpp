// Controllers read from controller files: parameters, layers, states with clips and behaviours
// made from their registered type names, the Animator of a template that names one, and the
// faults of broken controller data.
#include "engine/anim/AnimData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/data/DataService.h"
#include "engine/data/FieldCodec.h"
#include "engine/scene/Node.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace encore {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Counts its own entries and writes the count to an integer parameter: an Animator sharing the
// behaviour with another would count both animators' entries.
class EntryCounter final : public StateMachineBehaviour {
public:
    // The count is raised before it is written, so the first entry stores 1. It lives in the
    // behaviour object, while the parameter belongs to the animator passed in; that split is what
    // makes sharing visible.
    void OnStateEnter(Animator& animator, int) override { animator.SetInteger(_paramName, ++_entries); }
    // Ties the type name used in controller files to this class. `_paramName` is read from the
    // data; `_entries` is not registered, so it is neither loaded nor written back.
    static void Register(DataRegistry& r) {
        r.Derived<StateMachineBehaviour, EntryCounter>("EntryCounter").Field("_paramName", &EntryCounter::_paramName);
    }

private:
    std::string _paramName;
    int _entries = 0;
};

// Wave <-> Rest on a bool; entering Wave counts in "Waves"; a second layer at half weight.
json WaveController() { return test::ReadJsonFixture("anim/WaveController.json"); }

// Gives a test its own asset root on disk and a registry that knows the clip types and
// EntryCounter. Tests write their JSON files first and then read them through the library or the
// DataService.
class AnimatorDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test processes running at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() /
               ("encore-anim-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown may have left a folder of the same name; its files
        // would be picked up by CheckAll.
        fs::remove_all(root);
        // The folders must exist before WriteFile is called, because an output stream does not
        // create directories.
        fs::create_directories(root / "controllers" / "crowd");
        fs::create_directories(root / "templates");
        RegisterAnimData(registry);
        // Without this the fixture's behaviour entry would be a fault: a type name that is not
        // registered is rejected, as the "unknown behaviour" case shows.
        EntryCounter::Register(registry);
    }
    void TearDown() override { fs::remove_all(root); }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read by the next one. An existing file is overwritten, which the broken-controller loop
    // relies on.
    void WriteFile(const fs::path& relative, const json& value) { std::ofstream(root / relative) << value.dump(1); }

    // Takes the name relative to the controllers folder and without extension: "crowd/Wave" stands
    // for controllers/crowd/Wave.json. A faulty file gives nullptr and a line in `errors`.
    std::shared_ptr<AnimatorController> Read(const std::string& name, DataErrors& errors) {
        return AnimatorControllerLibrary::Read(name, registry, AssetFolders(root), errors);
    }

    fs::path root;
    DataRegistry registry;
};

TEST_F(AnimatorDataTest, ControllerFileGivesParametersLayersStatesAndTransitions) {
    WriteFile("controllers/crowd/Wave.json", WaveController());
    DataErrors errors;
    auto controller = Read("crowd/Wave", errors);
    ASSERT_NE(controller, nullptr) << errors.Lines().front();
    EXPECT_EQ(controller->name, "crowd/Wave");
    ASSERT_EQ(controller->layers.size(), 2u);
    EXPECT_FLOAT_EQ(controller->layers[1].defaultWeight, 0.5f);
    // Refers into the controller, so it is valid as long as `controller` holds it.
    const AnimatorState& wave = controller->layers[0].states[0];
    ASSERT_NE(wave.clip, nullptr);
    EXPECT_TRUE(wave.clip->loop);
    ASSERT_EQ(wave.behaviours.size(), 1u);
    // The cast proves that the type name in the file produced the registered class and not just
    // some behaviour.
    EXPECT_NE(dynamic_cast<const EntryCounter*>(wave.behaviours[0].Get()), nullptr);

    // Written back, the state names its behaviour's type again.
    WriteContext wc(registry);
    const json written = data::WriteValue(wave, wc);
    EXPECT_EQ(written.at("behaviours"), WaveController()["layers"][0]["states"][0]["behaviours"]) << written.dump();

    test::TestRuntime t;
    Node& model = t.scene().CreateNode("fan");
    // The arm has to be there under the name the clip's curve uses, as its position is checked at
    // the end.
    Node& arm = model.CreateChild("Arm");
    auto& animator = model.AddComponent<Animator>();
    animator.SetController(controller);
    // Parameter defaults and layer weights must be in place right after SetController, before any
    // frame has run.
    EXPECT_FLOAT_EQ(animator.GetFloat("Pace"), 2.5f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.5f);
    t.Frames(1);
    EXPECT_TRUE(animator.IsInState(0, "Rest"));
    animator.SetBool("Waving", true);
    t.Frames(1); // Rest -> Wave, which starts at its beginning and runs at twice the clip's pace
    EXPECT_TRUE(animator.IsInState(0, "Wave"));
    // 0.25 s at twice the pace is 0.5 s into the clip, where the arm stands at 0.5. The tight
    // tolerance also requires that the frame which made the transition added no clip time.
    animator.Advance(0.25f);
    EXPECT_NEAR(arm.LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimatorDataTest, EveryAnimatorRunsItsOwnCopiesOfTheBehaviours) {
    WriteFile("controllers/crowd/Wave.json", WaveController());
    DataErrors errors;
    std::shared_ptr<const AnimatorController> controller = Read("crowd/Wave", errors);
    ASSERT_NE(controller, nullptr);
    test::TestRuntime t;
    auto& a = t.scene().CreateNode("a").AddComponent<Animator>();
    auto& b = t.scene().CreateNode("b").AddComponent<Animator>();
    a.SetController(controller);
    b.SetController(controller);
    // a waves twice, b once: each counts only its own entries into Wave.
    for (bool waving : {true, false, true}) {
        // Each change gets a frame of its own so the transition is taken before the next change.
        // Wave is entered on the first and third pass, which makes two entries.
        a.SetBool("Waving", waving);
        t.Frames(1);
    }
    b.SetBool("Waving", true);
    t.Frames(1);
    // With one shared behaviour the entries would be counted 1, 2 for `a` and then 3 for `b`;
    // separate copies give 2 and 1.
    EXPECT_EQ(a.GetInteger("Waves"), 2);
    EXPECT_EQ(b.GetInteger("Waves"), 1);
}

TEST_F(AnimatorDataTest, TemplateAnimatorInstallsTheNamedSharedController) {
    WriteFile("controllers/crowd/Wave.json", WaveController());
    const json animator = {{"type", "Animator"}, {"_controller", "crowd/Wave"}};
    WriteFile("templates/Fan.json", {{"name", "Fan"}, {"components", json::array({animator})}});
    WriteFile("templates/Twin.json", {{"name", "Twin"}, {"components", json::array({animator})}});
    // This template is broken on purpose. It lies beside the other two while they are
    // instantiated, so its fault must not keep them from loading.
    WriteFile("templates/Lost.json", {{"name", "Lost"}, {"components", json::array({{{"type", "Animator"}, {"_controller", "crowd/Gone"}}})}});
    test::TestRuntime t;
    DataService& data = t.runtime.GetService<DataService>();
    data.Configure(registry, AssetFolders(root));
    Node* fan = data.Templates().Instantiate("Fan");
    Node* twin = data.Templates().Instantiate("Twin");
    ASSERT_NE(fan, nullptr);
    ASSERT_NE(twin, nullptr);
    const Animator* first = fan->GetComponent<Animator>();
    ASSERT_NE(first->Controller(), nullptr);
    // Equal pointers mean one controller object serves both templates. Sharing it works because
    // the state that changes, such as a behaviour's count, is kept per animator.
    EXPECT_EQ(first->Controller(), twin->GetComponent<Animator>()->Controller()); // read once, shared
    t.Frames(1);
    EXPECT_TRUE(first->IsInState(0, "Rest"));

    // A name without a file is a fault of the template's field.
    DataErrors errors;
    // The check reports the fault without a node being created, and the line must lead to the
    // component's index and field.
    data.Templates().CheckTemplate("Lost", errors);
    ASSERT_EQ(errors.Count(), 1u);
    EXPECT_NE(errors.Lines()[0].find("$.components[0]._controller: no controller named 'crowd/Gone'"), std::string::npos)
        << errors.Lines()[0];
}

TEST_F(AnimatorDataTest, BrokenControllersAreOneFaultNamingTheFileAndPath) {
    // A case is a label for failure output, a change made to a good controller and the text
    // expected from it. The lambdas capture nothing, so they convert to the plain function
    // pointer.
    struct Case {
        const char* what;
        void (*breakIt)(json&);
        const char* expected; // the path and message of the single fault
    };
    // The "unknown behaviour" text lists EntryCounter alone, so registering another behaviour in
    // SetUp would change it. The "broken clip" case alters the length, but the expected path ends
    // in `clip.curves`.
    const Case cases[] = {
        {"unknown state", [](json& c) { c["layers"][0]["transitions"][1]["to"] = "Bow"; },
         "$.layers[0].transitions[1].to: target state 'Bow' does not exist"},
        {"unknown parameter", [](json& c) { c["layers"][0]["transitions"][0]["conditions"][0]["parameter"] = "Wavy"; },
         "$.layers[0].transitions[0].conditions[0].parameter: parameter 'Wavy' does not exist"},
        {"unknown behaviour", [](json& c) { c["layers"][0]["states"][0]["behaviours"][0]["type"] = "Juggler"; },
         "$.layers[0].states[0].behaviours[0].type: expected one of \"EntryCounter\", got \"Juggler\""},
        {"bad behaviour field", [](json& c) { c["layers"][0]["states"][0]["behaviours"][0]["_paramName"] = 3; },
         "$.layers[0].states[0].behaviours[0]._paramName: expected a string"},
        {"behaviour without type", [](json& c) { c["layers"][0]["states"][0]["behaviours"][0].erase("type"); },
         "$.layers[0].states[0].behaviours[0]: expected an object naming its \"type\""},
        {"bad condition mode", [](json& c) { c["layers"][0]["transitions"][0]["conditions"][0]["mode"] = "Maybe"; },
         "$.layers[0].transitions[0].conditions[0].mode: expected one of \"If\""},
        {"broken clip", [](json& c) { c["layers"][0]["states"][0]["clip"]["length"] = -1; },
         "$.layers[0].states[0].clip.curves: clip 'Wave': length must be >= 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Starts from an intact controller on every pass, so the faults do not add up and a single
        // line can be demanded.
        json controller = WaveController();
        k.breakIt(controller);
        WriteFile("controllers/crowd/Wave.json", controller);
        DataErrors errors;
        EXPECT_EQ(Read("crowd/Wave", errors), nullptr);
        // The validator's check reports the same single line.
        DataErrors checked;
        // CheckAll goes through the whole controllers folder. The same file is rewritten for each
        // case, so it finds one controller and its lines can be compared with those of Read.
        AnimatorControllerLibrary::CheckAll(registry, AssetFolders(root), checked);
        // Has to hold before Lines()[0] is read below.
        ASSERT_EQ(errors.Count(), 1u);
        EXPECT_EQ(checked.Lines(), errors.Lines());
        const std::string line = errors.Lines()[0];
        EXPECT_NE(line.find("controllers/crowd/Wave.json: "), std::string::npos) << line;
        EXPECT_NE(line.find(k.expected), std::string::npos) << line;
    }
}

} // namespace
} // namespace encore

// The crowd's out-of-step animation: the random variation a state entry picks, the random start
// of the cheering, and the shipped fans whose state machine and clip player share one figure.
#include "engine/anim/AnimData.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataService.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "game/finale/RandomFrameStageFanAnimation.h"
#include "game/finale/RegisterFinaleComponents.h"
#include "game/finale/StageFan.h"
#include "tests/game/character/CharacterFixture.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace encore::test {
namespace {

using nlohmann::json;

// "Idle" first, "Cheering" picks "Pick" in [0, count) on every entry.
json CheerController(const json& behaviour) {
    // Idle comes first and there are no transitions, so this controller leaves Idle only when code
    // plays another state. The behaviour under test is the sole entry of Cheering's list, which is
    // why the fault messages further down point at behaviours[0].
    return {{"parameters", json::array({{{"name", "Pick"}, {"type", "Int"}}})},
            {"layers", json::array({{{"name", "Base"},
                                     {"states", json::array({{{"name", "Idle"}},
                                                             {{"name", "Cheering"}, {"behaviours", json::array({behaviour})}}})}}})}};
}

// Builds controllers from JSON written into the overlay folder and reads them back through the
// library, so the tests cover parsing as well as play. The shipped fans come from the data service
// instead, set up with the same registry and folders.
class CrowdAnimationTest : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        LoadFinaleTypes();
        // An ofstream doesn't create missing folders; without this the write in Controller would
        // fail without a word and the read would find no file.
        std::filesystem::create_directories(overlay / "controllers" / "test");
    }

    /// Writes controllers/test/<name>.json and reads it back with the game's registrations.
    std::shared_ptr<AnimatorController> Controller(const std::string& name, const json& value, DataErrors& errors) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Read opens it. Writing a name again replaces the earlier content, as
        // the loops over "Cheer" and "Broken" do.
        std::ofstream(overlay / "controllers" / "test" / (name + ".json")) << value.dump(1);
        return AnimatorControllerLibrary::Read("test/" + name, registry, *folders, errors);
    }

    DataService& Data() {
        DataService& data = t.runtime.GetService<DataService>();
        // Data() is called once per colour in the shipped fans test; the guard keeps the later
        // calls from configuring the service again.
        if (!data.Configured()) data.Configure(registry, *folders);
        return data;
    }
};

TEST_F(CrowdAnimationTest, EachEntryDrawsAVariationInRangeFromTheSeededGenerator) {
    // 1 is the smallest count the reader accepts, and there the single legal draw is 0.
    for (int count : {1, 3, 7}) {
        SCOPED_TRACE(count);
        DataErrors errors;
        auto controller = Controller("Cheer", CheerController({{"type", "RandomIntBehaviour"}, {"_animCount", count},
                                                               {"_paramName", "Pick"}}), errors);
        ASSERT_NE(controller, nullptr) << errors.Lines().front();
        auto& animator = t.scene().CreateNode("fan").AddComponent<Animator>();
        animator.SetController(controller);
        auto draws = [&animator] {
            std::vector<int> values;
            // 200 draws make a missed value very unlikely: with 7 even variations, the chance that
            // a given one never shows is (6/7)^200, about 4e-14.
            for (int i = 0; i < 200; ++i) {
                animator.Play("Cheering"); // every play enters the state anew
                values.push_back(animator.GetInteger("Pick"));
            }
            return values;
        };
        Random::Seed(42);
        const std::vector<int> first = draws();
        std::set<int> seen(first.begin(), first.end());
        // The three checks work together: count distinct integers with lowest 0 and highest count
        // - 1 can only be the full range, such as 0 to 6 for 7.
        EXPECT_EQ(static_cast<int>(seen.size()), count); // every variation comes up
        EXPECT_EQ(*seen.begin(), 0);
        EXPECT_EQ(*seen.rbegin(), count - 1);
        // The first run began in Idle and this one begins in Cheering, so equal lists also show
        // that the draws don't depend on the state being left.
        Random::Seed(42);
        EXPECT_EQ(draws(), first); // the same seed replays the same crowd
    }
}

TEST_F(CrowdAnimationTest, VariationPickerWithoutARangeOrItsParameterIsAFault) {
    struct Case {
        json behaviour;
        const char* expected;
    };
    // One thing is wrong in each case, so a single error line is expected. The last has a valid
    // range and parameter, which leaves the extra field as its only fault.
    const Case cases[] = {
        {{{"type", "RandomIntBehaviour"}, {"_animCount", 0}, {"_paramName", "Pick"}},
         "behaviours[0]._animCount: must be at least 1"},
        {{{"type", "RandomIntBehaviour"}, {"_animCount", 3}, {"_paramName", "Pik"}},
         "behaviours[0]._paramName: the controller has no integer parameter 'Pik'"},
        {{{"type", "RandomIntBehaviour"}, {"_animCount", 3}, {"_paramName", "Pick"}, {"_count", 3}},
         "behaviours[0]._count: RandomIntBehaviour has no field '_count'"},
    };
    for (const Case& c : cases) {
        DataErrors errors;
        EXPECT_EQ(Controller("Broken", CheerController(c.behaviour), errors), nullptr);
        // Must stop the test on a mismatch, because the next line indexes the first error.
        ASSERT_EQ(errors.Count(), 1u) << c.behaviour.dump();
        EXPECT_NE(errors.Lines()[0].find(c.expected), std::string::npos) << errors.Lines()[0];
    }
}

TEST_F(CrowdAnimationTest, FansStartCheeringOnLayerZeroAtRandomMomentsWithinASecond) {
    DataErrors errors;
    auto controller = Controller("Cheer", CheerController({{"type", "RandomIntBehaviour"}, {"_animCount", 2},
                                                           {"_paramName", "Pick"}}), errors);
    ASSERT_NE(controller, nullptr);
    // Seeded before the fans exist, so their random starts repeat from run to run and the spread
    // limits below can't fail by chance.
    Random::Seed(3);
    constexpr int kFans = 24;
    std::vector<Animator*> animators;
    for (int i = 0; i < kFans; ++i) {
        Node& node = t.scene().CreateNode("fan" + std::to_string(i));
        Animator& animator = node.AddComponent<Animator>();
        animator.SetController(controller);
        node.AddComponent<RandomFrameStageFanAnimation>();
        animators.push_back(&animator);
    }
    // Step a second and a frame: each fan leaves Idle for Cheering once, at its own moment.
    std::vector<int> startFrame(kFans, -1);
    for (int frame = 1; frame <= 61; ++frame) {
        t.Frames(1);
        for (std::size_t i = 0; i < animators.size(); ++i) {
            const bool cheering = animators[i]->IsInState(0, "Cheering");
            if (cheering && startFrame[i] < 0) startFrame[i] = frame;
            // A fan outside Cheering must still have no recorded start; a start already noted
            // means it fell back out of the state.
            if (!cheering) {
                EXPECT_LT(startFrame[i], 0) << "fan " << i << " stopped cheering";
            }
        }
    }
    for (std::size_t i = 0; i < startFrame.size(); ++i) EXPECT_GT(startFrame[i], 0) << "fan " << i << " never cheered";
    const std::set<int> moments(startFrame.begin(), startFrame.end());
    EXPECT_GE(moments.size(), 12u); // out of step, not one frame for all
    // At 60 frames a second, more than 30 frames between the first and last start is over half a
    // second.
    EXPECT_GT(*moments.rbegin() - *moments.begin(), 30); // spread over most of the second
}

TEST_F(CrowdAnimationTest, ShippedFansCheerInVariationsWhileTheClipPlayerMovesOnlyTheWholeFigure) {
    for (const char* colour : {"Orange", "Yellow", "Green", "Blue", "Purple"}) {
        SCOPED_TRACE(colour);
        Node* fan = Data().Templates().Instantiate(std::string("StageFan") + colour);
        ASSERT_NE(fan, nullptr);
        ASSERT_NE(fan->GetComponent<StageFan>(), nullptr);
        const ClipPlayer* player = fan->GetComponent<ClipPlayer>();
        ASSERT_NE(player, nullptr);
        Node* model = fan->Find("Model");
        ASSERT_NE(model, nullptr);
        const Animator* animator = model->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->Controller(), nullptr);
        ASSERT_NE(model->GetComponent<RandomFrameStageFanAnimation>(), nullptr);

        // The two never pose the same node: the clip player's curves stay off the state machine's.
        std::set<const Node*> playerNodes, machineNodes;
        // Curve paths are relative to the node that owns the player or animator, and an empty path
        // is that node itself: the fan's root here, Model below. Resolving both to node pointers
        // lets paths with different starting points be compared.
        for (const char* clip : {"Default", "Carrying"}) {
            ASSERT_NE(player->GetClip(clip), nullptr) << clip;
            for (const ClipCurve& curve : player->GetClip(clip)->curves) playerNodes.insert(curve.path.empty() ? fan : fan->Find(curve.path));
        }
        for (const AnimatorLayer& layer : animator->Controller()->layers) {
            for (const AnimatorState& state : layer.states) {
                // A state may have no clip; it poses nothing and adds no node to the set.
                if (!state.clip) continue;
                for (const ClipCurve& curve : state.clip->curves) {
                    const Node* target = curve.path.empty() ? model : model->Find(curve.path);
                    ASSERT_NE(target, nullptr) << curve.path;
                    machineNodes.insert(target);
                }
            }
        }
        for (const Node* node : playerNodes) EXPECT_FALSE(machineNodes.contains(node)) << node->Name();
    }
    // A second and a half later every fan cheers in one of the variations.
    t.Seconds(1.5);
    for (const char* colour : {"Orange", "Yellow", "Green", "Blue", "Purple"}) {
        Node* fan = t.runtime.ActiveScene().Find(std::string("StageFan") + colour);
        ASSERT_NE(fan, nullptr);
        const std::string_view state = fan->Find("Model")->GetComponent<Animator>()->CurrentStateName(0);
        // Cheering itself is accepted too, since a fan may be in it when the state is sampled.
        EXPECT_TRUE(state == "Jump" || state == "Wave" || state == "Clap" || state == "Cheering") << state;
    }
    DataErrors errors;
    // Goes beyond the fans: the check runs over the controllers in the game's folders, and a fault
    // is reported with its first line.
    AnimatorControllerLibrary::CheckAll(registry, *folders, errors);
    EXPECT_TRUE(errors.Empty()) << errors.Lines().front();
}

} // namespace
} // namespace encore::test

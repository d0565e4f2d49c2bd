/*
 * Checks the data side of clip playing: clips are parsed from JSON into a ClipPlayer, played on a
 * small node tree and written back. Both tests load through one helper that returns the component
 * together with its error lines, so the first test can demand an empty list and the second a
 * single line per broken clip. RegisterAnimData has to fill the registry before a player can be
 * loaded or written.
 */
#include "engine/anim/AnimData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/LoadComponent.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace encore {
namespace {

using Loaded = test::LoadedComponent;

// The file name given here ends up in the error lines. The broken-clip test searches them for
// "fan.json", so the two must change together.
Loaded LoadPlayer(const DataRegistry& registry, const nlohmann::json& value) {
    return test::LoadComponent(registry, "ClipPlayer", value, "fan.json");
}

// A bob of the model itself and an arm raised and lowered; "Carrying" lifts once and holds.
std::string FanClips() { return test::ReadFixtureText("anim/FanClips.json"); }

TEST(AnimData, ClipsReadFromDataPlayOnTheModelAndWriteBackUnchanged) {
    test::TestRuntime t;
    DataRegistry registry;
    RegisterAnimData(registry);
    const nlohmann::json source = nlohmann::json::parse(FanClips());
    Loaded loaded = LoadPlayer(registry, source);
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();

    // Before it is on a node the player already answers for its data clips.
    auto* player = static_cast<ClipPlayer*>(loaded.component.get());
    ASSERT_NE(player->GetClip("Carrying"), nullptr);
    EXPECT_FALSE(player->GetClip("Carrying")->loop);

    // The child names have to match the paths in the fixture's clips, since a curve finds its
    // target by name below the player's node.
    Node& model = t.scene().CreateNode("fan");
    Node& body = model.CreateChild("Body");
    Node& arm = body.CreateChild("ArmL");
    // Ownership moves to the model here, but `player` is still used below, so adoption has to keep
    // the same object.
    model.AdoptComponent(std::move(loaded.component));

    ASSERT_TRUE(player->Play("Default"));
    player->Advance(1.25f); // wraps to 0.25 s
    EXPECT_NEAR(model.LocalPosition().y, 0.125f, 1e-5f);
    EXPECT_NEAR(arm.LocalEulerAngles().z, 120.0f, 1e-2f);

    ASSERT_TRUE(player->Play("Carrying"));
    player->Advance(2.0f);
    EXPECT_NEAR(body.LocalScale().y, 2.0f, 1e-5f);
    EXPECT_FALSE(player->IsPlaying());

    // A clip added by code of the same name takes the data clip's place.
    auto replacement = std::make_shared<AnimationClip>();
    replacement->name = "Carrying";
    replacement->loop = true;
    player->AddClip(replacement);
    EXPECT_TRUE(player->GetClip("Carrying")->loop);

    // Writing comes after "Carrying" was played and then replaced in code. The result must still
    // equal the source, so the looping replacement must not show up in `_clips`.
    WriteContext wc(registry);
    const nlohmann::json written = registry.WriteObject(*registry.FindType("ClipPlayer"), player, wc);
    EXPECT_EQ(written.at("_clips"), source.at("_clips")) << written.dump();
}

TEST(AnimData, BrokenClipsAreLoadErrorsNamingTheField) {
    DataRegistry registry;
    RegisterAnimData(registry);
    struct Case {
        const char* json;
        const char* expected; // part of the single error line
    };
    // The first case also has an empty key list, yet just the unknown property may be reported.
    // The repeated name is blamed on the second clip, index 1.
    const Case cases[] = {
        {R"({"_clips": [{"name": "A", "curves": [{"property": "Wobble", "keys": []}]}]})", "_clips[0].curves[0].property"},
        {R"({"_clips": [{"name": "A", "curves": [{"path": "Arm", "keys": []}]}]})", "has no keyframes"},
        {R"({"_clips": [{"name": "A", "curves": [{"keys": [{"time": 1}, {"time": 0.5}]}]}]})", "earlier than the one before"},
        {R"({"_clips": [{"name": "A", "length": -1}]})", "length must be >= 0"},
        {R"({"_clips": [{"length": 1}]})", "a clip needs a name"},
        {R"({"_clips": [{"name": "A"}, {"name": "A"}]})", "_clips[1].name"},
        {R"({"_clips": [{"name": "A", "loop": 1}]})", "_clips[0].loop"},
        {R"({"_clips": [{"name": "A", "curves": [{"keys": [{"time": 0, "value": [1, 2]}]}]}]})", "value"},
    };
    for (const Case& c : cases) {
        const Loaded loaded = LoadPlayer(registry, nlohmann::json::parse(c.json));
        // Ends the test on a wrong count, because the checks below read errors[0].
        ASSERT_EQ(loaded.errors.size(), 1u) << c.json;
        EXPECT_NE(loaded.errors[0].find(c.expected), std::string::npos) << loaded.errors[0];
        EXPECT_NE(loaded.errors[0].find("fan.json"), std::string::npos) << loaded.errors[0];
    }
}

} // namespace
} // namespace encore

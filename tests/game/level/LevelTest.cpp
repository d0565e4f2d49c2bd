// Level construction: random layouts and their joints, the pool rules, tutorial levels, biomes
// by progress, corner backgrounds and reactions, the spawn point, and the template pool filled
// with the level.
#include "tests/game/course/CourseFixture.h"

#include "engine/data/TemplatePool.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "game/config/SaveDataManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/CharacterPopularity.h"
#include "game/level/BiomeGenerator.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSegment.h"
#include "game/level/LevelSegmentJoint.h"
#include "game/level/PlayerSpawnPoint.h"
#include "game/course/DeadZone.h"
#include "game/course/BinaryDoorPair.h"

#include <algorithm>
#include <cmath>

namespace encore::test {
namespace {

using nlohmann::json;

// A piece whose pivot is not its entrance, so snapping has to move it.
json Piece(const json& entrance, const json& exit) {
    // The children are named to match the "In" and "Out" that the component's fields ask for. With
    // TStart's exit at z 4 and TSegA's entrance at z -3, a straight join puts TSegA's pivot at z 7
    // and its own exit at z 10, measured from TStart's pivot.
    return {{"components", json::array({{{"type", "LevelSegment"}, {"_entrancePoint", "In"}, {"_exitPoint", "Out"}}})},
            {"children", json::array({{{"name", "In"}, {"position", entrance}}, {{"name", "Out"}, {"position", exit}}})}};
}

// Describes a generator whose pieces are template references, so the templates it names must be
// written as well. Here `count` is the number of segments from the pool; corners and the two end
// areas come on top of it.
json Generator(int count, const json& pool) {
    return {{"components", json::array({{{"type", "LevelGenerator"},
                                         {"_segmentCountPerLevel", count},
                                         {"_levelStartArea", "@TStart"},
                                         {"_levelEndArea", "@TEnd"},
                                         {"_segmentJointRight", "@TRight"},
                                         {"_segmentJointLeft", "@TLeft"},
                                         {"_shortLengthSegments", pool}}})}};
}

// Templates and settings are files the course reads, so the tests write them first, then call
// Start(), and only then spawn nodes from them.
class LevelTest : public CourseFixture {
protected:
    // Writes small pieces with different lengths and pivots, so that a layout joins up only if
    // each piece is moved by its own entrance offset. TSegB is also shifted sideways by 1, which
    // catches snapping that handles z alone.
    void WritePieces() {
        WriteTemplate("TStart", Piece({0, 0, 0}, {0, 0, 4}));
        WriteTemplate("TSegA", Piece({0, 0, -3}, {0, 0, 3}));
        WriteTemplate("TSegB", Piece({1, 0, -5}, {1, 0, 5}));
        WriteTemplate("TSegC", Piece({0, 0, -2}, {0, 0, 2}));
        // The corners leave sideways, at x 1 or x -1. Piece() sets positions only, so the exit
        // nodes carry no rotation that would explain a turn in the layout.
        WriteTemplate("TRight", Piece({0, 0, -1}, {1, 0, 0}));
        WriteTemplate("TLeft", Piece({0, 0, -1}, {-1, 0, 0}));
        WriteTemplate("TEnd", Piece({0, 0, -2}, {0, 0, 2}));
        // TGen3 and TGenThree are easily confused: TGen3 lays 3 segments from a pool of two, while
        // TGenThree lays 12 from a pool of three.
        for (int n = 1; n <= 3; ++n) WriteTemplate("TGen" + std::to_string(n), Generator(n, {"@TSegA", "@TSegB"}));
        WriteTemplate("TGenThree", Generator(12, {"@TSegA", "@TSegB", "@TSegC"}));
        WriteTemplate("TGenOne", Generator(4, {"@TSegA"}));
        WriteTemplate("TGenNone", Generator(3, json::array()));
    }

    // Dereferences the component without a check, so `name` must be a template that was written
    // with a LevelGenerator on its root node.
    LevelGenerator& MakeGenerator(const std::string& name) {
        Node* node = Spawn(name);
        return *node->GetComponent<LevelGenerator>();
    }
};

// Folds a yaw within 0.01 of a full turn to 0, so that a heading which went right and then left
// again, read back as 359.995 for example, compares equal to 0.
float Yaw(const Node& node) {
    const float y = node.EulerAngles().y;
    return std::fabs(y - 360.0f) < 0.01f ? 0.0f : y;
}

// Checks order, heading and joints of the whole chain. A level of n segments has n - 1 corners
// between them and two end areas, so 2n + 1 pieces: 3, 5 and 7 for the cases here.
TEST_F(LevelTest, RandomLayoutsZigzagAndEveryEntranceSitsOnThePreviousExit) {
    WritePieces();
    Start();
    struct Case {
        int n;
        std::vector<std::string> kinds; // "S" = a pool segment
        std::vector<float> yaws;
    };
    // A corner keeps the heading it is entered with, and the turn shows on the piece after it. For
    // n = 3, TRight stands at 0 and the next segment at 90; TLeft stands at 90 and the last
    // segment is back at 0.
    const std::vector<Case> cases = {
        {1, {"TStart", "S", "TEnd"}, {0, 0, 0}},
        {2, {"TStart", "S", "TRight", "S", "TEnd"}, {0, 0, 0, 90, 90}},
        {3, {"TStart", "S", "TRight", "S", "TLeft", "S", "TEnd"}, {0, 0, 0, 90, 90, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n = " + std::to_string(c.n));
        LevelGenerator& generator = MakeGenerator("TGen" + std::to_string(c.n));
        bool generated = false;
        // The flag is read right after the call, with no frame run in between, so generation has
        // to finish and call back before GenerateRandom returns.
        generator.GenerateRandom([&] { generated = true; });
        EXPECT_TRUE(generated);
        const auto& pieces = generator.GeneratedSegments();
        // This has to stop the test on a mismatch, because the loop below indexes `kinds` and
        // `yaws` by piece.
        ASSERT_EQ(pieces.size(), c.kinds.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Node& node = pieces[i]->GetNode();
            if (c.kinds[i] == "S") {
                EXPECT_TRUE(node.Name() == "TSegA" || node.Name() == "TSegB") << node.Name();
            } else {
                EXPECT_EQ(node.Name(), c.kinds[i]);
            }
            EXPECT_NEAR(Yaw(node), c.yaws[i], 0.01f) << "piece " << i;
            // The first piece has no predecessor to join. For the others, world positions are
            // compared, so a wrong rotation shows up here as well as a wrong offset.
            if (i > 0) {
                const Vec3 entrance = pieces[i]->EntrancePoint()->Position();
                const Vec3 exit = pieces[i - 1]->ExitPoint()->Position();
                EXPECT_LT(math::Distance(entrance, exit), 1e-4f) << "piece " << i;
            }
        }
        // The end area counts as a generated segment too, so it is what the generator remembers
        // last, not the last piece from the pool.
        EXPECT_EQ(generator.PrevGeneratedSegment(), pieces.back().Get());
    }
}

// With two templates, a ban on immediate repeats leaves just A B A or B A B, which is why the
// first and third segments of TGen3 must match. The pool of three leaves a real choice at each
// step, so there only neighbours are compared.
TEST_F(LevelTest, APoolOfTwoAlternatesAndNoSegmentFollowsItself) {
    WritePieces();
    Start();
    for (const std::string& name : {std::string("TGen3"), std::string("TGenThree")}) {
        SCOPED_TRACE(name);
        LevelGenerator& generator = MakeGenerator(name);
        generator.GenerateRandom(nullptr); // no callback: still built
        std::vector<std::string> segments;
        for (const auto& piece : generator.GeneratedSegments()) {
            const std::string& n = piece->GetNode().Name();
            // A prefix test: rfind from position 0 can match only at the start. It keeps the pool
            // segments and drops TStart, TRight, TLeft and TEnd.
            if (n.rfind("TSeg", 0) == 0) segments.push_back(n);
        }
        ASSERT_EQ(static_cast<int>(segments.size()), generator.SegmentCountPerLevel());
        for (std::size_t i = 1; i < segments.size(); ++i) EXPECT_NE(segments[i], segments[i - 1]) << i;
        if (name == "TGen3") {
            EXPECT_EQ(segments[0], segments[2]);
        }
    }
}

// A retry builds the level again: with the course seeded from the level number it meets the same
// segments whatever the shared generator drew meanwhile; another level differs; with the setting
// off every build draws anew.
TEST_F(LevelTest, ARetryBuildsTheSameCourseFromTheLevelNumber) {
    // The backend is replaced before SaveDataManager is created, so the manager meets the
    // recording store from the beginning.
    t.runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
    auto& saves = t.scene().CreateNode("Saves").AddComponent<SaveDataManager>();
    WritePieces();
    // Builds one level and returns its piece names joined by spaces as a fingerprint of the
    // course. The names are collected before the pieces are destroyed, and a frame is run after
    // the destroys so that the next build starts without the old level.
    const auto build = [&](int clearCount, std::uint64_t sharedSeed) {
        saves.Data().ClearCount = clearCount;
        // Callers pass a different shared seed for each repeat of level 5. Equal courses then have
        // to come from the level number, not from the shared generator being in the same state.
        Random::Seed(sharedSeed);
        LevelGenerator& generator = MakeGenerator("TGenThree");
        generator.GenerateRandom(nullptr);
        std::string course;
        for (const auto& piece : generator.GeneratedSegments()) course += piece->GetNode().Name() + " ";
        for (const auto& piece : generator.GeneratedSegments()) Destroy(&piece->GetNode());
        Destroy(&generator.GetNode());
        t.Frames(1);
        return course;
    };
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same ? "seeded by the level" : "new course on every load");
        // The settings are unloaded before the edit and Start(), so that the second pass works
        // with its own value of _sameCourseOnRetry and not with the one loaded in the first.
        GameSetting::Unload();
        EditSetting("LevelSetting", {{"_sameCourseOnRetry", same}});
        Start();
        const std::string first = build(5, 1);
        // One comparison serves both modes: with the setting on the courses must be equal, with it
        // off they must differ.
        EXPECT_EQ(first == build(5, 2), same);
        EXPECT_EQ(first == build(5, 3), same);
        // Checked only with the setting on. With it off, build(6, 1) would start the shared
        // generator from the same seed 1 as `first`, so a different course could not be expected.
        if (same) {
            EXPECT_NE(first, build(6, 1)) << "another level, another course";
        }
    }
}

TEST_F(LevelTest, TooSmallPoolsStillBuildAJoinedLevel) {
    WritePieces();
    Start();
    // One template cannot avoid repeating: it is used for every segment instead of drawing for ever.
    LevelGenerator& one = MakeGenerator("TGenOne");
    one.GenerateRandom(nullptr);
    ASSERT_EQ(one.GeneratedSegments().size(), 9u); // start, 4 segments, 3 corners, end
    // Index 0 is the only valid index in a pool of one, so this also shows that the last draw
    // stayed in range.
    EXPECT_EQ(one.PrevShortSegmentIndex(), 0);
    // No template at all: corners and end area still join up, nothing is read out of range.
    LevelGenerator& none = MakeGenerator("TGenNone");
    // The callback must still come when no segment could be placed, since whoever waits for the
    // level would otherwise wait for ever.
    bool generated = false;
    none.GenerateRandom([&] { generated = true; });
    EXPECT_TRUE(generated);
    const auto& pieces = none.GeneratedSegments();
    // The segment count of 3 still sets the number of corners: 3 - 1 = 2, plus the two end areas,
    // makes 4. The corners join directly to each other.
    ASSERT_EQ(pieces.size(), 4u); // start, right corner, left corner, end
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_LT(math::Distance(pieces[i]->EntrancePoint()->Position(), pieces[i - 1]->ExitPoint()->Position()), 1e-4f);
    }
}

// Runs the same pool check through both ways of building a level, random and tutorial, on one
// TemplatePool that outlives each pass.
TEST_F(LevelTest, BuildingALevelFillsTheTemplatePoolBeforeItsCallback) {
    WriteTemplate("TSpark", {{"components", json::array()}});
    WriteTemplate("TPopup", {{"components", json::array()}});
    WriteTemplate("TTutorialA", {{"components", json::array()}});
    // GenerateTutorial needs an entry to load. No record is saved here, so the clear count is 0
    // and one entry is enough.
    EditSetting("LevelSetting", {{"_tutorialLevels", {"@TTutorialA"}}});
    WritePieces();
    json generator = Generator(2, {"@TSegA", "@TSegB"});
    // Asks for 3 ready instances of TSpark and for none of TPopup; a count of 0 must create
    // nothing.
    generator["components"][0]["_pooledTemplates"] = {{{"_template", "@TSpark"}, {"_count", 3}},
                                                      {{"_template", "@TPopup"}, {"_count", 0}}};
    WriteTemplate("TGenPooled", generator);
    Start();
    TemplatePool& pool = t.runtime.GetService<TemplatePool>();
    for (bool tutorial : {false, true}) {
        SCOPED_TRACE(tutorial);
        LevelGenerator& level = MakeGenerator("TGenPooled");
        // Starts at 0 and is set only inside the callback, so the check for 3 fails both when the
        // callback never comes and when the pool is filled after it.
        std::size_t readyAtCallback = 0;
        const auto onGenerated = [&] { readyAtCallback = pool.FreeCount("TSpark"); };
        if (tutorial) {
            level.GenerateTutorial(onGenerated);
        } else {
            level.GenerateRandom(onGenerated);
        }
        EXPECT_EQ(readyAtCallback, 3u);
        EXPECT_EQ(pool.InstanceCount("TPopup"), 0u);
        // Gone with the scene, as when the main scene is loaded for the next run.
        for (int i = 0; i < 3; ++i) Destroy(pool.Spawn(TemplateRef{"TSpark"}, nullptr));
        t.Frames(1);
        // The second pass proves something only if the pool is empty again; leftovers from the
        // first would give a count of 3 without any filling.
        ASSERT_EQ(pool.InstanceCount("TSpark"), 0u);
    }
}

// The piece is turned before snapping, so its local entrance offset has to be rotated too. At yaw
// 90 the entrance (1, 0, -5) lies at (-5, 0, -1) from the pivot, so the pivot must end at (15, 2,
// -3) to put the entrance on (10, 2, -4).
TEST_F(LevelTest, SnapSegmentMovesTheEntranceOntoThePointAndKeepsTheRotation) {
    WritePieces();
    Start();
    Node* piece = Spawn("TSegB");
    piece->SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    const Quat before = piece->Rotation();
    LevelGenerator::SnapSegment(*piece->GetComponent<LevelSegment>(), Vec3(10.0f, 2.0f, -4.0f));
    EXPECT_LT(math::Distance(piece->GetComponent<LevelSegment>()->EntrancePoint()->Position(), Vec3(10.0f, 2.0f, -4.0f)), 1e-4f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is what must be 1.
    EXPECT_NEAR(std::fabs(glm::dot(before, piece->Rotation())), 1.0f, 1e-5f);
}

// Two entries are listed so that the choice between them is visible: the right one must be in the
// scene and the other must not.
TEST_F(LevelTest, TutorialLevelIsTheEntryOfTheClearCount) {
    WriteTemplate("TTutorialA", {{"components", json::array()}});
    WriteTemplate("TTutorialB", {{"components", json::array()}});
    EditSetting("LevelSetting", {{"_tutorialLevels", {"@TTutorialA", "@TTutorialB"}}});
    WritePieces();
    Start();
    LevelGenerator& generator = MakeGenerator("TGen1");
    int calls = 0;
    generator.GenerateTutorial([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_NE(t.scene().Find("TTutorialA"), nullptr); // no saved record: clear count 0
    EXPECT_EQ(t.scene().Find("TTutorialB"), nullptr);
}

// The expected table is entry (clearCount / 3) % 2 of the order, with whole-number division. A
// clear count of 4 gives 1, Buildings2; 7 gives 2, which wraps round to 0, Buildings again.
TEST_F(LevelTest, BiomeFollowsTheClearCountInBlocksOfTheInterval) {
    EditSetting("BiomeSetting", {{"_biomeChangeInterval", 3}, {"_biomeOrder", {"Buildings", "Buildings2"}}});
    Start();
    const Biome expected[] = {Biome::Buildings,  Biome::Buildings,  Biome::Buildings,
                              Biome::Buildings2, Biome::Buildings2, Biome::Buildings2,
                              Biome::Buildings,  Biome::Buildings,  Biome::Buildings};
    for (int clearCount = 0; clearCount < 9; ++clearCount) {
        EXPECT_EQ(BiomeGenerator::GetBiomeInfo(clearCount).Biome(), expected[clearCount]) << clearCount;
    }
}

// The children stand for biomes by their position, B0 for the first and B1 for the second, so
// `count` decides how many biomes a corner has a background for.
json Backgrounds(int count) {
    json children = json::array();
    for (int i = 0; i < count; ++i) children.push_back({{"name", "B" + std::to_string(i)}});
    return {{"name", "Backgrounds"}, {"children", children}};
}

// The fixed biome is the second one on purpose: the scene starts in the first, so the change made
// by StageLoaded can be told apart from the starting state.
TEST_F(LevelTest, FixedBiomeAppliesOnStageLoadedToTheGeneratorAndEveryCorner) {
    EditSetting("GeneralSetting", {{"_useFixedEnv", true}, {"_fixedEnv", "Buildings2"}});
    WriteTemplate("TBiomes", {{"components", json::array({{{"type", "BiomeGenerator"}}})},
                              {"children", json::array({{{"name", "City"}}, {{"name", "Night"}}})}});
    WriteTemplate("TCorner", {{"components", json::array({{{"type", "LevelSegmentJoint"}, {"_backgrounds", "Backgrounds"}}})},
                              {"children", json::array({Backgrounds(2)})}});
    WriteTemplate("TCornerShort", {{"components", json::array({{{"type", "LevelSegmentJoint"}, {"_backgrounds", "Backgrounds"}}})},
                                   {"children", json::array({Backgrounds(1)})}});
    Start();
    Node* biomes = Spawn("TBiomes");
    // On creation the scene starts in the first biome.
    EXPECT_EQ(BiomeGenerator::CurrentBiome.Biome(), Biome::Buildings);
    EXPECT_TRUE(biomes->Child(0)->ActiveSelf());
    EXPECT_FALSE(biomes->Child(1)->ActiveSelf());
    Node* corner = Spawn("TCorner");
    Node* shortCorner = Spawn("TCornerShort");
    // Creating the biome node may already have raised the event, so only the increase caused by
    // StageLoaded is checked.
    const int changedBefore = Count("BiomeChanged");
    InGameEvents::Trigger(GameEventType::StageLoaded);
    EXPECT_EQ(Count("BiomeChanged"), changedBefore + 1);
    EXPECT_EQ(BiomeGenerator::CurrentBiome.Biome(), Biome::Buildings2);
    EXPECT_FALSE(biomes->Child(0)->ActiveSelf());
    EXPECT_TRUE(biomes->Child(1)->ActiveSelf());
    Node* backgrounds = corner->Find("Backgrounds");
    EXPECT_FALSE(backgrounds->Child(0)->ActiveSelf());
    EXPECT_TRUE(backgrounds->Child(1)->ActiveSelf());
    EXPECT_FALSE(shortCorner->Find("Backgrounds")->Child(0)->ActiveSelf()); // too few children: none shown
    EXPECT_EQ(BiomeGenerator::CurrentBiome.FogColor(), BiomeGenerator::GetBiomeInfo(Biome::Buildings2).FogColor());
}

TEST_F(LevelTest, CornerEntryPlaysConfettiOnlyForARockstarAndOnlyOnce) {
    // References such as "Trigger:BoxCollider" name a child node and the component on it. The
    // effect has _playOnAwake off, so if it plays, OnEnter started it.
    WriteTemplate("TJoint", {{"components", json::array({{{"type", "LevelSegmentJoint"},
                                                          {"_enterTrigger", "Trigger:BoxCollider"},
                                                          {"_confettiEffect", "Confetti:ParticleSystem"}}})},
                             {"children", json::array({{{"name", "Trigger"},
                                                        {"tag", "SegmentJointEnterTrigger"},
                                                        {"components", json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}}})}},
                                                       {{"name", "Confetti"},
                                                        {"components", json::array({{{"type", "ParticleSystem"}, {"_playOnAwake", false}}})}}})}});
    Start();
    // The phase is static and would leak into later tests, so it is put back at the end. The loop
    // uses only EXPECT checks, which do not return early and skip that step.
    const PopularityPhase saved = CharacterPopularity::CurrentPopularityPhase;
    for (const PopularityPhase phase : {PopularityPhase::Famous, PopularityPhase::Rockstar}) {
        CharacterPopularity::CurrentPopularityPhase = phase;
        Node* node = Spawn("TJoint");
        auto* joint = node->GetComponent<LevelSegmentJoint>();
        auto* confetti = node->Find("Confetti")->GetComponent<ParticleSystem>();
        joint->OnEnter();
        EXPECT_FALSE(joint->EnterTrigger()->Enabled());
        EXPECT_EQ(confetti->IsPlaying(), phase == PopularityPhase::Rockstar);
        // Stopped by hand so that the check after the second entry can tell a restart from the
        // first burst still playing.
        confetti->Stop(true);
        joint->OnEnter(); // a second entry does nothing at all
        EXPECT_FALSE(confetti->IsPlaying());
    }
    CharacterPopularity::CurrentPopularityPhase = saved;
}

// Covers the whole path from StageLoaded to a placed character, and the order in which listeners
// hear of it.
TEST_F(LevelTest, SpawnPointBringsTheCharacterInAsASiblingFacingItsWay) {
    WriteTemplate("TRunner", {{"components", json::array()}});
    WriteTemplate("TRunnerCreative", {{"components", json::array()}});
    WriteTemplate("TArea", {{"children", json::array({{{"name", "Spawn"},
                                                       {"position", {2, 0, 3}},
                                                       {"rotation", {0, 90, 0}},
                                                       {"components", json::array({{{"type", "PlayerSpawnPoint"},
                                                                                    {"_playerTemplate", "@TRunner"},
                                                                                    {"_creativePlayerTemplate", "@TRunnerCreative"}}})}}})}});
    Start();
    Node* area = Spawn("TArea");
    // The area is moved after it was spawned, so the spawn point is now at (2, 0, 13) in the
    // world. A character placed from the template's original coordinates would miss it.
    area->SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    Node* spawn = area->Find("Spawn");
    // Stays -1 if the listener is never reached, which keeps that case apart from a count of 0,
    // where StageLoaded arrived before any spawn.
    int spawnedDuringLoad = -1;
    // Takes a snapshot of how many PlayerSpawned entries the event log holds at the moment
    // StageLoaded reaches this listener.
    struct Listener final : Component, IEventSubscribable<GameEventType> {
        int* seen = nullptr;
        const std::vector<std::string>* events = nullptr;
        void OnTriggerEvent(GameEventType e) override {
            if (e == GameEventType::StageLoaded) *seen = static_cast<int>(std::count(events->begin(), events->end(), "PlayerSpawned"));
        }
    };
    Node& probe = t.scene().CreateNode("Probe");
    auto& listener = probe.AddComponent<Listener>();
    listener.seen = &spawnedDuringLoad;
    listener.events = &eventLog.events;
    // Subscribed after the area was spawned, so the spawn point comes before this listener. It is
    // disposed straight after the trigger because it holds a pointer to a local of this test.
    InGameEvents::Subscribe(&listener);
    InGameEvents::Trigger(GameEventType::StageLoaded);
    InGameEvents::Dispose(&listener);
    // PlayerSpawned is delivered inside StageLoaded, before later StageLoaded listeners.
    EXPECT_EQ(spawnedDuringLoad, 1);
    Node* runner = area->Find("TRunner");
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->Parent(), spawn->Parent());
    EXPECT_LT(math::Distance(runner->Position(), spawn->Position()), 1e-4f);
    EXPECT_LT(math::Distance(runner->Forward(), spawn->Forward()), 1e-4f);
    EXPECT_EQ(area->Find("TRunnerCreative"), nullptr);
}

// Calls SpawnPlayer directly instead of going through StageLoaded. Both templates are supplied, so
// the setting alone decides which one appears. The point is a root node, so its sibling has no
// parent either.
TEST_F(LevelTest, CreativeModeSpawnsTheCreativeCharacterAtTheSamePlace) {
    EditSetting("GeneralSetting", {{"_isCreative", true}});
    WriteTemplate("TRunner", {{"components", json::array()}});
    WriteTemplate("TRunnerCreative", {{"components", json::array()}});
    WriteTemplate("TPoint", {{"position", {1, 0, 2}},
                             {"rotation", {0, 270, 0}},
                             {"components", json::array({{{"type", "PlayerSpawnPoint"},
                                                          {"_playerTemplate", "@TRunner"},
                                                          {"_creativePlayerTemplate", "@TRunnerCreative"}}})}});
    Start();
    Node* point = Spawn("TPoint");
    Node* runner = point->GetComponent<PlayerSpawnPoint>()->SpawnPlayer();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->Name(), "TRunnerCreative");
    EXPECT_EQ(runner->Parent(), nullptr);
    EXPECT_LT(math::Distance(runner->Position(), point->Position()), 1e-4f);
    EXPECT_LT(math::Distance(runner->Forward(), point->Forward()), 1e-4f);
    EXPECT_EQ(Count("PlayerSpawned"), 1);
}

// Nodes of a subtree that satisfy `accept`.
template <class Accept>
int CountNodes(const Node& root, Accept accept) {
    // Counts the root itself and then goes down through the children. Active state is not looked
    // at, so hidden nodes count unless `accept` rejects them.
    int n = accept(root) ? 1 : 0;
    for (std::size_t i = 0; i < root.ChildCount(); ++i) n += CountNodes(*root.Child(i), accept);
    return n;
}

TEST_F(LevelTest, ShippedPiecesBuildAJoinedLevelWithSpawnGoalAndCorners) {
    // Reuses the test generator's layout and then replaces the four fixed pieces, so the real
    // assets go through the same rules as the small test pieces.
    json shipped = Generator(12, {"@SegmentDoors", "@SegmentItems", "@SegmentRivals", "@SegmentMud", "@SegmentCoins", "@SegmentPortals"});
    auto& fields = shipped["components"][0];
    fields["_levelStartArea"] = "@LevelStartArea";
    fields["_levelEndArea"] = "@LevelEndArea";
    fields["_segmentJointRight"] = "@SegmentJointRight";
    fields["_segmentJointLeft"] = "@SegmentJointLeft";
    WriteTemplate("TShipped", shipped);
    Start();
    LevelGenerator& generator = *Spawn("TShipped")->GetComponent<LevelGenerator>();
    const std::size_t logsBefore = t.logs.size();
    generator.GenerateRandom(nullptr);
    // Building must not add a single log line. The message is evaluated only on failure, when a
    // line has been added, so back() then has an element to return.
    EXPECT_EQ(t.logs.size(), logsBefore) << t.logs.back();
    const auto& pieces = generator.GeneratedSegments();
    // 12 segments, 11 corners and the two end areas.
    ASSERT_EQ(pieces.size(), 25u);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_LT(math::Distance(pieces[i]->EntrancePoint()->Position(), pieces[i - 1]->ExitPoint()->Position()), 1e-3f) << i;
    }
    EXPECT_NE(pieces.front()->GetNode().GetComponentInChildren<PlayerSpawnPoint>(true), nullptr);
    // The tag and the layer must be on the same node, and exactly one node of the end area may
    // have both.
    EXPECT_EQ(CountNodes(pieces.back()->GetNode(), [](const Node& n) { return n.Layer() == 11 && n.CompareTag("GoalLine"); }), 1);
}

TEST_F(LevelTest, ShippedCornersCarryTheirCurveCrowdTriggerAndOneBackgroundPerBiome) {
    Start();
    for (const char* name : {"SegmentJointRight", "SegmentJointLeft"}) {
        SCOPED_TRACE(name);
        Node* corner = Spawn(name);
        auto* segment = corner->GetComponent<LevelSegment>();
        auto* joint = corner->GetComponent<LevelSegmentJoint>();
        ASSERT_NE(joint, nullptr);
        // A path needs at least two points to have a direction to follow.
        EXPECT_GE(segment->MovePath()->ChildCount(), 2u);
        EXPECT_TRUE(joint->EnterTrigger()->GetNode().CompareTag("SegmentJointEnterTrigger"));
        EXPECT_EQ(joint->Backgrounds()->ChildCount(), 2u);
        // The exit turns the heading by a quarter: right for the right corner, left for the left.
        const Vec3 out = segment->ExitPoint()->Position() - segment->EntrancePoint()->Position();
        // The corner is spawned unturned, so the sign of x alone tells the side: positive for the
        // right corner, not positive for the left.
        EXPECT_EQ(out.x > 0.0f, std::string(name) == "SegmentJointRight");
    }
}

// A tutorial replaces the generated chain, so each one must bring its own single spawn point and
// single goal line.
TEST_F(LevelTest, TutorialsAreWholeCoursesAndTheLastOneHasAHazard) {
    Start();
    const auto& tutorials = GameSetting::Level().TutorialLevels();
    ASSERT_EQ(tutorials.size(), 3u);
    for (std::size_t i = 0; i < tutorials.size(); ++i) {
        SCOPED_TRACE(tutorials[i].name);
        Node* course = Spawn(tutorials[i].name);
        ASSERT_NE(course, nullptr);
        EXPECT_EQ(CountNodes(*course, [](const Node& n) { return n.GetComponent<PlayerSpawnPoint>() != nullptr; }), 1);
        EXPECT_EQ(CountNodes(*course, [](const Node& n) { return n.Layer() == 11 && n.CompareTag("GoalLine"); }), 1);
        const int hazards = CountNodes(*course, [](const Node& n) { return n.Layer() == 12 && n.GetComponent<DeadZone>(); });
        // Works in both directions: the third tutorial must have a hazard and the first two must
        // have none. The door check below does the same for the second tutorial.
        EXPECT_EQ(hazards > 0, i == 2);
        const int doors = CountNodes(*course, [](const Node& n) { return n.GetComponent<BinaryDoorPair>() != nullptr; });
        EXPECT_EQ(doors > 0, i == 1);
    }
}

} // namespace
} // namespace encore::test

// The course sleep controller on a course of long test pieces seen by a short-sighted camera:
// which pieces sleep as the camera moves along, what stays awake inside an asleep piece (a part
// with a routine under way until it ends, whatever holds the runner, a pooled instance), and its
// switch.
#include "tests/game/course/CourseFixture.h"

#include "engine/data/TemplatePool.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "game/core/TagName.h"
#include "game/level/CourseSleep.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSegment.h"

#include <string>
#include <vector>

namespace encore::test {
namespace {

using nlohmann::json;

class Idler : public Component {};

Routine WaitHalfASecond() { co_await WaitForSeconds(0.5); }

// A piece 60 m long with two parts to put to sleep.
json LongPiece() {
    return {{"components", json::array({{{"type", "LevelSegment"}, {"_entrancePoint", "In"}, {"_exitPoint", "Out"}}})},
            {"children", json::array({{{"name", "In"}, {"position", {0, 0, 0}}},
                                      {{"name", "Out"}, {"position", {0, 0, 60}}},
                                      {{"name", "PartA"}, {"position", {0, 0, 20}}},
                                      {{"name", "PartB"}, {"position", {0, 0, 40}}}})}};
}

json Generator(bool sleepFarPieces) {
    return {{"components",
             json::array({{{"type", "LevelGenerator"},
                           {"_segmentCountPerLevel", 5},
                           {"_levelStartArea", "@TLong"},
                           {"_levelEndArea", "@TLong"},
                           {"_segmentJointRight", "@TLong"},
                           {"_segmentJointLeft", "@TLong"},
                           {"_shortLengthSegments", {"@TLong"}}},
                          {{"type", "CourseSleep"}, {"_sleepFarPieces", sleepFarPieces}, {"_wakeMargin", 10}}})}};
}

class CourseSleepTest : public CourseFixture {
protected:
    std::vector<Node*> pieces;
    Node* eye = nullptr;
    CourseSleep* sleep = nullptr;

    void Build(bool sleepFarPieces = true) {
        WriteTemplate("TLong", LongPiece());
        WriteTemplate("TGen", Generator(sleepFarPieces));
        Start();
        Node* level = Spawn("TGen");
        level->GetComponent<LevelGenerator>()->GenerateRandom(nullptr);
        for (const auto& piece : level->GetComponent<LevelGenerator>()->GeneratedSegments()) pieces.push_back(&piece->GetNode());
        sleep = level->GetComponent<CourseSleep>();
        eye = &t.scene().CreateNode("Eye");
        eye->AddComponent<Camera>().farClipPlane = 50.0f;
    }
    // Puts the camera on the entrance of piece `i`, looking along the piece.
    void LookFrom(std::size_t i) {
        eye->SetPositionAndRotation(pieces[i]->GetComponent<LevelSegment>()->EntrancePoint()->Position(),
                                    pieces[i]->Rotation());
        t.Frames(1);
    }
    std::string Asleep() const {
        std::string out;
        for (Node* piece : pieces) out += piece->Find("PartA")->AsleepInHierarchy() ? 'z' : '.';
        return out;
    }
};

TEST_F(CourseSleepTest, PiecesBeyondTheFarPlaneOrBehindTheCameraSleepAndWakeAsItMoves) {
    Build();
    ASSERT_EQ(pieces.size(), 11u); // start, 5 segments, 4 corners, end
    LookFrom(0);
    EXPECT_EQ(sleep->Pieces(), 11u);
    // 50 m of sight and 10 m of margin: the start and the piece after it are in reach.
    EXPECT_EQ(Asleep(), "..zzzzzzzzz");
    EXPECT_EQ(sleep->AsleepPieces(), 9u);
    // Midway, the pieces behind sleep again, but the one just behind (within the margin).
    LookFrom(6);
    EXPECT_EQ(Asleep(), "zzzzz...zzz");
    EXPECT_FALSE(pieces[0]->AsleepInHierarchy()) << "a piece's root stays awake; its parts sleep";
}

TEST_F(CourseSleepTest, APartWithARoutineStaysAwakeUntilTheRoutineIsOver) {
    Build();
    Node* busy = pieces[8]->Find("PartB");
    StartRoutine(busy->AddComponent<Idler>(), WaitHalfASecond());
    LookFrom(0);
    EXPECT_TRUE(pieces[8]->Find("PartA")->AsleepInHierarchy());
    EXPECT_FALSE(busy->AsleepInHierarchy());
    t.Seconds(0.5);
    t.Frames(8 * static_cast<int>(pieces.size())); // every asleep piece is looked at again
    EXPECT_TRUE(busy->AsleepInHierarchy());
}

TEST_F(CourseSleepTest, ThePartHoldingTheRunnerStaysAwake) {
    Build();
    Node& runner = pieces[9]->Find("PartB")->CreateChild("Runner");
    runner.SetTag(std::string(TagName::Player));
    LookFrom(0);
    EXPECT_TRUE(pieces[9]->Find("PartA")->AsleepInHierarchy());
    EXPECT_FALSE(runner.AsleepInHierarchy());
}

// A pooled instance (a pick's sparkle) must finish and go back to the pool: asleep it would stay
// in use until the level is rebuilt.
TEST_F(CourseSleepTest, APooledInstanceInAnAsleepPieceStaysAwake) {
    WriteTemplate("TFx", {{"components", json::array()}});
    Build();
    Node* fx = t.runtime.GetService<TemplatePool>().Spawn(TemplateRef{"TFx"}, pieces[8]->Find("PartB"));
    ASSERT_NE(fx, nullptr);
    LookFrom(0);
    EXPECT_TRUE(pieces[8]->Find("PartA")->AsleepInHierarchy());
    EXPECT_FALSE(fx->AsleepInHierarchy());
}

TEST_F(CourseSleepTest, WithTheSwitchOffOrNoCameraTheCourseStaysAwake) {
    Build(false);
    LookFrom(0);
    EXPECT_EQ(Asleep(), "...........");
    Destroy(eye);
    t.Frames(1);
    EXPECT_EQ(sleep->AsleepPieces(), 0u);
}

TEST_F(CourseSleepTest, LosingTheCameraWakesEveryPiece) {
    Build();
    LookFrom(0);
    ASSERT_GT(sleep->AsleepPieces(), 0u);
    Destroy(eye);
    t.Frames(1);
    EXPECT_EQ(Asleep(), "...........");
}

} // namespace
} // namespace encore::test

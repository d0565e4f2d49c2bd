// The course sleep controller on a course of long test pieces seen by a short-sighted camera:
// which pieces sleep as the camera moves along (none in view, none flipping at the edge of the
// reach), what stays awake inside an asleep piece (a part with a routine under way until it
// ends, a walking patrol between two legs but for its looks, whatever holds the runner, a pooled
// instance), how a walking patrol sleeps whole and wakes in step with a twin, and its switch.
#include "tests/game/course/CourseFixture.h"

#include "engine/data/TemplatePool.h"
#include "engine/platform/RawInput.h"
#include "engine/render/Camera.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "game/core/GameEventType.h"
#include "game/core/InGameEvents.h"
#include "game/core/TagName.h"
#include "game/course/InteractiveCharPatrol.h"
#include "game/level/CourseSleep.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSegment.h"

#include <cmath>
#include <string>
#include <utility>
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

json Generator(bool sleepFarPieces, float undrawnSight) {
    return {{"components",
             json::array({{{"type", "LevelGenerator"},
                           {"_segmentCountPerLevel", 5},
                           {"_levelStartArea", "@TLong"},
                           {"_levelEndArea", "@TLong"},
                           {"_segmentJointRight", "@TLong"},
                           {"_segmentJointLeft", "@TLong"},
                           {"_shortLengthSegments", {"@TLong"}}},
                          {{"type", "CourseSleep"}, {"_sleepFarPieces", sleepFarPieces}, {"_wakeMargin", 10}, {"_undrawnSight", undrawnSight}}})}};
}

class CourseSleepTest : public CourseFixture {
protected:
    std::vector<Node*> pieces;
    Node* eye = nullptr;
    CourseSleep* sleep = nullptr;

    void Build(bool sleepFarPieces = true, float undrawnSight = -1.0f) {
        WriteTemplate("TLong", LongPiece());
        WriteTemplate("TGen", Generator(sleepFarPieces, undrawnSight));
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

// Nothing draws these tests' scene: with a sight set for that, the camera counts as seeing only so
// far, and pieces within its far plane sleep too.
TEST_F(CourseSleepTest, WhenNothingIsDrawnTheCameraSeesOnlyItsUndrawnSight) {
    Build(true, 0.0f);
    LookFrom(0);
    EXPECT_EQ(Asleep(), ".zzzzzzzzzz");
    LookFrom(6);
    EXPECT_EQ(Asleep(), "zzzzz..zzzz");
}

// The camera swaying back and forth over the edge of the wake reach: the piece at the edge wakes
// once and stays awake until it lies the sleep band further out.
TEST_F(CourseSleepTest, APieceAtTheEdgeOfTheReachDoesNotFlipAsTheCameraSways) {
    Build();
    LookFrom(0);
    const Vec3 back = -pieces[0]->Forward();
    const Vec3 start = eye->Position();
    // Backwards a metre a frame until a piece changes: the camera is then at an edge.
    std::string before = Asleep();
    float edge = -1.0f;
    for (float d = 1.0f; d < 100.0f && edge < 0.0f; d += 1.0f) {
        eye->SetPosition(start + back * d);
        t.Frames(1);
        if (Asleep() != before) edge = d;
    }
    ASSERT_GT(edge, 0.0f) << "no piece changed as the camera backed away";
    int changes = 0;
    before = Asleep();
    for (int frame = 0; frame < 20; ++frame) {
        eye->SetPosition(start + back * (edge + (frame % 2 == 0 ? -1.5f : 0.0f)));
        t.Frames(1);
        if (Asleep() != before) ++changes;
        before = Asleep();
    }
    EXPECT_LE(changes, 1) << "a piece at the edge flipped as the camera swayed";
    // Far enough out it sleeps again, and it wakes on the way back.
    eye->SetPosition(start + back * (edge + 40.0f));
    t.Frames(1);
    const std::string farOut = Asleep();
    eye->SetPosition(start);
    t.Frames(1);
    EXPECT_EQ(Asleep(), "..zzzzzzzzz");
    EXPECT_NE(farOut, Asleep());
}

// Along the whole course, a metre at a time, and back to the start in one jump: whatever the
// camera can show (within its visible distance, in front, and inside the sides of its view when
// the screen is known) is awake in every frame, the camera looking along the course or swaying
// from side to side as it goes, or backing up the course from its end.
struct ViewCase {
    const char* name;
    Vec2 screen; // 0: unknown, no side planes
    float swayDegrees;
    bool backingUp; // from the end to the start, still looking ahead along each piece
};

class CourseSleepViewTest : public CourseSleepTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(CourseSleepViewTest, EveryPartInViewIsAwakeInEveryFrame) {
    const ViewCase& c = GetParam();
    Build();
    t.runtime.GetService<RawInput>().SetScreenSize(c.screen);
    Camera& camera = *eye->GetComponent<Camera>();
    const float aspect = c.screen.y > 0.0f ? c.screen.x / c.screen.y : 0.0f;
    const float tanUp = std::tan(glm::radians(camera.fieldOfView * 0.5f)), tanSide = tanUp * aspect;
    const auto checkView = [&](const std::string& where) {
        const Vec3 at = eye->Position(), forward = eye->Forward(), right = eye->Right(), up = eye->Up();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            for (const char* name : {"In", "Out", "PartA", "PartB"}) {
                const Node* part = pieces[i]->Find(name);
                const Vec3 to = part->Position() - at;
                const float z = glm::dot(to, forward);
                if (glm::length(to) > camera.farClipPlane || z < 0.0f) continue;
                if (aspect > 0.0f && (std::abs(glm::dot(to, right)) > z * tanSide || std::abs(glm::dot(to, up)) > z * tanUp)) continue;
                ASSERT_FALSE(part->AsleepInHierarchy()) << name << " of piece " << i << " is in view asleep, " << where;
            }
        }
    };
    int frame = 0;
    for (std::size_t n = 0; n + 1 < pieces.size(); ++n) {
        const std::size_t i = c.backingUp ? pieces.size() - 2 - n : n;
        Vec3 from = pieces[i]->GetComponent<LevelSegment>()->EntrancePoint()->Position();
        Vec3 to = pieces[i]->GetComponent<LevelSegment>()->ExitPoint()->Position();
        if (c.backingUp) std::swap(from, to);
        const int steps = static_cast<int>(glm::length(to - from));
        for (int step = 0; step < steps; ++step, ++frame) {
            const float yaw = c.swayDegrees * std::sin(static_cast<float>(frame) * 0.05f);
            eye->SetPositionAndRotation(from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps)),
                                        pieces[i]->Rotation() * glm::angleAxis(glm::radians(yaw), math::kUp));
            t.Frames(1);
            checkView("piece " + std::to_string(i) + " step " + std::to_string(step));
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(sleep->AsleepPieces(), 0u);
    LookFrom(0);
    checkView("back at the start");
}

INSTANTIATE_TEST_SUITE_P(Views, CourseSleepViewTest,
                         ::testing::Values(ViewCase{"UnframedStraight", {0, 0}, 0.0f, false}, ViewCase{"FramedStraight", {540, 960}, 0.0f, false},
                                           ViewCase{"FramedSwaying", {540, 960}, 50.0f, false},
                                           ViewCase{"UnframedBackingUp", {0, 0}, 0.0f, true},
                                           ViewCase{"FramedBackingUp", {540, 960}, 0.0f, true}),
                         [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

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

// A rival that has not set out on a leg (before the first, or between two) stays awake, to be
// looked at again; one with its patrol switched off, or stopped by the runner, only stands, and
// sleeps with its piece.
TEST_F(CourseSleepTest, APatrolYetToSetOutStaysAwakeAndAStandingOneSleeps) {
    struct Case {
        const char* name;
        bool enablePatrol;
        bool stopped;
        bool asleep;
    };
    const Case cases[] = {{"yet to set out", true, false, false}, {"switched off", false, false, true}, {"stopped", true, true, true}};
    for (const bool walking : {true, false}) {
        json patrol = CourseJson("Patrol");
        patrol["components"][0]["_enablePatrol"] = walking;
        WriteTemplate(walking ? "TWalking" : "TStanding", patrol);
    }
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* rival = Spawn(c.enablePatrol ? "TWalking" : "TStanding", pieces[8]->Find("PartB"));
        if (c.stopped) rival->GetComponent<InteractiveCharPatrol>()->StopPatrol();
        LookFrom(0);
        EXPECT_TRUE(pieces[8]->Find("PartA")->AsleepInHierarchy());
        EXPECT_EQ(rival->AsleepInHierarchy(), c.asleep);
        LookFrom(8); // awake again, for the next case to fall asleep anew
        Destroy(rival);
        t.Frames(1);
    }
}

// A rival midway through a leg sleeps whole with its piece (its walk stops) and, woken after
// several legs, one of them ending on the very frame it wakes in, stands, faces, aims and waits
// exactly as a twin that never slept, bit for bit, and walks on in step with it. Its looks (a clip
// player's part whose x is the time within a one-second loop) catch up too.
class WalkingPatrolSleepTest : public CourseSleepTest {
protected:
    std::vector<double> frameTimes;
    std::size_t frame = 0;
    void Step() { t.runtime.Step(frameTimes[frame++ % frameTimes.size()]); }
    double NextFrameTime() const { return frameTimes[frame % frameTimes.size()] * t.runtime.timeScale; }
    void Look(std::size_t i) {
        eye->SetPositionAndRotation(pieces[i]->GetComponent<LevelSegment>()->EntrancePoint()->Position(), pieces[i]->Rotation());
        Step();
    }

    // A chain of nodes outside the course placed as `node`'s is, step by step, so that what
    // hangs below it stands where it would below `node`, to the bit.
    Node& Replica(const Node& node) {
        Node& copy = node.Parent() ? Replica(*node.Parent()).CreateChild(node.Name() + "Twin") : t.scene().CreateNode(node.Name() + "Twin");
        copy.SetLocalPosition(node.LocalPosition());
        copy.SetLocalRotation(node.LocalRotation());
        copy.SetLocalScale(node.LocalScale());
        return copy;
    }

    // Wakes it on a frame its twin ends a leg in, or midway through one.
    void SleepAndWakeInStep(bool steady, bool onALegEnd) {
        const json keys = json::array({{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {1, 0, 0}}}});
        const json clip = {{"name", "Walking"}, {"length", 1}, {"loop", true},
                           {"curves", json::array({{{"path", "Body"}, {"property", "Position"}, {"keys", keys}}})}};
        json patrol = CourseJson("Patrol");
        patrol["children"][0]["children"].push_back({{"name", "Figure"},
                                                     {"components", json::array({{{"type", "ClipPlayer"}, {"_clips", json::array({clip})}}})},
                                                     {"children", json::array({{{"name", "Body"}}})}});
        WriteTemplate("TWalking", patrol);
        Build();
        Node* rival = Spawn("TWalking", pieces[8]->Find("PartB"));
        Node* twin = Spawn("TWalking", &Replica(*pieces[8]->Find("PartB"))); // never asleep
        InGameEvents::Trigger(GameEventType::StageLoaded);
        const auto* walker = rival->GetComponent<InteractiveCharPatrol>();
        const auto* twinWalker = twin->GetComponent<InteractiveCharPatrol>();
        Node* model = rival->Find("Model");
        const Node* twinModel = twin->Find("Model");
        for (int i = 0; i < 13; ++i) Step();
        Look(0);
        ASSERT_TRUE(rival->AsleepInHierarchy()) << "midway through its first leg it sleeps whole";
        const Vec3 stoppedAt = model->Position();
        // Asleep until the twin has ended three legs more and ends one in the coming frame (or is
        // halfway through the fourth).
        int legs = 0;
        const Node* leg = twinWalker->CurrentCheckPoint();
        for (int i = 0; i < 2000; ++i) {
            const Tween walk = twinWalker->Walk();
            const float next = walk.Elapsed() + static_cast<float>(NextFrameTime());
            if (legs >= 3 && walk.IsPlaying() && (onALegEnd ? next + 1e-5f >= walk.Duration() : next >= walk.Duration() * 0.5f)) break;
            Step();
            if (twinWalker->CurrentCheckPoint() != leg) ++legs, leg = twinWalker->CurrentCheckPoint();
        }
        ASSERT_GE(legs, 3);
        EXPECT_EQ(model->Position(), stoppedAt) << "asleep, it does not walk";
        Look(8);
        ASSERT_FALSE(rival->AsleepInHierarchy());
        ASSERT_NE(twinWalker->Walk().IsPlaying(), onALegEnd) << "the twin's leg ended on the waking frame";
        for (int after = 0; after < 150; ++after) {
            SCOPED_TRACE("frame " + std::to_string(after) + " after waking");
            ASSERT_EQ(model->Position(), twinModel->Position());
            ASSERT_EQ(model->Rotation(), twinModel->Rotation());
            ASSERT_EQ(walker->CurrentCheckPoint()->Name(), twinWalker->CurrentCheckPoint()->Name());
            const Tween walk = walker->Walk(), twinWalk = twinWalker->Walk();
            ASSERT_EQ(walk.IsActive(), twinWalk.IsActive());
            ASSERT_EQ(walk.IsPlaying(), twinWalk.IsPlaying());
            ASSERT_EQ(walk.Elapsed(), twinWalk.Elapsed());
            ASSERT_EQ(walk.Duration(), twinWalk.Duration());
            if (steady) {
                ASSERT_EQ(rival->Find("Model/Figure/Body")->LocalPosition().x, twin->Find("Model/Figure/Body")->LocalPosition().x);
            }
            Step();
        }
    }
};

TEST_F(WalkingPatrolSleepTest, InStepWithATwinAwakeAtASteadyFrameRate) {
    frameTimes = {1.0 / 60.0};
    SleepAndWakeInStep(true, true);
}

// Uneven frames: the walk replays the very frame times it missed.
TEST_F(WalkingPatrolSleepTest, InStepWithATwinAwakeAtUnevenFrameTimes) {
    frameTimes = {1.0 / 60.0, 1.0 / 45.0, 1.0 / 90.0, 1.0 / 30.0, 1.0 / 75.0};
    SleepAndWakeInStep(false, false);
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
// in use until the level is rebuilt. A pooled coin only lies there until it is picked: it sleeps
// with its piece, spin and all.
TEST_F(CourseSleepTest, APooledEffectInAnAsleepPieceStaysAwakeAndALyingCoinSleeps) {
    WriteTemplate("TFx", {{"components", json::array()}});
    WriteTemplate("TCoin", {{"components", json::array({{{"type", "CoinController"}, {"_coinMesh", "Mesh"}}})},
                            {"children", json::array({{{"name", "Mesh"}}})}});
    Build();
    TemplatePool& pool = t.runtime.GetService<TemplatePool>();
    Node* fx = pool.Spawn(TemplateRef{"TFx"}, pieces[8]->Find("PartB"));
    Node* coin = pool.Spawn(TemplateRef{"TCoin"}, pieces[8]->Find("PartB"));
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(coin, nullptr);
    LookFrom(0);
    EXPECT_TRUE(pieces[8]->Find("PartA")->AsleepInHierarchy());
    EXPECT_FALSE(fx->AsleepInHierarchy());
    EXPECT_TRUE(coin->AsleepInHierarchy());
    const Quat spun = coin->Find("Mesh")->LocalRotation();
    t.Frames(30);
    EXPECT_EQ(coin->Find("Mesh")->LocalRotation(), spun) << "an asleep coin does not spin";
    LookFrom(8);
    EXPECT_FALSE(coin->AsleepInHierarchy());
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

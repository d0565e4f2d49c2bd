// The headless driver's parts on their own: the greedy and random policies, the recording
// format and its checks, the result lines, the event-log lines and the balance table.
#include "app/sim/AutoplayPolicy.h"
#include "app/sim/BalanceTable.h"
#include "app/sim/EconomyCurve.h"
#include "app/sim/CourseScanner.h"
#include "app/sim/EventLog.h"
#include "app/sim/ReplayFile.h"
#include "app/sim/RunResult.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Node.h"
#include "game/core/TagName.h"
#include "game/course/DeadZone.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace encore::app {
namespace {

// Checks the parts inside the test process, mostly with tables of inputs and expected outcomes.
// The policies turn an Observation into a lane, and CourseScanner fills the list of things such an
// Observation holds from colliders in a small test scene. ReplayFile is checked by writing frames
// to text and reading them back through a cursor. RunResult objects are filled by hand and passed
// to the result lines, the session summary, the economy curve and the balance table, whose texts
// are compared exactly or searched for single figures.
struct GreedyCase {
    const char* name;
    // Where the runner stands across the course, with negative values to the left. The sideways
    // offset of each thing counts from here, not from the middle.
    float laneX;
    // Each entry gives the sideways offset, the distance ahead, half the width and the worth, in
    // that order.
    std::vector<CourseThing> things;
    // A range, because many lanes can be equally good. Equal ends demand that the runner stays
    // exactly where it is.
    float expectMin, expectMax; // the chosen place lies in this range
};

TEST(GreedyPolicy, HeadsForGoodThingsAndAwayFromBadOnes) {
    // In the mud case the offset -0.8 and half width 1.3 cover -2.1 to 0.5. With the course ending
    // at 2, only the right side is left, and the lower end of 0.9 leaves room for the runner's own
    // width.
    const std::vector<GreedyCase> cases = {
        {"nothing ahead: stays", 0.7f, {}, 0.7f, 0.7f},
        {"good door left, bad door right", 0.0f, {{-1.2f, 10.0f, 0.8f, 10.0f}, {1.2f, 10.0f, 0.8f, -10.0f}}, -2.0f, -0.3f},
        {"good door right, bad door left", 0.0f, {{1.2f, 10.0f, 0.8f, 10.0f}, {-1.2f, 10.0f, 0.8f, -10.0f}}, 0.3f, 2.0f},
        {"rival straight ahead: steps aside", 0.0f, {{0.0f, 6.0f, 0.4f, -5.0f}}, -2.0f, 2.0f},
        {"mud across the left and middle: keeps right", 0.0f, {{-0.8f, 5.0f, 1.3f, -6.0f}}, 0.9f, 2.0f},
        {"a near bad item outweighs a far coin in the same line", 0.0f, {{1.5f, 4.0f, 0.3f, -3.0f}, {1.5f, 25.0f, 0.3f, 1.0f}}, -2.0f, 1.0f},
        {"things behind are ignored", 0.0f, {{1.5f, -3.0f, 0.3f, 20.0f}}, 0.0f, 0.0f},
        {"things past the look-ahead are ignored", 0.0f, {{1.5f, 60.0f, 0.3f, 20.0f}}, 0.0f, 0.0f},
        {"a dead zone on the right edge: never there", 1.8f, {{0.2f, 3.0f, 0.4f, -1000.0f}}, -2.0f, 1.2f},
    };
    for (const GreedyCase& c : cases) {
        Observation o;
        o.laneX = c.laneX;
        o.laneLimit = 2.0f;
        o.things = c.things;
        const float lane = GreedyLane(o);
        EXPECT_GE(lane, c.expectMin) << c.name;
        EXPECT_LE(lane, c.expectMax) << c.name;
        EXPECT_LE(std::abs(lane), 2.0f) << c.name;
        // Where it goes, it touches nothing bad that it could have avoided.
        if (c.things.size() == 1 && c.things[0].worth < 0 && c.things[0].ahead > 0 && c.things[0].ahead < 28) {
            // Offsets are relative to the runner, so the dead zone case lies at 1.8 + 0.2 = 2.0.
            const float at = c.laneX + c.things[0].lateral;
            // For the rival straight ahead the expected range spans the whole course, so this is
            // the check that proves the sidestep: staying at 0 would leave no distance at all.
            EXPECT_GT(std::abs(lane - at), c.things[0].halfWidth + o.runnerHalfWidth) << c.name;
        }
    }
}

TEST(CourseScanner, ValuesTheCourseAndSeesItInTheRunnersFrame) {
    test::TestRuntime t;
    Scene& scene = t.scene();
    // The runner looks along +X (a right turn of 90 degrees).
    Node& runner = scene.CreateNode("Runner");
    runner.SetEulerAngles({0.0f, 90.0f, 0.0f});
    // Returns the node so that a caller can add more components, as the pit does. The first number
    // of the box size is the width, and half of it is what the scanner reports.
    const auto place = [&](const char* name, std::string_view tag, Vec3 at, float width) -> Node& {
        Node& n = scene.CreateNode(name);
        n.SetTag(std::string(tag));
        n.SetPosition(at);
        n.AddComponent<BoxCollider>().SetSize({width, 1.0f, 1.0f});
        return n;
    };
    place("Mud", TagName::PopularityLoseField, {10.0f, 0.0f, -1.0f}, 3.0f);
    place("Scenery", "Untagged", {5.0f, 0.0f, 0.0f}, 1.0f);
    place("Gift", TagName::GoodItem, {6.0f, 0.0f, 2.0f}, 1.0f);
    place("Junk", TagName::BadItem, {6.0f, 0.0f, -2.0f}, 1.0f);
    place("Stranger", TagName::InteractiveCharacter, {7.0f, 0.0f, 0.0f}, 1.0f); // no rival or supporter on it
    // Carries no telling tag: its worth has to come from the DeadZone component. At 200 it lies
    // outside both the view of 40 and the keeping distance of 50 used below.
    Node& pit = place("Pit", "Untagged", {200.0f, -5.0f, 0.0f}, 2.0f);
    pit.AddComponent<DeadZone>();

    EXPECT_LT(CourseScanner::WorthOf(*scene.Find("Mud")), 0.0f);
    EXPECT_EQ(CourseScanner::WorthOf(*scene.Find("Scenery")), 0.0f);
    EXPECT_EQ(CourseScanner::WorthOf(*scene.Find("Stranger")), 0.0f);
    EXPECT_LT(CourseScanner::WorthOf(pit), -100.0f) << "a dead zone outweighs everything";

    CourseScanner scanner;
    // Without a runner and a distance, a rescan keeps every collider of worth, however far away.
    scanner.Rescan(t.runtime);
    EXPECT_EQ(scanner.TargetCount(), 4u); // mud, gift, junk, pit
    EXPECT_TRUE(scanner.FoundAny());
    std::vector<CourseThing> things;
    scanner.Observe(runner, 40.0f, things);
    ASSERT_EQ(things.size(), 3u) << "the pit lies beyond the range";
    // Does not rely on the order of the list but tells things apart by worth. The gift is the only
    // positive one, and the mud is the only one below -5; the junk has half a unit of half width
    // and would fail the check if it fell below that too.
    for (const CourseThing& thing : things) {
        if (thing.worth > 0.0f) {
            // World +Z is the runner's left.
            EXPECT_NEAR(thing.lateral, -2.0f, 1e-4f);
            // The gift at (6, 0, 2) seen by a runner at the origin looking along +X lies 6 ahead
            // and 2 to the left, hence the offset of -2.
            EXPECT_NEAR(thing.ahead, 6.0f, 1e-4f);
        }
        if (thing.worth < -5.0f) {
            EXPECT_NEAR(thing.halfWidth, 1.5f, 1e-4f);
        }
    }
    // Kept near the runner only, the far pit is counted but not looked at.
    scanner.Rescan(t.runtime, &runner, 50.0f);
    EXPECT_EQ(scanner.TargetCount(), 3u);
    EXPECT_TRUE(scanner.FoundAny());
    scanner.Observe(runner, 1000.0f, things);
    // A view of 1000 does not bring the pit back, since Observe looks only at what the last rescan
    // kept.
    EXPECT_EQ(things.size(), 3u);
    // A destroyed collider drops out at once.
    Destroy(scene.Find("Gift"));
    // No rescan happens in between, so the scanner itself must notice that the collider is gone.
    scanner.Observe(runner, 40.0f, things);
    EXPECT_EQ(things.size(), 2u);
    // A rescan sees what came in since, and what was switched off or on.
    place("Gift2", TagName::GoodItem, {8.0f, 0.0f, 2.0f}, 1.0f);
    // Switched off, not destroyed: the junk must leave the count at the next rescan and return
    // once it is active again.
    scene.Find("Junk")->SetActive(false);
    scanner.Rescan(t.runtime);
    EXPECT_EQ(scanner.TargetCount(), 3u); // mud, pit, the new gift
    scene.Find("Junk")->SetActive(true);
    scanner.Rescan(t.runtime);
    EXPECT_EQ(scanner.TargetCount(), 4u);
}

// A rescan keeps only what lies near the runner; every kind of move of a collider, of its
// centre or of any node above it must show in the next rescan.
TEST(CourseScanner, RescanSeesEveryMoveOfAColliderOrItsParents) {
    struct MoveCase {
        const char* name;
        // A plain function pointer, so the cases capture nothing. Each one receives all the nodes
        // and moves what it needs.
        void (*move)(Node& grand, Node& parent, Node& own, BoxCollider& box, Node& far);
    };
    // The gift starts at -25 + 30 = 5 and every case must take it past 50. The own move gives 175,
    // the turned parent -25 - 30 = -55, the moved grandparent 330, the scaled one -25 + 20 * 30 =
    // 575, the centre 105, and both new parents 500 + 30 = 530.
    const MoveCase cases[] = {
        {"own node", [](Node&, Node&, Node& own, BoxCollider&, Node&) { own.SetLocalPosition({0.0f, 0.0f, 200.0f}); }},
        {"parent turned", [](Node&, Node& parent, Node&, BoxCollider&, Node&) { parent.SetEulerAngles({0.0f, 180.0f, 0.0f}); }},
        {"grandparent moved", [](Node& grand, Node&, Node&, BoxCollider&, Node&) { grand.SetPosition({0.0f, 0.0f, 300.0f}); }},
        {"grandparent scaled", [](Node& grand, Node&, Node&, BoxCollider&, Node&) { grand.SetLocalScale(Vec3{20.0f}); }},
        {"centre moved", [](Node&, Node&, Node&, BoxCollider& box, Node&) { box.SetCenter({0.0f, 0.0f, 100.0f}); }},
        {"moved to a far parent", [](Node&, Node&, Node& own, BoxCollider&, Node& far) { own.SetParent(&far, false); }},
        {"its parent moved to a far one", [](Node&, Node& parent, Node&, BoxCollider&, Node& far) { parent.SetParent(&far, false); }},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case, so that no earlier move or kept state can hide a fault in
        // this one.
        test::TestRuntime t;
        Scene& scene = t.scene();
        Node& runner = scene.CreateNode("Runner");
        Node& far = scene.CreateNode("Far");
        far.SetPosition({0.0f, 0.0f, 500.0f});
        Node& grand = scene.CreateNode("Grand");
        grand.SetPosition({0.0f, 0.0f, -25.0f});
        Node& parent = scene.CreateNode("Parent");
        // Passing false keeps the local position. The cases that change parents need this, as a
        // kept world position would leave the gift where it was.
        parent.SetParent(&grand, false);
        Node& own = scene.CreateNode("Gift");
        own.SetParent(&parent, false);
        own.SetLocalPosition({0.0f, 0.0f, 30.0f}); // 5 from the runner
        own.SetTag(std::string(TagName::GoodItem));
        BoxCollider& box = own.AddComponent<BoxCollider>();
        // A gift nine nodes down (deeper than the scanner keeps) moves with the top one.
        Node* deep = &scene.CreateNode("Top");
        Node& top = *deep;
        // Every link hangs under the one before it, so with the top node the chain is nine nodes
        // long and `deep` ends on the lowest.
        for (int i = 0; i < 8; ++i) {
            Node& below = scene.CreateNode("Link");
            below.SetParent(deep, false);
            deep = &below;
        }
        deep->SetTag(std::string(TagName::GoodItem));
        deep->AddComponent<BoxCollider>();

        CourseScanner scanner;
        scanner.Rescan(t.runtime, &runner, 50.0f);
        scanner.Rescan(t.runtime, &runner, 50.0f); // the second one reads what the first kept
        // The gift under the parents and the one at the end of the chain, which sits at the
        // origin.
        EXPECT_EQ(scanner.TargetCount(), 2u);
        c.move(grand, parent, own, box, far);
        // Both gifts have to leave in the same rescan, the deep one because only its topmost node
        // moved.
        top.SetPosition({0.0f, 0.0f, -80.0f});
        scanner.Rescan(t.runtime, &runner, 50.0f);
        EXPECT_EQ(scanner.TargetCount(), 0u);
        // Stays true with nothing kept: a course whose things are all out of reach is not the same
        // as an empty one.
        EXPECT_TRUE(scanner.FoundAny());
        // Back in reach: what came back is kept again.
        top.SetPosition({0.0f, 0.0f, 0.0f});
        scanner.Rescan(t.runtime, &runner, 50.0f);
        // Only the chain came back; the other gift is still where the case put it.
        EXPECT_EQ(scanner.TargetCount(), 1u);
    }
    // Observe reads the kept centre and scale: a parent that grows widens what lies under it.
    test::TestRuntime t;
    Node& runner = t.scene().CreateNode("Runner");
    Node& parent = t.scene().CreateNode("Parent");
    parent.SetPosition({0.0f, 0.0f, 10.0f});
    Node& gift = parent.CreateChild("Gift");
    gift.SetTag(std::string(TagName::GoodItem));
    gift.AddComponent<BoxCollider>().SetSize({2.0f, 1.0f, 1.0f});
    CourseScanner scanner;
    scanner.Rescan(t.runtime, &runner, 50.0f);
    std::vector<CourseThing> things;
    scanner.Observe(runner, 40.0f, things);
    ASSERT_EQ(things.size(), 1u);
    EXPECT_FLOAT_EQ(things[0].halfWidth, 1.0f);
    parent.SetLocalScale(Vec3{3.0f});
    gift.SetLocalPosition({1.0f, 0.0f, 0.0f});
    // No rescan since the parent grew, so the new scale has to be picked up by Observe itself.
    scanner.Observe(runner, 40.0f, things);
    ASSERT_EQ(things.size(), 1u);
    // Half of the width 2 times the scale 3.
    EXPECT_FLOAT_EQ(things[0].halfWidth, 3.0f);
    EXPECT_FLOAT_EQ(things[0].lateral, 3.0f) << "one unit out, three times as far";
}

TEST(RandomPolicy, RepeatsForASeedAndStaysOnTheCourse) {
    const auto path = [](std::uint64_t seed) {
        AutoplayPolicy policy(PolicyKind::Random, seed);
        Observation o;
        o.laneLimit = 1.5f;
        std::vector<float> lanes;
        // 600 frames at 60 per second make ten seconds of play.
        for (int frame = 0; frame < 600; ++frame) {
            o.time = frame / 60.0;
            lanes.push_back(policy.TargetLane(o));
        }
        return lanes;
    };
    const std::vector<float> a = path(7), b = path(7), c = path(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    int changes = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_LE(std::abs(a[i]), 1.5f);
        // Compares floats exactly on purpose: the target stays the same value until a new place is
        // drawn, so every difference is one draw.
        changes += i > 0 && a[i] != a[i - 1];
    }
    // Ten seconds at one new place every 0.4 to 1.5 s.
    EXPECT_GE(changes, 6);
    // Drawing every 1.5 s gives at least 6 changes in ten seconds, drawing every 0.4 s at most 25.
    EXPECT_LE(changes, 25);
}

TEST(Policies, NamesReadBackAndOnlyKnownNamesParse) {
    for (PolicyKind k : {PolicyKind::None, PolicyKind::Straight, PolicyKind::Random, PolicyKind::Greedy}) {
        PolicyKind back = PolicyKind::None;
        ASSERT_TRUE(ParsePolicy(ToString(k), back));
        EXPECT_EQ(back, k);
    }
    PolicyKind out = PolicyKind::Random;
    // Names are matched with their case, so only the lower-case form is known.
    EXPECT_FALSE(ParsePolicy("Greedy", out));
    EXPECT_FALSE(ParsePolicy("", out));
    // A failed parse must leave the caller's value alone, which is why it was set to something
    // other than the default.
    EXPECT_EQ(out, PolicyKind::Random);
    EXPECT_FALSE(AutoplayPolicy(PolicyKind::None, 1).GivesInput());
    EXPECT_FALSE(AutoplayPolicy(PolicyKind::Straight, 1).Steers());
}

TEST(ReplayFile, RoundTripsEveryFrameExactly) {
    ReplayFile file;
    file.seed = 42;
    file.screenSize = {540.0f, 960.0f};
    std::vector<PointerFrame> frames;
    for (int i = 0; i < 200; ++i) {
        // Long still stretches (run-length coded) and awkward floats that must survive as text.
        const bool pressed = (i / 30) % 2 == 1;
        // Stretches of 30 frames alternate. Released frames are all alike and fold into one run,
        // while pressed ones differ in x from frame to frame and cannot.
        const float x = pressed ? 270.0f + 0.1f * static_cast<float>(i) : 270.0f;
        frames.push_back({pressed, {x, 336.0f + 1.0f / 3.0f}});
        file.Append(frames.back());
    }
    const std::string text = file.ToText();
    ReplayFile back;
    std::string error;
    ASSERT_TRUE(back.FromText(text, "run.replay", error)) << error;
    EXPECT_EQ(back.seed, 42u);
    EXPECT_EQ(back.FrameCount(), 200u);
    // Writing the loaded recording again gives the same text, so loading neither drops digits nor
    // splits runs in another way.
    EXPECT_EQ(back.ToText(), text);
    ReplayFile::Cursor cursor(back);
    // Compared with == and no tolerance, since replaying has to feed the game exactly the recorded
    // input.
    for (const PointerFrame& f : frames) EXPECT_EQ(cursor.Next(), f);
    EXPECT_TRUE(cursor.AtEnd());
    // Past the end: released where it was.
    const PointerFrame after = cursor.Next();
    EXPECT_FALSE(after.pressed);
    EXPECT_EQ(after.position, frames.back().position);
}

TEST(ReplayFile, RejectsDamagedFilesNamingTheLine) {
    const std::string head = "encore-replay 1\nseed 3\nscreen 540 960\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "line 1"},
        {"encore-replay 2\nseed 3\nscreen 540 960\n", "line 1"},
        {"encore-replay 1\nseed -3\nscreen 540 960\n", "line 2"},
        {"encore-replay 1\nseed 3\nscreen 0 960\n", "line 3"},
        {"encore-replay 1\nseed 3\nscreen 540\n", "line 3"},
        {head + "0 1 10 10\n", "line 4"},
        {head + "5 2 10 10\n", "line 4"},
        {head + "5 1 nan 10\n", "line 4"},
        {head + "5 1 10 10 10\n", "line 4"},
        {head + "5 1 10 10\n\n", "line 5"},
        {head + "5 1 10 1e30\n", "line 4"},
        {head + "4294967296 1 10 10\n1 0 1 1\n", "line 5"},
    };
    for (const auto& [text, where] : cases) {
        ReplayFile file;
        // A value none of the texts contains, so a header taken over before the fault was found
        // would show.
        file.seed = 99;
        std::string error;
        EXPECT_FALSE(file.FromText(text, "bad.replay", error)) << text;
        EXPECT_NE(error.find("bad.replay: " + where), std::string::npos) << error;
        EXPECT_EQ(file.seed, 99u) << "a damaged file leaves the recording as it was";
    }
}

TEST(ResultLines, JsonCarriesEveryFieldInOrderAndNullsForMissingOnes) {
    RunResult clear;
    clear.run = 1;
    clear.level = 1;
    clear.tutorial = true;
    clear.result = RunOutcome::Clear;
    clear.ending = RunEnding::Stage;
    clear.phaseAtGoal = "Famous";
    clear.popularityAtGoal = 62;
    clear.multiplier = 4;
    clear.coinsPicked = 12;
    clear.coinsPaid = 48;
    clear.storedCoin = 48;
    clear.clearCount = 1;
    // Seconds are derived from frames at 60 per second: 2100 give 35.0, and the 18000 below give
    // 300.0.
    clear.frames = 2100;
    // The whole line is compared, spaces included, because other tests and tools may search it as
    // text and not parse it.
    EXPECT_EQ(ResultJson(clear),
              "{\"run\":1, \"level\":1, \"tutorial\":true, \"result\":\"clear\", \"ending\":\"stage\", "
              "\"phaseAtGoal\":\"Famous\", \"popularityAtGoal\":62, \"multiplier\":4, \"coinsPicked\":12, "
              "\"coinsPaid\":48, \"storedCoin\":48, \"clearCount\":1, \"frames\":2100, \"simSeconds\":35.0}");
    RunResult timeout;
    // Sets only three fields, so the expected line also pins the defaults: a run counts as a
    // timeout until told otherwise, and what was never reached is null and not 0.
    timeout.run = 2;
    timeout.level = 2;
    timeout.frames = 18000;
    EXPECT_EQ(ResultJson(timeout),
              "{\"run\":2, \"level\":2, \"tutorial\":false, \"result\":\"timeout\", \"ending\":null, "
              "\"phaseAtGoal\":null, \"popularityAtGoal\":null, \"multiplier\":null, \"coinsPicked\":0, "
              "\"coinsPaid\":0, \"storedCoin\":0, \"clearCount\":0, \"frames\":18000, \"simSeconds\":300.0}");
    // "coins" shows the 12 picked, not the 48 paid.
    EXPECT_EQ(ResultText(clear), "run 1  level 1 (tutorial)  clear  stage  Famous 62  x4  coins 12  stored 48  clears 1  35.0 s");

    SessionSummary summary;
    summary.Add(clear);
    summary.Add(timeout);
    // Adding runs does not set the time; the caller fills it in. The speed is then (2100 + 18000)
    // / 2.0 = 10050 frames per second.
    summary.wallSeconds = 2.0;
    EXPECT_EQ(summary.Line(true), "{\"summary\":true, \"runs\":2, \"clears\":1, \"fails\":0, \"timeouts\":1, "
                                  "\"frames\":20100, \"framesPerSecond\":10050}");
}

TEST(EventLog, OneJsonLinePerDelivery) {
    char line[256];
    std::size_t n = EventLog::Format(line, sizeof line, 120, 2.0, "GameEventType", "StageLoaded", 0);
    EXPECT_EQ(std::string(line, n), "{\"frame\":120, \"time\":2.0000, \"channel\":\"GameEventType\", \"event\":\"StageLoaded\"}");
    // With no name to print, the event's number appears instead, without quotes.
    n = EventLog::Format(line, sizeof line, 0, 0.0, "InputEventType", "", 77);
    EXPECT_EQ(std::string(line, n), "{\"frame\":0, \"time\":0.0000, \"channel\":\"InputEventType\", \"event\":77}");
    // A buffer too short cuts the line instead of overrunning.
    char tiny[16];
    n = EventLog::Format(tiny, sizeof tiny, 1, 0.0, "GameEventType", "StageLoaded", 0);
    // 15 characters of text, which leaves the last byte of the 16 for the terminating zero.
    EXPECT_EQ(n, sizeof tiny - 1);
}

TEST(EconomyCurve, CountsWhatTheLevelsPaidAndWhenEachGoalIsAffordable) {
    // Level 1 clears paying 10; level 2 fails once (nothing paid) and clears paying 30; level 3
    // clears paying 60; level 4 is never cleared.
    auto run = [](int level, RunOutcome outcome, int paid) {
        RunResult r;
        r.level = level;
        r.result = outcome;
        r.coinsPaid = paid;
        return r;
    };
    const EconomyCurve curve({run(1, RunOutcome::Clear, 10), run(2, RunOutcome::Fail, 0), run(2, RunOutcome::Clear, 30),
                              run(3, RunOutcome::Clear, 60), run(4, RunOutcome::Timeout, 0)});
    // The sums run on from level to level: 10, then 10 + 30, then 40 + 60. A level that was never
    // cleared gets no entry.
    EXPECT_EQ(curve.PaidByLevel(), (std::vector<std::pair<int, long long>>{{1, 10}, {2, 40}, {3, 100}}));
    // Expects the first level whose running sum reaches the price. A price equal to the sum is
    // affordable (40 after level 2), one coin more needs the next level, and 101 is beyond all
    // that was paid.
    const std::pair<long long, std::optional<int>> cases[] = {{0, 1}, {10, 1}, {11, 2}, {40, 2}, {41, 3}, {100, 3}, {101, std::nullopt}};
    for (const auto& [price, level] : cases) EXPECT_EQ(curve.LevelToAfford(price), level) << price;
    const std::string table = curve.Table({{"first", 25}, {"dream", 500}});
    EXPECT_NE(table.find("coins paid in all:  level 1 10  level 2 40  level 3 100"), std::string::npos) << table;
    EXPECT_NE(table.find("afford first (25 coins): after level 2"), std::string::npos) << table;
    // Counts the cleared levels only, so 3 and not the 4 that were played.
    EXPECT_NE(table.find("afford dream (500 coins): not within 3 levels"), std::string::npos) << table;
}

TEST(BalanceTable, GroupsRunsByLevelAndWritesOneCsvRowPerRun) {
    BalanceTable table;
    // Run 1 fails on level 1, runs 2 and 3 clear it at x3 and x5, and run 4 clears level 2 at x5.
    for (int i = 0; i < 4; ++i) {
        RunResult r;
        r.run = i + 1;
        r.level = i < 3 ? 1 : 2;
        r.result = i == 0 ? RunOutcome::Fail : RunOutcome::Clear;
        if (r.result == RunOutcome::Clear) {
            r.phaseAtGoal = i == 1 ? "Known" : "Rockstar";
            r.multiplier = i == 1 ? 3 : 5;
            r.coinsPicked = 10;
            r.coinsPaid = 10 * *r.multiplier;
        }
        r.frames = 1200;
        table.Add(r);
    }
    const std::string csv = table.Csv();
    // One heading and four runs, each ending in a newline.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
    // The line breaks around the row make sure it is matched whole. The ending and the popularity
    // were never set and stay empty, while plain counters print 0.
    EXPECT_NE(csv.find("\n2,1,false,clear,,Known,,3,10,30,0,0,1200,20.0\n"), std::string::npos) << csv;
    const std::string text = table.Table();
    // The brackets hold clears, fails and timeouts; 2 of 3 rounds to 67%.
    EXPECT_NE(text.find("level 1 runs 3  clear 67% (2/1/0)"), std::string::npos) << text;
    EXPECT_NE(text.find("level 2 runs 1  clear 100%"), std::string::npos) << text;
    EXPECT_NE(text.find("all     runs 4  clear 75%"), std::string::npos) << text;
    // Shares are taken of the cleared runs, not of all runs: level 1 has two clears, one for each
    // phase. Counting the failed run would give 33% each.
    EXPECT_NE(text.find("Known 50% Famous 0% Rockstar 50%"), std::string::npos) << text;
}

} // namespace
} // namespace encore::app

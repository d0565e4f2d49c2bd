// Whole greedy runs of a 48-segment course, once with the pieces the camera cannot show asleep
// and once with the whole course awake (the scene's developer switch, laid over the shipped
// scene like the benchmark's course length): the event streams are the same byte for byte,
// and the first really had most of the course asleep, tweens included.
#include "app/DataRegistration.h"
#include "app/sim/SimSession.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "game/level/CourseSleep.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace encore::test {
namespace {

constexpr int kSegments = 48;

struct PlayedRuns {
    std::string events;          ///< the event log, as `encore sim --events` prints it
    int finished = 0;            ///< runs that ended
    std::size_t pieces = 0;      ///< pieces of the course
    std::size_t mostAsleep = 0;  ///< most pieces asleep at once
    std::size_t mostAsleepTweens = 0;
};

// The shipped main scene with the course length and the sleep switch replaced.
std::string MainScene(bool sleepFarPieces) {
    std::ifstream in(ShippedAssets() / "scenes" / "Main.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = std::regex_replace(text.str(), std::regex("\"_segmentCountPerLevel\"\\s*:\\s*[0-9]+"),
                                           "\"_segmentCountPerLevel\": " + std::to_string(kSegments));
    return std::regex_replace(scene, std::regex("\"_sleepFarPieces\"\\s*:\\s*(true|false)"),
                              std::string("\"_sleepFarPieces\": ") + (sleepFarPieces ? "true" : "false"));
}

PlayedRuns Play(bool sleepFarPieces) {
    TempFolder data, overlay;
    data.Write("SaveData.json", "{\"ClearCount\": 20}"); // past the tutorials: random courses
    overlay.Write("scenes/Main.json", MainScene(sleepFarPieces));
    app::SimOptions options;
    options.common.seed = 1;
    options.common.dataDir = data.path.string();
    options.common.assetsRoot = ShippedAssets().string();
    options.common.assets = overlay.path.string();
    options.policy = app::PolicyKind::Greedy;
    options.runs = 2;
    options.events = true;
    PlayedRuns played;
    std::FILE* events = std::tmpfile();
    {
        app::SimSession session(options, app::RegisterAllData, events);
        std::string error;
        EXPECT_TRUE(session.Boot(error)) << error;
        if (!error.empty()) {
            std::fclose(events);
            return played;
        }
        Ref<CourseSleep> sleep;
        while (session.Step()) {
            if (!sleep) sleep = Ref<CourseSleep>(session.GetRuntime().FindComponent<CourseSleep>());
            if (const CourseSleep* s = sleep.Get()) {
                played.pieces = std::max(played.pieces, s->Pieces());
                played.mostAsleep = std::max(played.mostAsleep, s->AsleepPieces());
            }
            if (const TweenManager* tweens = session.GetRuntime().FindService<TweenManager>()) {
                played.mostAsleepTweens = std::max(played.mostAsleepTweens, tweens->AsleepCount());
            }
        }
        played.finished = session.FinishedRuns();
    }
    std::rewind(events);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, events)) > 0;) played.events.append(buffer, n);
    std::fclose(events);
    return played;
}

TEST(CourseSleepRun, ALongCoursePlaysTheSameWithFarPiecesAsleepOrAwake) {
    const PlayedRuns awake = Play(false);
    const PlayedRuns asleep = Play(true);
    ASSERT_EQ(awake.finished, 2);
    ASSERT_EQ(asleep.finished, 2);
    EXPECT_EQ(awake.mostAsleep, 0u);
    EXPECT_EQ(awake.mostAsleepTweens, 0u);
    // 48 segments, 47 corners, the start and the end area.
    EXPECT_EQ(asleep.pieces, static_cast<std::size_t>(2 * kSegments + 1));
    EXPECT_GT(asleep.mostAsleep, asleep.pieces / 2);
    EXPECT_GT(asleep.mostAsleepTweens, 100u);
    EXPECT_NE(awake.events.find("PlayerReachGoal"), std::string::npos);
    EXPECT_EQ(asleep.events, awake.events);
}

} // namespace
} // namespace encore::test

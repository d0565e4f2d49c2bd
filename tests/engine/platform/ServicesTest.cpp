/*
 * Exercises the haptics, analytics, advertising and device information services as a game would
 * reach them, through a runtime of its own for each test that needs one. Where the calls
 * themselves matter, InstallRecording puts a recording backend behind the service and returns it,
 * so the test can look at what got through or feed in changes. The desktop backends are judged by
 * their effects: lines in the log and in analytics.jsonl. The parsers for processor and memory
 * figures are called directly with sample text.
 */
#include "engine/platform/Advertising.h"
#include "engine/platform/AdvertisingRecording.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AnalyticsDesktop.h"
#include "engine/platform/AnalyticsRecording.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HapticsRecording.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/RecordingBackend.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestRuntime.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sstream>

namespace encore {
namespace {

using nlohmann::json;

TEST(Haptics, TheSwitchDropsRequestsBeforeTheyReachTheDevice) {
    test::TestRuntime t;
    Haptics& haptics = t.runtime.GetService<Haptics>();
    // Installed before the first request, so `played` holds everything that passed the switch.
    HapticsRecording& device = test::InstallRecording<HapticsRecording>(haptics);

    EXPECT_TRUE(haptics.Enabled());
    haptics.Play(HapticFeedback::MediumImpact);
    haptics.SetEnabled(false);
    haptics.Play(HapticFeedback::Success);
    haptics.Play(HapticFeedback::Failure);
    haptics.SetEnabled(true);
    haptics.Play(HapticFeedback::LightImpact);
    // Success and Failure are missing for good: requests made while the switch is off are dropped,
    // not kept back and played once it is on again.
    EXPECT_EQ(device.played, (std::vector<HapticFeedback>{HapticFeedback::MediumImpact, HapticFeedback::LightImpact}));
}

TEST(Haptics, DesktopBackendLogsEachRequestByName) {
    test::TestRuntime t;
    Haptics& haptics = t.runtime.GetService<Haptics>();
    haptics.Play(HapticFeedback::HeavyImpact);
    haptics.Play(HapticFeedback::Selection);
    // Only the last two lines are compared, which leaves room for others logged earlier. The check
    // must stop the test, since size() - 2 would wrap around on a shorter log.
    ASSERT_GE(t.logs.size(), 2u);
    EXPECT_EQ(t.logs[t.logs.size() - 2], "Haptics: HeavyImpact");
    EXPECT_EQ(t.logs.back(), "Haptics: Selection");

    // A haptic in the middle of a run stores nothing (the test's own log sink does, so it is
    // swapped for a silent one while counting).
    Log::Sink previous = Log::SetSink([](LogLevel, std::string_view) {});
    // Counted after the sink is swapped, so that the swap itself cannot add to the difference.
    const std::uint64_t before = test::AllocationCount();
    haptics.Play(HapticFeedback::MediumImpact);
    EXPECT_EQ(test::AllocationCount(), before);
    // The EXPECT above does not leave the test on a mismatch, so the earlier sink is put back in
    // that case too.
    Log::SetSink(std::move(previous));
}

TEST(Analytics, DesktopAppendsOneJsonLinePerCallToTheDataFolder) {
    test::TempFolder folder;
    test::TestRuntime t;
    t.runtime.GetService<DataDirectory>().Set((folder.path / "data").string());
    Analytics& analytics = t.runtime.GetService<Analytics>();
    analytics.GameStarted("1");
    analytics.GameFinished(false, 0, "1");
    // The quotes and the line break must be escaped in the file: a raw line break would split this
    // event over two lines and upset the count of 3 below.
    analytics.GameFinished(true, 250, "1", {{"biome", "Desert"}, {"quote", "a \"b\"\n"}});

    std::istringstream lines(folder.Read("data/analytics.jsonl"));
    std::vector<json> parsed;
    // json::parse throws on a line that is not complete JSON, which fails the test, so each line
    // has to stand on its own.
    for (std::string line; std::getline(lines, line);) parsed.push_back(json::parse(line));
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[0], (json{{"event", "GameStarted"}, {"level", "1"}}));
    // The whole object is compared: a lost game still writes its score of 0, and a call without
    // properties writes an empty object, not a missing key.
    EXPECT_EQ(parsed[1], (json{{"event", "GameFinished"}, {"level", "1"}, {"levelComplete", false}, {"score", 0},
                               {"properties", json::object()}}));
    EXPECT_EQ(parsed[2]["score"], 250);
    EXPECT_EQ(parsed[2]["properties"], (json{{"biome", "Desert"}, {"quote", "a \"b\"\n"}}));

    // A later process appends to the same file.
    test::TestRuntime next;
    // A second runtime on the same folder plays the later process. Its one line joins the three
    // already there, giving 4; a file opened afresh would hold 1.
    next.runtime.GetService<DataDirectory>().Set((folder.path / "data").string());
    next.runtime.GetService<Analytics>().GameStarted("2");
    std::istringstream again(folder.Read("data/analytics.jsonl"));
    int count = 0;
    for (std::string line; std::getline(again, line);) ++count;
    EXPECT_EQ(count, 4);
}

TEST(Analytics, RecordingBackendKeepsTheCallsInOrder) {
    test::TestRuntime t;
    Analytics& analytics = t.runtime.GetService<Analytics>();
    AnalyticsRecording& sink = test::InstallRecording<AnalyticsRecording>(analytics);
    analytics.GameStarted("3");
    analytics.GameFinished(true, 0, "3");
    ASSERT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(sink.events[0].kind, AnalyticsEvent::Kind::GameStarted);
    EXPECT_EQ(sink.events[1].kind, AnalyticsEvent::Kind::GameFinished);
    EXPECT_TRUE(sink.events[1].levelComplete);
    EXPECT_EQ(sink.events[1].levelNumber, "3");
}

TEST(Advertising, DesktopHasNoRewardedVideo) {
    test::TestRuntime t;
    EXPECT_FALSE(t.runtime.GetService<Advertising>().IsRewardedVideoAvailable());
}

TEST(Advertising, ReportsReachTheListenersUntilTheyAreRemoved) {
    test::TestRuntime t;
    Advertising& ads = t.runtime.GetService<Advertising>();
    AdvertisingRecording& network = test::InstallRecording<AdvertisingRecording>(ads);

    std::vector<std::string> heard;
    const int first = ads.AddRewardedVideoListener([&](bool a) { heard.push_back(a ? "first:yes" : "first:no"); });
    // Declared ahead of the lambda, which captures it by reference and reads it only when called,
    // by which time the id has been assigned.
    int second = 0;
    second = ads.AddRewardedVideoListener([&](bool a) {
        heard.push_back(a ? "second:yes" : "second:no");
        ads.RemoveRewardedVideoListener(second); // removing itself while being told
    });
    network.SetAvailable(true);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    ads.RemoveRewardedVideoListener(first);
    // Both listeners are gone by now, the second having removed itself during the first report, so
    // nobody hears this change although the service's answer follows it.
    network.SetAvailable(false);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(heard, (std::vector<std::string>{"first:yes", "second:yes"}));
    // One query for each of the two IsRewardedVideoAvailable calls above: the service asks the
    // backend anew each time, and reports to listeners add none.
    EXPECT_EQ(network.Queries(), 2);
}

TEST(DeviceInfo, ParsesProcessorAndMemoryFigures) {
    const std::string x86 = "processor\t: 0\nmodel name\t: Example CPU @ 2.40GHz\ncpu MHz\t\t: 1796.512\n\n"
                            "processor\t: 1\nmodel name\t: Example CPU @ 2.40GHz\ncpu MHz\t\t: 2400.004\n";
    std::string model;
    // The cores show 1796.512 and 2400.004 MHz; the result is the faster one in whole MHz, neither
    // the first nor an average.
    EXPECT_EQ(DeviceInfo::ParseCpuInfo(x86, &model), 2400);
    EXPECT_EQ(model, "Example CPU @ 2.40GHz");
    const std::string arm = "processor\t: 0\nBogoMIPS\t: 38.40\nHardware\t: Example SoC\n";
    // Without a "cpu MHz" line the frequency is 0, and BogoMIPS is not taken for it. The name
    // comes from the Hardware line and replaces the one left in `model`.
    EXPECT_EQ(DeviceInfo::ParseCpuInfo(arm, &model), 0);
    EXPECT_EQ(model, "Example SoC");
    EXPECT_EQ(DeviceInfo::ParseCpuInfo("cpu MHz : garbage\ncpu MHz : -5\n"), 0);

    // 8048012 kB / 1024 is about 7859.4, given as a whole 7859. Text without a MemTotal line gives
    // 0, and MemFree does not stand in for it.
    EXPECT_EQ(DeviceInfo::ParseMemInfoMb("MemTotal:        8048012 kB\nMemFree:  100 kB\n"), 7859);
    EXPECT_EQ(DeviceInfo::ParseMemInfoMb("MemFree: 100 kB\n"), 0);
    EXPECT_EQ(DeviceInfo::ParseMemInfoMb(""), 0);
}

TEST(DeviceInfo, ThisMachineAndAFakeDevice) {
    test::TestRuntime t;
    DeviceInfo& info = t.runtime.GetService<DeviceInfo>();
    EXPECT_GE(info.Facts().processorCount, 1);
#if defined(__linux__)
    EXPECT_EQ(info.Facts().platform, "Linux");
    EXPECT_GT(info.Facts().systemMemoryMb, 0);
#endif
    info.SetGraphicsDevice("llvmpipe", "OpenGL ES 3.2 Mesa", 32);
    EXPECT_EQ(info.Facts().graphicsDeviceName, "llvmpipe");
    EXPECT_EQ(info.Facts().graphicsShaderLevel, 32);

    DeviceFacts phone;
    phone.platform = "Android";
    phone.processorCount = 8;
    phone.processorFrequencyMhz = 2200;
    phone.systemMemoryMb = 4096;
    // Hands over a complete set of facts, so the values of the real machine no longer show and a
    // test can pose as any device.
    info.Set(phone);
    EXPECT_EQ(info.Facts().processorFrequencyMhz, 2200);
    EXPECT_EQ(info.Facts().platform, "Android");
}

} // namespace
} // namespace encore

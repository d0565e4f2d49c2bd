// Device services: the processor, graphics and device ratings with the quality level they
// select, the phone vibration wrappers off and on their platforms.
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/KeyValueStoreRecording.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/BuildInfo.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/config/SaveDataManager.h"
#include "game/device/AndroidVibrationManager.h"
#include "game/device/AutoQuality.h"
#include "game/device/AutoQualityCamera.h"
#include "game/device/IosVibrationManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace encore {
namespace {

using R = DeviceRank;

// Sets the processor figures only; the graphics figures keep their defaults.
DeviceFacts Cpu(int cores, int mhz, int ramMb) {
    DeviceFacts s;
    s.processorCount = cores;
    s.processorFrequencyMhz = mhz;
    s.systemMemoryMb = ramMb;
    return s;
}

// Sets the graphics figures only, as the counterpart of Cpu.
DeviceFacts Gpu(bool multiThreaded, const char* glVersion, int ramMb) {
    DeviceFacts s;
    s.graphicsMultiThreaded = multiThreaded;
    s.graphicsDeviceVersion = glVersion;
    s.graphicsMemoryMb = ramMb;
    return s;
}

TEST(AutoQuality, ProcessorRankFromCoresFrequencyAndMemory) {
    struct Case {
        int cores, mhz, ram;
        R rank;
    };
    // Each row scores cores, frequency and memory separately and ranks the sum. The first two rows
    // mark the border of the top rank: dropping from 1900 to 1600 MHz costs one point, and 6 is no
    // longer HIGH_END.
    const Case cases[] = {
        {8, 1900, 3000, R::HIGH_END},     // 3 + 2 + 2 = 7
        {8, 1600, 3000, R::MID_END},      // 3 + 1 + 2 = 6
        {4, 1400, 1200, R::MID_END},      // 2 + 1 + 1 = 4
        {2, 1300, 1000, R::LOW_END},      // 1 + 0 + 0 = 1
        {1, 1300, 1000, R::VERY_LOW_END}, // 0
        {8, 0, 8000, R::MID_END},         // no frequency reported: 3 + 0 + 3 = 6
        {3, 1399, 1199, R::LOW_END},      // just below each threshold: 1 + 0 + 0
        {16, 2000, 4000, R::HIGH_END},    // 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cores << " cores, " << c.mhz << " MHz, " << c.ram << " MB");
        // From rates the facts it is handed, so this test needs no runtime and no record is kept
        // between rows.
        EXPECT_EQ(AutoQuality::CPURating::From(Cpu(c.cores, c.mhz, c.ram)).rank, c.rank);
    }
}

TEST(AutoQuality, GraphicsRankIsNeverVeryLow) {
    struct Case {
        bool multiThreaded;
        const char* version;
        int ram;
        int shader;
        R rank;
    };
    // The version text comes in two shapes, with and without the "OpenGL ES" prefix, and may be
    // followed by driver text. The 535.54 in the last row must not be taken for the version.
    const Case cases[] = {
        {false, "OpenGL ES 3.1 v1.r26", 1000, 45, R::MID_END}, // 1 + 2 + 0 = 3
        {false, "", 0, 0, R::LOW_END},                         // nothing known: the base point
        {true, "OpenGL ES 3.2 Mesa 22.3.6", 4096, 50, R::HIGH_END},
        {false, "OpenGL ES 3.0", 2500, 35, R::MID_END},        // 1 + 0 + 2
        {false, "4.6.0 NVIDIA 535.54", 0, 50, R::MID_END},     // desktop GL: 1 + 3 + 0 = 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const auto gpu = AutoQuality::GPURating::From(Gpu(c.multiThreaded, c.version, c.ram));
        EXPECT_EQ(gpu.shaderLvl, c.shader);
        EXPECT_EQ(gpu.rank, c.rank);
        // The base point keeps the sum at 1 or more, so even a device that reports nothing is
        // LOW_END.
        EXPECT_NE(gpu.rank, R::VERY_LOW_END);
    }
}

TEST(AutoQuality, DeviceTakesTheLowerRankAndSelectsThatQualityLevel) {
    DeviceFacts facts = Cpu(8, 2400, 8000); // processor HIGH_END
    facts.graphicsDeviceVersion = "OpenGL ES 3.1";
    facts.graphicsMemoryMb = 1000; // graphics 1 + 2 + 0 = 3: MID_END
    {
        // The block ends the first runtime, and its records with it, before the second one is
        // made.
        test::TestRuntime t;
        // Asking for the quality does not start an assessment; until AssessQuality has run the
        // answer is the lowest rank.
        EXPECT_EQ(AutoQuality::DeviceQuality(), R::VERY_LOW_END); // before any assessment
        // The facts have to be in place before the first assessment, because that is when the
        // records are computed.
        t.runtime.GetService<DeviceInfo>().Set(facts);
        AutoQuality::AssessQuality();
        EXPECT_EQ(AutoQuality::DeviceRating::CURRENT().cpu.rank, R::HIGH_END);
        EXPECT_EQ(AutoQuality::DeviceRating::CURRENT().gpu.rank, R::MID_END);
        EXPECT_EQ(AutoQuality::DeviceQuality(), R::MID_END);
        EXPECT_EQ(t.runtime.GetService<QualitySettings>().GetQualityLevel(), 2);

        // The records are computed once per runtime: a changed description is not read again.
        facts.processorCount = 1;
        // Together with the single core these figures score 0 + 0 + 0. The graphics fields stay as
        // they were, so in the second runtime the processor alone pulls the device down.
        facts.processorFrequencyMhz = 1000;
        facts.systemMemoryMb = 1000;
        t.runtime.GetService<DeviceInfo>().Set(facts);
        AutoQuality::AssessQuality();
        EXPECT_EQ(AutoQuality::DeviceQuality(), R::MID_END);
        // Eight cores, although the device now describes one: the record from the first assessment
        // is still in use.
        EXPECT_EQ(AutoQuality::CPURating::CURRENT().coreCount, 8);
    }
    // A new runtime rates its own device: one core makes the whole device VERY_LOW_END, whatever
    // the graphics.
    test::TestRuntime t;
    t.runtime.GetService<DeviceInfo>().Set(facts);
    EXPECT_EQ(AutoQuality::DeviceQuality(), R::VERY_LOW_END);
    AutoQuality::AssessQuality();
    // The quality is VERY_LOW_END before and after the assessment, so it cannot show that one took
    // place. The core count can.
    EXPECT_EQ(AutoQuality::CPURating::CURRENT().coreCount, 1);
    EXPECT_EQ(AutoQuality::DeviceQuality(), R::VERY_LOW_END);
    EXPECT_EQ(t.runtime.GetService<QualitySettings>().GetQualityLevel(), 0);
}

TEST(AutoQuality, ThisMachineIsRatedFromItsRealFigures) {
    test::TestRuntime t;
    const DeviceFacts& facts = t.runtime.GetService<DeviceInfo>().Facts();
    // CURRENT computes the record on first use; no AssessQuality call is needed before it.
    const auto& cpu = AutoQuality::CPURating::CURRENT();
    EXPECT_EQ(cpu.coreCount, facts.processorCount);
    EXPECT_EQ(cpu.frequency, facts.processorFrequencyMhz);
    EXPECT_EQ(cpu.ram, facts.systemMemoryMb);
    EXPECT_GT(cpu.coreCount, 0);
    // The expected ranks are taken from the records and not written down, since the figures differ
    // from machine to machine. std::min relies on the ranks being declared from lowest to highest.
    EXPECT_EQ(AutoQuality::DeviceRating::CURRENT().rank, std::min(cpu.rank, AutoQuality::GPURating::CURRENT().rank));
}

// Records what the game asks of the Android system services.
struct FakeBridge : AndroidVibrationManager::Bridge {
    // Borrowed: the vector belongs to the test and must outlive the bridge.
    std::vector<std::string>* calls;
    explicit FakeBridge(std::vector<std::string>* c) : calls(c) {}
    // The three lookups return 1, 2 and 3, so the handle logged with a vibrate call shows which
    // lookup it came from.
    std::uintptr_t ActivityHostClass() override { calls->push_back("class"); return 1; }
    std::uintptr_t StaticObjectField(std::uintptr_t, std::string_view field) override {
        calls->push_back("field " + std::string(field));
        return 2;
    }
    std::uintptr_t CallObjectMethod(std::uintptr_t, std::string_view method, std::string_view arg) override {
        calls->push_back(std::string(method) + " " + std::string(arg));
        return 3;
    }
    void CallVoidMethod(std::uintptr_t object, std::string_view method, std::int64_t value) override {
        calls->push_back(std::string(method) + " " + std::to_string(value) + " on " + std::to_string(object));
    }
};

TEST(AndroidVibrationManager, VibratesThroughTheVibratorOnlyWithHapticsOn) {
    test::TestRuntime t;
    // Installed before the save manager is created, so that it works on the recording store from
    // the start.
    t.runtime.GetService<KeyValueStore>().SetBackend(std::make_unique<KeyValueStoreRecording>());
    SaveDataManager& saves = t.scene().CreateNode("Saves").AddComponent<SaveDataManager>();
    // Without a bridge (this machine) there is no vibrator: nothing happens.
    AndroidVibrationManager::InstallBridge(nullptr);
    EXPECT_FALSE(AndroidVibrationManager::IsAndroid());
    AndroidVibrationManager::Vibrate(40);
    // Handle 0 stands for having no vibrator.
    EXPECT_EQ(AndroidVibrationManager::vibrator(), 0u);

    std::vector<std::string> calls;
    AndroidVibrationManager::InstallBridge(std::make_unique<FakeBridge>(&calls));
    saves.Data().HapticEnabled = false;
    AndroidVibrationManager::Vibrate(40);
    // Not even the lookups are made: the haptics switch is tested before any system service is
    // asked.
    EXPECT_TRUE(calls.empty());
    saves.Data().HapticEnabled = true;
    AndroidVibrationManager::Vibrate(40);
    AndroidVibrationManager::Vibrate(15);
    // The services are looked up once, then each buzz goes to the vibrator (handle 3).
    EXPECT_EQ(calls, (std::vector<std::string>{"class", "field currentActivity", "getSystemService vibrator",
                                               "vibrate 40 on 3", "vibrate 15 on 3"}));
    // The installed bridge is static and points to the local vector, so it has to go before the
    // vector does.
    AndroidVibrationManager::InstallBridge(nullptr);
}

TEST(IosVibrationManager, DoesNothingWithoutAnIphoneAndATapticEngine) {
    EXPECT_FALSE(IosVibrationManager::IsIos());
    EXPECT_FALSE(IosVibrationManager::IsSupport());
    // The platform override is static and outlasts the test, hence the return to Desktop at the
    // end.
    BuildInfo::OverridePlatform(PlatformKind::IPhone);
    EXPECT_TRUE(IosVibrationManager::IsIos());
    EXPECT_FALSE(IosVibrationManager::IsSupport()); // this build links no taptic bridge
    // These three calls have no result to compare; they only have to return without the engine.
    IosVibrationManager::Impact(ImpactFeedback::Medium);
    IosVibrationManager::Notification(NotificationFeedback::Success);
    IosVibrationManager::Selection();
    BuildInfo::OverridePlatform(PlatformKind::Desktop);
}

TEST(AutoQualityCamera, SetsTheFarPlaneOfEveryVirtualCameraBelowItBeforeItsFirstFrame) {
    test::TestRuntime t;
    BuildInfo::OverrideDebugBuild(true); // the logger writes in debug builds only
    // The tree covers three positions: directly below the rig, two levels down under an inactive
    // node, and outside the rig.
    Node& rig = t.scene().CreateNode("CameraRig");
    Node& running = rig.CreateChild("Running");
    Node& finale = rig.CreateChild("Finale");
    finale.SetActive(false); // inactive cameras are set too
    Node& nested = finale.CreateChild("Dive");
    Node& outside = t.scene().CreateNode("Elsewhere");
    VirtualCamera* cameras[] = {&running.AddComponent<VirtualCamera>(), &nested.AddComponent<VirtualCamera>()};
    VirtualCamera& other = outside.AddComponent<VirtualCamera>();
    // Added after the cameras and followed by a single frame, so the far planes must be set by the
    // end of that frame.
    rig.AddComponent<AutoQualityCamera>();
    t.Frames(1);
    for (VirtualCamera* camera : cameras) EXPECT_EQ(camera->lens.farClipPlane, 200.0f);
    // Compared with a default lens, so the check holds if the default distance is changed.
    EXPECT_EQ(other.lens.farClipPlane, CameraLens{}.farClipPlane);
    bool logged = false;
    for (const std::string& line : t.logs) logged = logged || line.find("AutoQuality Helper: camera farclipplane -> 200") != std::string::npos;
    EXPECT_TRUE(logged);
    BuildInfo::OverrideDebugBuild(false);
}

} // namespace
} // namespace encore

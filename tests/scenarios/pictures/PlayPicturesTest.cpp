// The game as a player sees it at 540 x 960: a greedy run of the first level drawn offscreen.
// The popularity gauge stands over the runner, and a phase up announces the new phase in large
// type. Each check draws the frame twice, once without the element it looks for, so the pixels
// that differ are that element's; the frames are written beside the test binary to be looked at.
// Skips when no GL context can be made.
#include "app/DataRegistration.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/PopularityGauge.h"
#include "game/core/TagName.h"
#include "game/ui/PhaseChangeBanner.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC // this file's own copy of the writer, private to it
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace encore::test {
namespace {

constexpr int kW = 540, kH = 960;

// The GL driver keeps a few allocations for the life of the process; not the game's own.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#endif
};

/// Where two frames differ: how many pixels, and their bounding box (screen pixels, y up).
struct Difference {
    int count = 0;
    int minX = kW, maxX = -1, minY = kH, maxY = -1;
    float CenterX() const { return 0.5f * static_cast<float>(minX + maxX); }
};

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
            int delta = 0;
            for (int c = 0; c < 3; ++c) delta += std::abs(int(a[i + c]) - int(b[i + c]));
            if (delta < 24) continue;
            ++d.count;
            d.minX = std::min(d.minX, x);
            d.maxX = std::max(d.maxX, x);
            d.minY = std::min(d.minY, y);
            d.maxY = std::max(d.maxY, y);
        }
    }
    return d;
}

class PlayPictures : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.offscreen = true;
        options.resizable = false;
        options.width = kW;
        options.height = kH;
        std::string error;
        window = Window::Create(options, &error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        app::SimOptions sim;
        sim.runs = 1;
        sim.common.seed = 1;
        sim.common.assetsRoot = std::string(ENCORE_SOURCE_DIR) + "/assets";
        session = std::make_unique<app::SimSession>(sim, app::RegisterAllData);
        session->SetScreenSize(Vec2{kW, kH});
        session->SetBeforeLaunch([](Runtime& runtime, std::string& err) {
            Renderer& renderer = runtime.GetService<Renderer>();
            if (!renderer.Initialize(&err)) return false;
            renderer.SetAutoRender(false);
            renderer.SetScreenSize(Vec2{kW, kH});
            runtime.GetService<QualitySettings>().SetQualityLevel(1);
            UiSystem& ui = runtime.GetService<UiSystem>();
            ui.LoadFont();
            ui.EnableDrawing();
            return true;
        });
        ASSERT_TRUE(session->Boot(error)) << error;
    }

    void TearDown() override {
        if (session) session->GetRuntime().GetService<Renderer>().Shutdown();
        session.reset();
    }

    Runtime& runtime() { return session->GetRuntime(); }

    /// Steps until `done` holds (or the run ends); false if it never did.
    template <class F>
    bool StepUntil(F done, double limitSeconds = 60.0) {
        const double until = runtime().gameTime + limitSeconds;
        while (!done()) {
            if (runtime().gameTime > until || !session->Step()) return false;
        }
        return true;
    }

    std::vector<std::uint8_t> Draw(const std::string& file = {}) {
        runtime().GetService<Renderer>().RenderFrame();
        runtime().GetService<UiSystem>().Draw();
        std::vector<std::uint8_t> pixels = runtime().GetService<Renderer>().ReadScreen();
        if (!file.empty()) {
            stbi_flip_vertically_on_write(1);
            stbi_write_png(file.c_str(), kW, kH, 4, pixels.data(), kW * 4);
        }
        return pixels;
    }

    /// The runner's point `up` metres above its feet on the screen (pixels, y up).
    Vec3 RunnerOnScreen(float up) {
        Node* player = runtime().FindWithTag(TagName::Player);
        Camera* camera = Camera::Main();
        if (!player || !camera) return Vec3{-1.0f};
        return camera->WorldToScreenPoint(player->Position() + Vec3{0.0f, up, 0.0f}, Vec2{kW, kH});
    }

    DriverAllocations driver;
    std::unique_ptr<Window> window;
    std::unique_ptr<app::SimSession> session;
};

PopularityGauge* GaugeInUse(Runtime& runtime) {
    Node* player = runtime.FindWithTag(TagName::Player);
    auto* popularity = player ? player->GetComponent<CharacterPopularity>() : nullptr;
    return popularity ? popularity->Gauge() : nullptr;
}

// The gauge's bar and phase name are drawn right above the runner's head while it runs.
TEST_F(PlayPictures, TheGaugeStandsAboveTheRunner) {
    ASSERT_TRUE(StepUntil([&] {
        PopularityGauge* gauge = GaugeInUse(runtime());
        return gauge && gauge->GetNode().ActiveInHierarchy() && runtime().gameTime > 3.0;
    }));
    PopularityGauge* gauge = GaugeInUse(runtime());
    const std::vector<std::uint8_t> with = Draw("play_gauge.png");
    gauge->GetNode().SetActive(false);
    const std::vector<std::uint8_t> without = Draw();
    gauge->GetNode().SetActive(true);
    const Difference d = Compare(with, without);
    const Vec3 head = RunnerOnScreen(1.8f);
    const Vec3 feet = RunnerOnScreen(0.0f);
    ASSERT_GT(head.z, 0.0f);
    EXPECT_GT(d.count, 1500) << "the gauge covers a readable patch of the screen";
    EXPECT_NEAR(d.CenterX(), head.x, 40.0f) << "centred over the runner";
    EXPECT_GT(static_cast<float>(d.minY), head.y - 10.0f) << "above its head";
    EXPECT_LT(static_cast<float>(d.minY), head.y + 0.5f * (head.y - feet.y)) << "and near it";
    EXPECT_GT(d.maxX - d.minX, 60) << "wide enough to read";
}

// A phase up shows the new phase's translated name in large type while the run goes on.
TEST_F(PlayPictures, APhaseUpAnnouncesThePhaseInLargeType) {
    bool phaseUp = false;
    PopularityPhase before = PopularityPhase::Unknown;
    ASSERT_TRUE(StepUntil([&] {
        if (runtime().gameTime < 1.5) {
            before = CharacterPopularity::CurrentPopularityPhase;
            return false;
        }
        phaseUp = CharacterPopularity::CurrentPopularityPhase > before;
        before = CharacterPopularity::CurrentPopularityPhase;
        return phaseUp;
    }));
    const double at = runtime().gameTime;
    ASSERT_TRUE(StepUntil([&] { return runtime().gameTime >= at + 0.4; }));
    PhaseChangeBanner* banner = runtime().FindComponent<PhaseChangeBanner>(true);
    ASSERT_NE(banner, nullptr);
    Node* shown = banner->GetNode().Find("Banner");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->ActiveInHierarchy()) << "the announcement is on screen";
    const TextLabel* label = shown->Find("Label")->GetComponent<TextLabel>();
    EXPECT_EQ(label->Text(), runtime().GetService<Localization>().Translate(PopularityGauge::PhaseTerm(CharacterPopularity::CurrentPopularityPhase)));
    const std::vector<std::uint8_t> with = Draw("play_phase_up.png");
    shown->SetActive(false);
    const std::vector<std::uint8_t> without = Draw();
    shown->SetActive(true);
    const Difference d = Compare(with, without);
    EXPECT_GT(d.maxY - d.minY, 60) << "the name stands at least 60 pixels tall";
    EXPECT_GT(d.maxX - d.minX, 200);
    EXPECT_NEAR(d.CenterX(), kW * 0.5f, 60.0f);
}

} // namespace
} // namespace encore::test

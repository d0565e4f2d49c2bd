// The game as a player sees it at 540 x 960: a greedy run of the first level drawn offscreen.
// The popularity gauge stands over the runner, and a phase up announces the new phase in large
// type. Each check draws the frame twice, once without the element it looks for, so the pixels
// that differ are that element's; the frames are written beside the test binary to be looked at.
// Skips when no GL context can be made.
#include "app/DataRegistration.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimSession.h"
#include "engine/platform/Localization.h"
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
#include "game/course/PopularityItem.h"
#include "game/ui/PhaseChangeBanner.h"
#include "tests/support/OffscreenWindow.h"
#include "engine/render/PngFile.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace encore::test {
namespace {

constexpr int kW = 540, kH = 960;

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
    /// Settings laid over the shipped ones (empty: none), written before Boot.
    std::string overlay;

    void SetUp() override { Boot(); }

    void Boot() {
        window = std::make_unique<OffscreenWindow>(kW, kH);
        if (!*window) GTEST_SKIP() << "no GL context: " << window->error;
        app::SimOptions sim;
        sim.runs = 1;
        sim.common.seed = 1;
        sim.common.assetsRoot = ShippedAssets().string();
        sim.common.assets = overlay;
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
        std::string error;
        ASSERT_TRUE(session->Boot(error)) << error;
    }

    void TearDown() override { Shut(); }

    void Shut() {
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
        if (!file.empty()) WritePng(file, kW, kH, pixels, RowOrder::BottomUp);
        return pixels;
    }

    /// The runner's point `up` metres above its feet on the screen (pixels, y up).
    Vec3 RunnerOnScreen(float up) {
        Node* player = runtime().FindWithTag(TagName::Player);
        Camera* camera = Camera::Main();
        if (!player || !camera) return Vec3{-1.0f};
        return camera->WorldToScreenPoint(player->Position() + Vec3{0.0f, up, 0.0f}, Vec2{kW, kH});
    }

    std::unique_ptr<OffscreenWindow> window;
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

/// Relative luminance (0..1) of an sRGB pixel.
float Luminance(const std::uint8_t* p) {
    const auto linear = [](std::uint8_t c) {
        const float v = static_cast<float>(c) / 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(p[0]) + 0.7152f * linear(p[1]) + 0.0722f * linear(p[2]);
}

/// Luminance contrast ratio ((lighter + 0.05) / (darker + 0.05)) between what an element draws
/// and what lies behind it, over the pixels where the two frames differ.
float ContrastRatio(const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& without) {
    double shown = 0.0, behind = 0.0;
    int count = 0;
    for (std::size_t i = 0; i + 3 < with.size(); i += 4) {
        int delta = 0;
        for (int c = 0; c < 3; ++c) delta += std::abs(int(with[i + c]) - int(without[i + c]));
        if (delta < 24) continue;
        shown += Luminance(&with[i]);
        behind += Luminance(&without[i]);
        ++count;
    }
    if (count < 50) return 0.0f;
    const double a = shown / count, b = behind / count;
    return static_cast<float>((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
}

// The night biome keeps the course readable: the runner, good items and bad items stand out
// from the road at least as well as under the day sky (the same course, the same moment).
TEST_F(PlayPictures, TheNightCourseIsAsDistinctAsTheDayCourse) {
    struct Element {
        const char* name;
        std::function<std::vector<Node*>(Runtime&)> nodes;
    };
    const auto nodesOf = [](auto* type) {
        return [type](Runtime& runtime) {
            std::vector<Node*> nodes;
            using T = std::remove_pointer_t<decltype(type)>;
            for (T* c : runtime.FindComponents<T>()) nodes.push_back(&c->GetNode());
            return nodes;
        };
    };
    const Element elements[] = {
        {"runner", [](Runtime& runtime) { return std::vector<Node*>{runtime.FindWithTag(TagName::Player)}; }},
        {"good items", nodesOf(static_cast<GoodItem*>(nullptr))},
        {"bad items", nodesOf(static_cast<BadItem*>(nullptr))},
    };
    std::map<std::string, float> day;
    for (const char* biome : {"Buildings", "Buildings2"}) {
        SCOPED_TRACE(biome);
        Shut();
        const TempFolder folder;
        std::ifstream in(ShippedAssets() / "settings" / "GeneralSetting.json");
        nlohmann::json general = nlohmann::json::parse(in);
        general["_useFixedEnv"] = true;
        general["_fixedEnv"] = biome;
        folder.Write("settings/GeneralSetting.json", general.dump(2));
        overlay = folder.path.string();
        Boot();
        ASSERT_TRUE(StepUntil([&] { return runtime().gameTime >= 4.0; }));
        for (const Element& element : elements) {
            const std::vector<Node*> nodes = element.nodes(runtime());
            ASSERT_FALSE(nodes.empty()) << element.name;
            const std::vector<std::uint8_t> with = Draw(std::string("play_contrast_") + biome + ".png");
            for (Node* node : nodes) node->SetActive(false);
            const std::vector<std::uint8_t> without = Draw();
            for (Node* node : nodes) node->SetActive(true);
            const float ratio = ContrastRatio(with, without);
            std::printf("%s %s: contrast %.2f\n", biome, element.name, ratio);
            if (std::string(biome) == "Buildings") {
                day[element.name] = ratio;
            } else {
                EXPECT_GE(ratio, day[element.name]) << element.name;
            }
        }
    }
}

} // namespace
} // namespace encore::test

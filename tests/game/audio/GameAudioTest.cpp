// The game's sound: which run events play which effect, the music layers of each popularity
// phase, the bonus panels' climbing pitch, and the shipped sounds: every effect the game plays
// exists, the run's music gains energy with every layer a phase adds, and the components hear
// the bus in a running game (an effect for a phase change only once the run is on, the music
// following the phase on the bar and fading out on a death).
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/OfflineAudioOutput.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/data/AssetFolders.h"
#include "game/audio/EventSoundPlayer.h"
#include "game/audio/GameSounds.h"
#include "game/audio/MusicDirector.h"
#include "game/audio/SoundEffect.h"
#include "game/core/InGameEvents.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace encore {
namespace {

TEST(EventSoundPlayer, EachRunEventPlaysItsEffectAndPhasesSoundOnlyOnceTheRunIsOn) {
    struct Case {
        GameEventType event;
        std::optional<SoundEffect> beforeStart, duringRun;
    };
    const Case cases[] = {
        {GameEventType::EnteredGoodDoor, SoundEffect::DoorGood, SoundEffect::DoorGood},
        {GameEventType::EnteredBadDoor, SoundEffect::DoorBad, SoundEffect::DoorBad},
        {GameEventType::CollidedEnemy, SoundEffect::RivalBump, SoundEffect::RivalBump},
        {GameEventType::CollidedSupporter, SoundEffect::SupporterBump, SoundEffect::SupporterBump},
        // The character's placement at the start raises a phase event that is no change.
        {GameEventType::PopularityPhaseUp, std::nullopt, SoundEffect::PhaseUp},
        {GameEventType::PopularityPhaseDown, std::nullopt, SoundEffect::PhaseDown},
        {GameEventType::PlayerReachGoal, SoundEffect::GoalLine, SoundEffect::GoalLine},
        {GameEventType::ReachDivePos, SoundEffect::Dive, SoundEffect::Dive},
        {GameEventType::LandedAudienceSeatsGround, SoundEffect::LandSeats, SoundEffect::LandSeats},
        {GameEventType::ReachStage, SoundEffect::ReachStage, SoundEffect::ReachStage},
        {GameEventType::PlayerDeath, SoundEffect::Death, SoundEffect::Death},
        // Coins and diamonds share CoinPicked: each plays its own effect where it is picked.
        {GameEventType::CoinPicked, std::nullopt, std::nullopt},
        {GameEventType::PopularityValueUp, std::nullopt, std::nullopt},
        {GameEventType::StageLoaded, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventSoundPlayer::EffectOf(c.event, false), c.beforeStart) << ToString(c.event);
        EXPECT_EQ(EventSoundPlayer::EffectOf(c.event, true), c.duringRun) << ToString(c.event);
    }
}

TEST(MusicDirector, EachPhaseAddsOneLayerFromDrumsAloneToTheCrowd) {
    const std::pair<int, std::uint32_t> cases[] = {{-1, 0b00001}, {0, 0b00001}, {1, 0b00011}, {2, 0b00111},
                                                   {3, 0b01111}, {4, 0b11111}, {9, 0b11111}};
    for (const auto& [phase, layers] : cases) EXPECT_EQ(MusicDirector::LayersForPhase(phase), layers) << phase;
}

TEST(GameSounds, BonusPanelsClimbAWholeToneEach) {
    EXPECT_FLOAT_EQ(GameSounds::BonusPanelPitch(0), 1.0f);
    for (int i = 1; i < 5; ++i) EXPECT_NEAR(GameSounds::BonusPanelPitch(i) / GameSounds::BonusPanelPitch(i - 1), std::exp2(2.0 / 12.0), 1e-5);
}

class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        const auto shipped = AssetFolders::LocateShipped({}, error);
        ASSERT_FALSE(shipped.empty()) << error;
        DataErrors errors;
        library = new SoundLibrary;
        library->Load(AssetFolders(shipped), errors);
        ASSERT_TRUE(errors.Empty()) << errors.Lines().front();
    }
    static void TearDownTestSuite() { delete library; }
    static inline SoundLibrary* library = nullptr;
};

TEST_F(ShippedSounds, EveryEffectTheGamePlaysIsBuiltAndAudible) {
    for (std::string_view name : kSoundEffectNames) {
        const SoundBuffer* sound = library->FindSound(name);
        ASSERT_NE(sound, nullptr) << name;
        EXPECT_GT(sound->Seconds(), 0.01) << name;
        EXPECT_LT(sound->Seconds(), 3.0) << name << ": an effect is short";
        float peak = 0.0f;
        for (float s : sound->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << name;
    }
    const MusicTrack* run = library->FindTrack(MusicDirector::kRunTrack);
    const MusicTrack* home = library->FindTrack(MusicDirector::kHomeTrack);
    ASSERT_NE(run, nullptr);
    ASSERT_NE(home, nullptr);
    EXPECT_GE(run->FindSection("run"), 0);
    EXPECT_GE(run->FindSection("finale"), 0);
    EXPECT_GE(home->FindSection("loop"), 0);
    EXPECT_EQ(run->layers, (std::vector<std::string>{"drums", "bass", "rhythm", "lead", "crowd"}));
}

// RMS of the run's music over its four-bar loop with the layers of `phase`.
double RunMusicRms(const MusicTrack& run, std::string_view section, int phase) {
    Mixer mixer;
    mixer.PlayMusic(run, run.FindSection(section), MusicDirector::LayersForPhase(phase));
    const auto frames = static_cast<std::size_t>(std::llround(4 * run.StepsPerBar() * run.FramesPerStep()));
    std::vector<float> out(2 * frames);
    mixer.Render(out.data(), static_cast<int>(frames));
    double sum = 0.0;
    for (float s : out) sum += double(s) * s;
    return std::sqrt(sum / double(out.size()));
}

TEST_F(ShippedSounds, TheRunsMusicGainsEnergyWithEveryPhase) {
    const MusicTrack& run = *library->FindTrack(MusicDirector::kRunTrack);
    for (std::string_view section : {"run", "finale"}) {
        double previous = 0.0;
        for (int phase = 0; phase <= 4; ++phase) {
            const double rms = RunMusicRms(run, section, phase);
            EXPECT_GT(rms, previous * 1.02) << section << " phase " << phase;
            previous = rms;
        }
        EXPECT_LT(previous, 0.35) << section << ": the full band leaves room under the ceiling";
    }
}

// A running game with the shipped sounds mixed offline and the two sound components in the scene.
struct SoundRig {
    test::TestRuntime t;
    AudioSystem& audio = t.runtime.GetService<AudioSystem>();
    static inline int phase = 0;

    SoundRig() {
        std::string error;
        DataErrors errors;
        audio.Load(AssetFolders(AssetFolders::LocateShipped({}, error)), errors);
        EXPECT_TRUE(errors.Empty());
        EXPECT_TRUE(audio.Start(std::make_unique<OfflineAudioOutput>(), error)) << error;
        phase = 0;
        MusicDirector::SetPhaseReader([] { return phase; });
        Node& node = t.scene().CreateNode("Sound");
        node.AddComponent<EventSoundPlayer>();
        node.AddComponent<MusicDirector>();
    }
    ~SoundRig() { MusicDirector::SetPhaseReader(nullptr); }
    Mixer& mixer() { return audio.GetMixer(); }
};

TEST(SoundComponents, APhaseChangeSoundsOnlyOnceTheRunIsOn) {
    SoundRig rig;
    rig.mixer().SetBusGain(AudioBus::Music, 0.0f); // only effects reach the recording
    const auto& mix = dynamic_cast<OfflineAudioOutput&>(*rig.audio.Output()).Recording();
    const auto lastFramePeak = [&] {
        float peak = 0.0f;
        for (std::size_t i = mix.size() - 2 * 800; i < mix.size(); ++i) peak = std::max(peak, std::fabs(mix[i]));
        return peak;
    };
    InGameEvents::Trigger(GameEventType::PopularityPhaseDown); // the placement at the start
    rig.t.Frames(1);
    EXPECT_EQ(lastFramePeak(), 0.0f);
    InGameEvents::Trigger(GameEventType::LevelStart);
    InGameEvents::Trigger(GameEventType::PopularityPhaseUp);
    rig.t.Frames(1);
    EXPECT_GT(lastFramePeak(), 0.05f);
}

TEST(SoundComponents, TheMusicGoesFromHomeToTheRunFollowsThePhaseAndFadesOnADeath) {
    SoundRig rig;
    const MusicTrack& run = *rig.audio.Library().FindTrack(MusicDirector::kRunTrack);
    const double barSeconds = run.StepsPerBar() * run.FramesPerStep() / kAudioSampleRate;
    InGameEvents::Trigger(GameEventType::StageLoaded);
    rig.t.Frames(2);
    EXPECT_EQ(rig.mixer().MusicBar(), 0) << "the home loop starts at once";
    InGameEvents::Trigger(GameEventType::LevelStart);
    rig.t.Seconds(2.7); // past the home loop's bar (2.6 s): the run's track with drums alone
    EXPECT_EQ(rig.mixer().MusicLayers(), 0b00001u);
    for (int phase : {1, 2, 3, 4, 2}) {
        SoundRig::phase = phase;
        InGameEvents::Trigger(GameEventType::PopularityPhaseChanged);
        rig.t.Seconds(barSeconds + 0.05);
        EXPECT_EQ(rig.mixer().MusicLayers(), MusicDirector::LayersForPhase(phase)) << "phase " << phase;
    }
    InGameEvents::Trigger(GameEventType::PlayerDeath);
    rig.t.Seconds(1.6);
    EXPECT_EQ(rig.mixer().MusicBar(), -1) << "faded out and stopped";
}

} // namespace
} // namespace encore

// The mixer: voices start on the buffer after they are asked for, pan, pitch, buses, fades, the
// limiter under full scale, the switch's digital silence, music layers changing on the bar, and
// a mix that allocates nothing.
#include "engine/audio/AudioFormat.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundLibrary.h"
#include "tests/engine/audio/AudioTestSounds.h"
#include "tests/support/FixtureFiles.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace encore {
namespace {

constexpr int kBuffer = 480; // 10 ms

// A mixer with a recording of every buffer it rendered.
struct MixerRig {
    // Declared before mix and fed from it: what a test reads back is mix, while state such as the
    // voice count or the music's bar is asked of mixer directly.
    Mixer mixer;
    std::vector<float> mix;
    // Appends to the recording instead of overwriting it, so a frame's index in mix is also its
    // time since the rig was made. A frame is two floats, left then right: two buffers of 480
    // frames add 1920 floats.
    void Render(int buffers, int frames = kBuffer) {
        for (int b = 0; b < buffers; ++b) {
            const std::size_t at = mix.size();
            // The resize comes before data() is read, since growing may move the storage and would
            // leave an earlier pointer dangling.
            mix.resize(at + 2 * static_cast<std::size_t>(frames));
            mixer.Render(mix.data() + at, frames);
        }
    }
    std::size_t Frames() const { return mix.size() / 2; }
};

// Bars of 4 steps at 120 bpm (a step is 0.5 s, a bar 2 s) with three layers: a kick on each
// beat, a bass note and a hi-hat noise, each on its own layer; "loop" is one bar, "other" two.
std::string LayeredTrack() { return test::ReadFixtureText("audio/LayeredTrack.json"); }

TEST(Mixer, AVoiceStartsAtTheFirstBufferRenderedAfterPlay) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Beep", test::BeepRecipe()}});
    MixerRig rig;
    rig.Render(3);
    EXPECT_EQ(test::PeakOf(rig.mix, 0, rig.Frames()), 0.0f);
    rig.mixer.Play(*library.FindSound("Beep"));
    rig.Render(2);
    // The onset is exact: three silent buffers of 480 frames put the first audible frame at 1440,
    // so a voice starting even one frame late fails.
    EXPECT_EQ(test::OnsetOf(rig.mix, 0), 3u * kBuffer);
    EXPECT_EQ(rig.mixer.ActiveVoices(), 1);
    rig.Render(30); // 0.3 s: the 0.2 s beep is over
    EXPECT_EQ(rig.mixer.ActiveVoices(), 0);
}

TEST(Mixer, PanPitchAndBusGainsShapeAVoice) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Beep", test::BeepRecipe(0.1f)}});
    const SoundBuffer& beep = *library.FindSound("Beep");
    // A left bound above zero is a minimum, while zero demands exact silence. The right bound is a
    // maximum, so 0 there means silence and 2 is a loose ceiling. lastsFrames is the length up to
    // the last audible frame.
    struct Case {
        const char* what;
        PlayParams params;
        float effectsBus;
        float leftPeakAtLeast, rightPeakAtMost, lastsFrames;
    };
    // The beep of 0.1 s is 4800 frames at its own pitch. Pitch 2 steps through it twice as fast,
    // hence 2400.
    const Case cases[] = {
        {"hard left", {.pan = -1.0f}, 0.8f, 0.9f, 0.0f, 4800},
        {"hard right", {.pan = 1.0f}, 0.8f, 0.0f, 2.0f, 4800},
        {"an octave up lasts half as long", {.pitch = 2.0f}, 0.8f, 0.5f, 2.0f, 2400},
        {"effects bus down", {}, 0.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        // A fresh rig per case, so that no voice or bus gain carries over into the next.
        MixerRig rig;
        rig.mixer.SetBusGain(AudioBus::Effects, c.effectsBus);
        rig.mixer.Play(beep, c.params);
        // 20 buffers are 9600 frames, twice the longest length expected, which leaves room for a
        // voice that runs too long to show.
        rig.Render(20);
        float left = 0.0f, right = 0.0f;
        std::size_t last = 0;
        for (std::size_t f = 0; f < rig.Frames(); ++f) {
            left = std::max(left, std::fabs(rig.mix[2 * f]));
            right = std::max(right, std::fabs(rig.mix[2 * f + 1]));
            // f + 1 turns the index of the last audible frame into a length. With the bus at zero
            // nothing is audible and last stays 0, which is what that case expects.
            if (rig.mix[2 * f] != 0.0f || rig.mix[2 * f + 1] != 0.0f) last = f + 1;
        }
        if (c.leftPeakAtLeast > 0.0f) {
            EXPECT_GE(left, c.leftPeakAtLeast) << c.what;
        } else {
            EXPECT_EQ(left, 0.0f) << c.what;
        }
        EXPECT_LE(right, c.rightPeakAtMost) << c.what;
        // Two frames of slack, because samples that are zero at the very end of the sound are not
        // counted as audible.
        EXPECT_NEAR(static_cast<double>(last), c.lastsFrames, 2.0) << c.what;
    }
}

TEST(Mixer, StopWithAFadeEndsTheVoiceAfterTheFade) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Hum", test::BeepRecipe(5.0f)}});
    MixerRig rig;
    // A looping voice does not end by itself, so its disappearance below can be put down to Stop.
    const VoiceHandle hum = rig.mixer.Play(*library.FindSound("Hum"), {.loop = true});
    rig.Render(10);
    rig.mixer.Stop(hum, 0.1f);
    rig.Render(5); // halfway through the fade
    EXPECT_EQ(rig.mixer.ActiveVoices(), 1);
    // The window is the last buffer rendered, 40 to 50 ms into the 100 ms fade: quieter than the
    // full voice but still clearly there.
    const float during = test::PeakOf(rig.mix, rig.Frames() - kBuffer, rig.Frames());
    EXPECT_GT(during, 0.2f);
    EXPECT_LT(during, 0.6f);
    // Eleven buffers since Stop make 110 ms. The last of them begins where the fade ends, so it
    // has to be exactly zero.
    rig.Render(6);
    EXPECT_EQ(rig.mixer.ActiveVoices(), 0);
    EXPECT_EQ(test::PeakOf(rig.mix, rig.Frames() - kBuffer, rig.Frames()), 0.0f);
}

TEST(Mixer, TheLimiterKeepsSixtyFourFullVoicesUnderFullScale) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Loud", R"({"kind": "effect", "gain": 4, "layers": [{"wave": "square", "frequency": 220, "gain": 4,
        "envelope": {"sustain": 1}}]})"}});
    MixerRig rig;
    // Fills the effect voices exactly, so none has to give way to another. The pan cycles through
    // -1, 0 and 1, which loads both channels.
    for (int i = 0; i < Mixer::kEffectVoices; ++i) rig.mixer.Play(*library.FindSound("Loud"), {.gain = 8.0f, .pan = (i % 3) - 1.0f});
    rig.Render(50);
    EXPECT_EQ(rig.mixer.ActiveVoices(), Mixer::kEffectVoices);
    const float peak = test::PeakOf(rig.mix, 0, rig.Frames());
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.9f) << "limited, not silenced";
}

TEST(Mixer, SwitchedOffTheMixIsDigitalSilenceAndTheMusicGoesOnWhereItWas) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Song", LayeredTrack()}, {"Beep", test::BeepRecipe(1.0f)}});
    MixerRig rig;
    // Section 1 has two bars. A one-bar section would come back to bar 0 each time and could not
    // show that time had passed.
    rig.mixer.PlayMusic(*library.FindTrack("Song"), 1, 0b001);
    rig.mixer.Play(*library.FindSound("Beep"));
    rig.Render(10);
    rig.mixer.SetEnabled(false);
    rig.Render(1); // the 5 ms fall
    // The silence is measured from here, after the buffer that holds the short fall.
    const std::size_t silentFrom = rig.Frames();
    rig.mixer.Play(*library.FindSound("Beep")); // asked for while off: dropped
    rig.Render(250);                             // 2.5 s: the music moves on to its second bar
    // ASSERT stops at the first sample that is not zero; EXPECT could report up to 240000 of them.
    for (std::size_t i = 2 * silentFrom; i < rig.mix.size(); ++i) ASSERT_EQ(rig.mix[i], 0.0f) << "sample " << i;
    // Read before the mixer is switched on again, so the value can only come from the silent
    // stretch: 261 buffers are 2.61 s, inside the second bar.
    const int barWhenOn = rig.mixer.MusicBar();
    rig.mixer.SetEnabled(true);
    rig.Render(60); // longer than a beat
    EXPECT_EQ(barWhenOn, 1) << "the music kept time while silent";
    // The one-second beep is long over and the second was dropped, so what is heard here is the
    // music.
    EXPECT_GT(test::RmsOf(rig.mix, rig.Frames() - 60 * kBuffer, rig.Frames()), 0.01);
}

TEST(Mixer, MusicLayersChangeOnTheBarAndEachAddsEnergy) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Song", LayeredTrack()}});
    const int bar = kAudioSampleRate * 2; // four beats at 120 bpm
    // Bar k is heard with masks[k] while masks[k + 1] is asked for. The last mask is repeated so
    // that the third round has a next entry to ask for.
    const std::uint32_t masks[] = {0b001, 0b011, 0b111, 0b111};
    MixerRig rig;
    rig.mixer.PlayMusic(*library.FindTrack("Song"), 0, masks[0]);
    std::vector<double> energy;
    // Each round renders exactly one bar: a quarter, three quarters less one frame, then that last
    // frame. At 96000 frames a bar this is 24000 + 71999 + 1, and the rounds stay aligned with the
    // bars.
    for (int k = 0; k < 3; ++k) {
        rig.Render(1, bar / 4);
        rig.mixer.SetMusicLayers(masks[k + 1]); // asked for a quarter into bar k
        rig.Render(1, bar * 3 / 4 - 1);
        EXPECT_EQ(rig.mixer.MusicLayers(), masks[k]) << "not before the bar ends";
        rig.Render(1, 1);
        EXPECT_EQ(rig.mixer.MusicLayers(), masks[k + 1]) << "from the next bar on";
        energy.push_back(test::RmsOf(rig.mix, rig.Frames() - bar, rig.Frames()));
    }
    // Each bar must be over 5 percent louder than the one before, so a layer that adds next to
    // nothing does not pass.
    EXPECT_LT(energy[0] * 1.05, energy[1]);
    EXPECT_LT(energy[1] * 1.05, energy[2]);
}

TEST(Mixer, ANewSectionOrTrackWaitsForTheBarWhileMusicPlays) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Song", LayeredTrack()}});
    const MusicTrack& song = *library.FindTrack("Song");
    MixerRig rig;
    rig.mixer.PlayMusic(song, 0, 0b001);
    rig.Render(1, kAudioSampleRate); // half a bar
    rig.mixer.PlayMusic(song, 1, 0b001);
    // Ends one frame short of the bar, with the new section asked for but still waiting.
    rig.Render(1, kAudioSampleRate - 1);
    EXPECT_EQ(rig.mixer.MusicBar(), 0);
    rig.Render(1, 2);
    EXPECT_EQ(rig.mixer.MusicBar(), 0) << "the new section starts at its first bar";
    // This is the step that tells the sections apart: one bar further on, the one-bar loop would
    // be at bar 0 again, and only the two-bar section can be at bar 1.
    rig.Render(1, 2 * kAudioSampleRate);
    EXPECT_EQ(rig.mixer.MusicBar(), 1) << "the two-bar section moved on";
    rig.mixer.StopMusic(0.1f);
    rig.Render(20);
    // -1 stands for no music. The 20 buffers are twice the length of the fade.
    EXPECT_EQ(rig.mixer.MusicBar(), -1);
    EXPECT_EQ(rig.mixer.ActiveVoices(), 0);
}

TEST(Mixer, MixingThirtyTwoVoicesAndMusicAllocatesNothing) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Song", LayeredTrack()}, {"Beep", test::BeepRecipe(2.0f)}});
    MixerRig rig;
    // Room for 400 buffers, more than the 305 rendered, so the recording itself does not allocate
    // while allocations are counted.
    rig.mix.reserve(2 * 400 * kBuffer);
    rig.mixer.PlayMusic(*library.FindTrack("Song"), 0, 0b111);
    // Pitches run from 0.5 to 2.05, and looping keeps the voices alive to the end.
    for (int i = 0; i < 32; ++i) rig.mixer.Play(*library.FindSound("Beep"), {.pitch = 0.5f + 0.05f * i, .loop = true});
    // The first buffers take in the queued commands before the count begins.
    rig.Render(5);
    const std::uint64_t before = test::AllocationCount();
    rig.Render(300); // three seconds: steps, bars and layer ramps
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_GE(rig.mixer.ActiveVoices(), 32);
}

TEST(Mixer, AFullCommandQueueDropsAndCountsInsteadOfBlocking) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Beep", test::BeepRecipe()}});
    Mixer mixer;
    // Nothing renders in between, so nothing empties the queue: 1024 commands fit and the other 76
    // are counted as dropped.
    for (int i = 0; i < 1100; ++i) mixer.Play(*library.FindSound("Beep"));
    EXPECT_EQ(mixer.DroppedCommands(), 1100u - 1024u);
    std::vector<float> out(2 * kBuffer);
    mixer.Render(out.data(), kBuffer);
    EXPECT_EQ(mixer.ActiveVoices(), Mixer::kEffectVoices) << "the newest voices took the oldest voices' places";
}

} // namespace
} // namespace encore

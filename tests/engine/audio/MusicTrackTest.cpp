// Music files: note names, patterns from grids and note lists, sections whose short layers
// repeat, each distinct note built once, and one message per bad field.
#include "engine/audio/AudioFormat.h"
#include "engine/audio/MusicTrackReader.h"
#include "engine/audio/SoundLibrary.h"
#include "tests/engine/audio/AudioTestSounds.h"
#include "tests/support/FixtureFiles.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

TEST(MusicTrack, ReadsNoteNames) {
    // The number is 12 * (octave + 1) plus the semitone above C: F#2 is 36 + 6 = 42, Bb3 is 48 +
    // 10 = 58. C-1 and G9 are the two ends of the range, 0 and 127.
    const std::pair<const char*, int> good[] = {{"A4", 69}, {"C4", 60}, {"F#2", 42}, {"Bb3", 58}, {"C-1", 0}, {"G9", 127}, {"E2", 40}};
    for (const auto& [name, midi] : good) {
        int read = -1;
        EXPECT_TRUE(MusicTrackReader::ParseNoteName(name, read)) << name;
        EXPECT_EQ(read, midi) << name;
    }
    // Some of these are well formed but out of range: C10 would be 132, G#9 128 and C#-2 -11. The
    // others break the spelling, with a letter past G, no octave, a lower-case letter or a space.
    for (const char* bad : {"H2", "C10", "A", "", "a4", "G#9", "C#-2", "E 2"}) {
        int read = -1;
        EXPECT_FALSE(MusicTrackReader::ParseNoteName(bad, read)) << bad;
    }
}

// Also the base text for the bad-field cases below, which replace literal fragments of it; an edit
// to the fixture has to keep those fragments.
std::string SmallTrack() { return test::ReadFixtureText("audio/SmallTrack.json"); }

TEST(MusicTrack, PatternsSectionsAndNotesComeFromTheFile) {
    SoundLibrary library;
    test::LoadSounds(library, {{"Small", SmallTrack()}});
    const MusicTrack* track = library.FindTrack("Small");
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->StepsPerBar(), 8);
    EXPECT_DOUBLE_EQ(track->FramesPerStep(), kAudioSampleRate / 4.0); // 120 bpm, two steps a beat

    const MusicPattern& beat = track->patterns[0];
    // The grid "X.x. | o..." has eight steps, as spaces and the bar sign do not count. Its three
    // marks land on steps 0, 2 and 4, with X at gain 1, x at 0.7 and o at 0.45.
    ASSERT_EQ(beat.events.size(), 3u);
    EXPECT_EQ(beat.events[0].step, 0);
    EXPECT_EQ(beat.events[1].step, 2);
    EXPECT_EQ(beat.events[2].step, 4);
    EXPECT_FLOAT_EQ(beat.events[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(beat.events[1].gain, 0.7f);
    EXPECT_FLOAT_EQ(beat.events[2].gain, 0.45f);

    const MusicPattern& walk = track->patterns[1];
    ASSERT_EQ(walk.events.size(), 3u);
    // An event's note is an index into track->notes, so equal indices mean one shared buffer.
    EXPECT_EQ(walk.events[0].note, walk.events[1].note) << "the same note and length is built once";
    EXPECT_NE(walk.events[0].note, walk.events[2].note);
    EXPECT_FLOAT_EQ(walk.events[1].gain, 0.25f); // instrument gain times the accent
    EXPECT_FLOAT_EQ(walk.events[0].pan, -0.5f);
    // One kick, two bass notes: three buffers; a bass note lasts its steps plus its release.
    ASSERT_EQ(track->notes.size(), 3u);
    // A step is a quarter of a second here, so 0.5 is a note of two steps and 0.05 its release.
    EXPECT_NEAR(track->notes[walk.events[0].note].Seconds(), 0.5 + 0.05, 1e-3);

    ASSERT_EQ(track->sections.size(), 1u);
    const MusicSection& run = track->sections[0];
    EXPECT_EQ(run.bars, 3);
    // layerBars is indexed by layer, then by bar, and holds pattern indices: 0 is beat, 1 is walk
    // and -1 a bar in which the layer rests.
    EXPECT_EQ(run.layerBars[0], (std::vector<int>{0, 0, 0})) << "a one-bar layer repeats over the section";
    EXPECT_EQ(run.layerBars[1], (std::vector<int>{1, -1, 1}));
}

TEST(MusicTrack, EachBadFieldIsOneMessage) {
    // Replaces the first occurrence of a fragment in the small track. The fragment must be there:
    // the check names a missing one before replace throws on npos.
    const auto with = [](const std::string& from, const std::string& to) {
        std::string text = SmallTrack();
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // Each text has a single fault, and the message gives the path down to the element at fault.
    // Several sit just past a limit, such as step 8 in a bar of steps 0 to 7 or a length of 0.
    const std::pair<std::string, std::string> cases[] = {
        {with(R"("X.x. | o...")", R"("X.x.")"), "sounds/Song.json: $.patterns.beat[0].grid: expected 8 steps, got 4"},
        {with(R"("X.x. | o...")", R"("X.y.o...")"), "sounds/Song.json: $.patterns.beat[0].grid: expected only X, x, o"},
        {with(R"("instrument": "kick")", R"("instrument": "snare")"), R"(sounds/Song.json: $.patterns.beat[0].instrument: no instrument named "snare")"},
        {with(R"([6, "E3", 1])", R"([8, "E3", 1])"), "sounds/Song.json: $.patterns.walk[0].notes[2][0]: expected a step from 0 to 7, got 8"},
        {with(R"([6, "E3", 1])", R"([6, "H3", 1])"), R"(sounds/Song.json: $.patterns.walk[0].notes[2][1]: expected a note name)"},
        {with(R"([6, "E3", 1])", R"([6, "E3", 0])"), "sounds/Song.json: $.patterns.walk[0].notes[2][2]: expected a length from 1 to 32 steps, got 0"},
        {with(R"(null, "walk")", R"("jog", "walk")"), R"(sounds/Song.json: $.sections.run.bass[1]: expected a pattern name or null, got "jog")"},
        {with(R"("drums": ["beat"])", R"("keys": ["beat"])"), "sounds/Song.json: $.sections.run.keys: not one of the track's layers"},
        {with(R"("tempo": 120)", R"("tempo": 1200)"), "sounds/Song.json: $.tempo: expected a number from 30 to 300, got 1200"},
        {with(R"("layers": ["drums", "bass"])", R"("layers": ["drums", "bass", "drums"])"), R"(sounds/Song.json: $.layers[2]: expected a new layer name, got "drums")"},
        {with(R"("pan": -0.5)", R"("pan": -2)"), "sounds/Song.json: $.instruments.bass.pan: expected a number from -1 to 1, got -2"},
        {with(R"("wave": "saw")", R"("wave": "organ")"), "sounds/Song.json: $.instruments.bass.sound.layers[0].wave: expected one of"},
    };
    for (const auto& [text, message] : cases) {
        // A new library and error list for each case, so the count below belongs to this text
        // alone.
        SoundLibrary library;
        DataErrors errors;
        library.LoadText("Song", "sounds/Song.json", text, errors);
        // Exactly one message, so a fault must not set off follow-up errors. The conditional keeps
        // front() from being called on an empty list.
        ASSERT_EQ(errors.Count(), 1u) << message << "\n" << (errors.Empty() ? "" : errors.Lines().front());
        // rfind from position 0 can match only at the start, which makes this a prefix test. The
        // table can therefore leave off a message's tail, such as the list of wave names.
        EXPECT_EQ(errors.Lines().front().rfind(message, 0), 0u) << errors.Lines().front();
        // One bad field keeps the whole track out of the library; it is not kept in part.
        EXPECT_EQ(library.FindTrack("Song"), nullptr);
    }
}

} // namespace
} // namespace encore

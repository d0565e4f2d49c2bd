// The sound library synthesizes on a worker thread what it would build at load, sample for
// sample: asking for a sound or a track waits for its own samples, a library dropped while its
// worker runs waits for it, and music asked for before its notes are built starts once they are.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioOutput.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "tests/engine/audio/AudioTestSounds.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace encore {
namespace {

std::vector<std::string> FileNames(const AssetFolders& folders) {
    std::vector<std::string> names;
    for (const std::string& relative : folders.List("sounds", ".json")) names.push_back(relative.substr(7, relative.size() - 12));
    return names;
}

TEST(SoundLibrary, BackgroundSynthesisGivesTheSamplesOfBuildingAtLoad) {
    const AssetFolders folders(test::ShippedAssets());
    SoundLibrary now, background;
    DataErrors errors;
    now.Load(folders, errors);
    background.Load(folders, errors, SoundLibrary::Synthesis::Background);
    ASSERT_TRUE(errors.Empty()) << errors.Lines().front();
    // The last file first: its samples come last from the worker.
    std::vector<std::string> names = FileNames(folders);
    int sounds = 0, tracks = 0;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (const SoundBuffer* built = now.FindSound(*it)) {
            ++sounds;
            const SoundBuffer* waited = background.FindSound(*it);
            ASSERT_NE(waited, nullptr) << *it;
            EXPECT_FALSE(waited->samples.empty()) << *it;
            EXPECT_TRUE(waited->samples == built->samples) << *it;
        } else if (const MusicTrack* track = now.FindTrack(*it)) {
            ++tracks;
            const MusicTrack* waited = background.FindTrack(*it);
            ASSERT_NE(waited, nullptr) << *it;
            ASSERT_EQ(waited->notes.size(), track->notes.size()) << *it;
            for (std::size_t n = 0; n < track->notes.size(); ++n) {
                EXPECT_FALSE(waited->notes[n].samples.empty()) << waited->notes[n].name;
                EXPECT_TRUE(waited->notes[n].samples == track->notes[n].samples) << waited->notes[n].name;
            }
        } else {
            ADD_FAILURE() << "no sound or track named " << *it;
        }
    }
    EXPECT_GT(sounds, 0);
    EXPECT_GT(tracks, 0);
    EXPECT_EQ(background.SampleCount(), now.SampleCount());
}

TEST(SoundLibrary, DroppedWhileSynthesizingWaitsForItsWorker) {
    const AssetFolders folders(test::ShippedAssets());
    DataErrors errors;
    {
        SoundLibrary library;
        library.Load(folders, errors, SoundLibrary::Synthesis::Background);
    }
    SoundLibrary library;
    library.Load(folders, errors, SoundLibrary::Synthesis::Background);
    // A file read later joins the worker first and is built at once.
    library.LoadText("Beep", "sounds/Beep.json", R"({"kind": "effect", "layers": [{"wave": "sine", "frequency": 440, "envelope": {"attack": 0, "sustain": 0.1, "release": 0}}]})", errors);
    EXPECT_TRUE(errors.Empty()) << errors.Lines().front();
    const SoundBuffer* beep = library.FindSound("Beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_NEAR(static_cast<double>(beep->samples.size()), 4800.0, 1.0); // a tenth of a second
}

// The frame that asks never waits: the track starts at the end of the first frame its notes are
// ready in (at once when they already are), and is heard.
TEST(AudioSystem, MusicAskedForWhileItsNotesAreBuiltStartsOnceTheyAre) {
    test::TestRuntime rt;
    AudioSystem& audio = rt.runtime.GetService<AudioSystem>();
    DataErrors errors;
    audio.Load(AssetFolders(test::ShippedAssets()), errors, SoundLibrary::Synthesis::Background);
    ASSERT_TRUE(errors.Empty()) << errors.Lines().front();
    auto owned = std::make_unique<OfflineAudioOutput>();
    OfflineAudioOutput& output = *owned;
    std::string error;
    ASSERT_TRUE(audio.Start(std::move(owned), error)) << error;
    EXPECT_FALSE(audio.PlayMusic("music/Home", "no such section", ~0u));
    EXPECT_FALSE(audio.PlayMusic("music/NoSuchTrack", "loop", ~0u));
    EXPECT_TRUE(audio.PlayMusic("music/Home", "loop", ~0u));
    ASSERT_NE(audio.Library().FindTrack("music/Home"), nullptr); // waits for the notes
    rt.Frames(60);
    EXPECT_LT(test::OnsetOf(output.Recording(), 0), output.Frames()) << "the music was never heard";
}

} // namespace
} // namespace encore

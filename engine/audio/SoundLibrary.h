// Every sound of the game from the assets' sounds/ folder: an effect recipe becomes a buffer, a
// music file a track with its notes, synthesized at load or on a worker thread; read-only once
// built (the mixer keeps plain pointers into it, so it must outlive every mixer playing from it).
#pragma once

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace encore {

/// The files are read and checked at load either way; a worker builds the samples in file order,
/// and asking for a sound or a track waits for its own samples.
class SoundLibrary {
public:
    /// When the samples of loaded files are synthesized.
    enum class Synthesis {
        Now,        ///< before Load returns
        Background, ///< on a worker thread (where there are threads; else now)
    };

    SoundLibrary() = default;
    /// Waits for a worker still synthesizing.
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    /// Reads every sound file of the folders and synthesizes them; one fault per bad field. A
    /// faulty file is left out, the others are kept.
    void Load(const AssetFolders& folders, DataErrors& errors, Synthesis synthesis = Synthesis::Now);
    /// Reads and builds one file's text under the asset name ("Coin" for sounds/Coin.json).
    void LoadText(std::string_view name, const std::string& display, const std::string& text, DataErrors& errors);

    /// The effect or track by asset name, its samples built (waiting for them if need be);
    /// nullptr when there is none.
    const SoundBuffer* FindSound(std::string_view name) const;
    const MusicTrack* FindTrack(std::string_view name) const;

    /// Samples held by every buffer (effects and notes), once all are built.
    std::size_t SampleCount() const;
    /// The track by asset name without waiting for its notes (its patterns and sections are read
    /// already); nullptr when there is none.
    const MusicTrack* FindTrackUnbuilt(std::string_view name) const;
    /// Whether every note of `track`, one of this library's, is built.
    bool IsBuilt(const MusicTrack& track) const;

private:
    /// One buffer still to synthesize.
    struct Job {
        SoundRecipe recipe;
        NoteShape shape;
        std::vector<float>* samples;
    };
    void ReadText(std::string_view name, const std::string& display, const std::string& text, DataErrors& errors);
    /// Synthesizes the jobs not done yet, in order.
    void RunJobs();
    /// Returns once the first `jobs` jobs are done.
    void WaitFor(std::size_t jobs) const;
    /// Joins the worker, if one runs.
    void Finish();

    // Owned through pointers: the addresses stay put as the lists grow.
    std::vector<std::unique_ptr<SoundBuffer>> _sounds;
    std::vector<std::unique_ptr<MusicTrack>> _tracks;
    std::vector<std::size_t> _soundJobsEnd; ///< jobs done once _sounds[i] is built
    std::vector<std::size_t> _trackJobsEnd; ///< jobs done once every note of _tracks[i] is built
    std::vector<Job> _jobs;                 ///< left alone while the worker runs
    std::atomic<std::size_t> _jobsDone{0};
    mutable std::mutex _mutex;
    mutable std::condition_variable _jobDone;
    std::thread _worker;
};

} // namespace encore

/*
 * Reads sound files into a list of synthesis jobs and runs them in order, on the calling thread or
 * on one worker. The lists of jobs, sounds and tracks grow only while no worker runs, so loading
 * joins the previous one first. Progress is a single count of finished jobs, and each sound or
 * track remembers the count at which its last job is done. Lookups by name wait for that count, so
 * an early sound can be used while later ones are still being built.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/MusicTrackReader.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace encore {
namespace {

// Sound files are small: a recipe is a few hundred bytes, a track a few kilobytes.
constexpr JsonLimits kSoundFileLimits{1u << 20, 32};

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The worker yields the core to the game's own threads (it runs at full speed while the game
// waits for a sound it needs).
void LowerThisThreadsPriority() { setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10); }
#elif !defined(__EMSCRIPTEN__)
// Elsewhere the worker keeps the priority it started with.
void LowerThisThreadsPriority() {}
#endif

} // namespace

// The worker writes into members, and destroying a thread that is still joinable would end the
// program. This waits for all jobs left.
SoundLibrary::~SoundLibrary() { Finish(); }

// Adds to what is already loaded. A file that cannot be read is reported and skipped.
void SoundLibrary::Load(const AssetFolders& folders, DataErrors& errors, Synthesis synthesis) {
    Finish();
    for (const std::string& relative : folders.List("sounds", ".json")) {
        const auto file = folders.Find(relative);
        std::string text;
        if (!file || !AssetFolders::ReadText(file->real, text, kSoundFileLimits.maxBytes)) {
            errors.Add(file ? file->display : "assets/" + relative, "", "cannot be read");
            continue;
        }
        // "sounds/Coin.json" -> "Coin"
        const std::string name = relative.substr(7, relative.size() - 7 - 5);
        ReadText(name, file->display, text, errors);
    }
#ifndef __EMSCRIPTEN__
    // From the thread's start until Finish, `_jobs` must stay as it is, because the worker walks
    // it without a lock.
    if (synthesis == Synthesis::Background && _jobsDone.load() < _jobs.size()) {
        _worker = std::thread([this] {
            LowerThisThreadsPriority();
            RunJobs();
        });
        return;
    }
#else
    (void)synthesis;
#endif
    RunJobs();
}

// Builds on the calling thread, so the new sound is ready on return.
void SoundLibrary::LoadText(std::string_view name, const std::string& display, const std::string& text, DataErrors& errors) {
    Finish();
    ReadText(name, display, text, errors);
    RunJobs();
}

// Jobs and entries are added only after the file was read without a fault, so a refused file
// leaves nothing behind.
void SoundLibrary::ReadText(std::string_view name, const std::string& display, const std::string& text, DataErrors& errors) {
    const std::optional<nlohmann::json> parsed = ParseJsonText(text, display, errors, kSoundFileLimits);
    if (!parsed) return;
    const nlohmann::json& value = *parsed;
    const SoundJsonReader reader(errors, display);
    if (!reader.ExpectObject(value, "$")) return;
    std::string kind;
    if (!reader.String(value, "$", "kind", kind, true)) return;
    if (kind == "effect") {
        SoundRecipe recipe;
        if (!SoundRecipeReader::Read(reader, value, "$", recipe, "kind")) return;
        auto sound = std::make_unique<SoundBuffer>();
        sound->name = std::string(name);
        // The job points into the SoundBuffer, which its unique_ptr keeps in place while `_sounds`
        // grows.
        _jobs.push_back({std::move(recipe), NoteShape{}, &sound->samples});
        _sounds.push_back(std::move(sound));
        // Runs parallel to `_sounds`: with five jobs already queued, this effect's job is the
        // sixth and its end is 6.
        _soundJobsEnd.push_back(_jobs.size());
    } else if (kind == "music") {
        auto track = std::make_unique<MusicTrack>();
        track->name = std::string(name);
        std::vector<MusicNoteRecipe> notes;
        if (!MusicTrackReader::Read(reader, value, *track, &notes)) return;
        // The notes are all in place now: their addresses hold from here on.
        for (MusicNoteRecipe& note : notes) _jobs.push_back({std::move(note.recipe), note.shape, &track->notes[note.note].samples});
        _tracks.push_back(std::move(track));
        _trackJobsEnd.push_back(_jobs.size());
    } else {
        reader.Fault("$.kind", "expected \"effect\" or \"music\", got " + DescribeJson(nlohmann::json(kind)));
    }
}

// Resumes after the last finished job, so a later load does not rebuild earlier sounds.
void SoundLibrary::RunJobs() {
    for (std::size_t i = _jobsDone.load(std::memory_order_relaxed); i < _jobs.size(); ++i) {
        SoundSynth::Build(_jobs[i].recipe, *_jobs[i].samples, _jobs[i].shape);
        {
            // The lock keeps the store from falling between a waiter's check and its sleep, where
            // the notification would be missed. The release order makes the samples visible to
            // whoever reads the new count.
            const std::lock_guard<std::mutex> lock(_mutex);
            _jobsDone.store(i + 1, std::memory_order_release);
        }
        _jobDone.notify_all();
    }
}

void SoundLibrary::WaitFor(std::size_t jobs) const {
    // Once the jobs are done, lookups take no lock.
    if (_jobsDone.load(std::memory_order_acquire) >= jobs) return;
    std::unique_lock<std::mutex> lock(_mutex);
    _jobDone.wait(lock, [&] { return _jobsDone.load(std::memory_order_acquire) >= jobs; });
}

void SoundLibrary::Finish() {
    if (_worker.joinable()) _worker.join();
}

// Waits for this sound's job and those queued before it. Among equal names the first loaded wins.
const SoundBuffer* SoundLibrary::FindSound(std::string_view name) const {
    for (std::size_t i = 0; i < _sounds.size(); ++i) {
        if (_sounds[i]->name != name) continue;
        WaitFor(_soundJobsEnd[i]);
        return _sounds[i].get();
    }
    return nullptr;
}

const MusicTrack* SoundLibrary::FindTrack(std::string_view name) const {
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        if (_tracks[i]->name != name) continue;
        WaitFor(_trackJobsEnd[i]);
        return _tracks[i].get();
    }
    return nullptr;
}

// Does not wait, so the worker may still be writing the notes' samples; IsBuilt tells when they
// can be read.
const MusicTrack* SoundLibrary::FindTrackUnbuilt(std::string_view name) const {
    for (const auto& track : _tracks) {
        if (track->name == name) return track.get();
    }
    return nullptr;
}

// Compares addresses, so a copy of a track counts as not built.
bool SoundLibrary::IsBuilt(const MusicTrack& track) const {
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        if (_tracks[i].get() == &track) return _jobsDone.load(std::memory_order_acquire) >= _trackJobsEnd[i];
    }
    return false;
}

std::size_t SoundLibrary::SampleCount() const {
    // The sizes below are settled only once the worker has finished the whole list.
    WaitFor(_jobs.size());
    std::size_t count = 0;
    for (const auto& sound : _sounds) count += sound->samples.size();
    for (const auto& track : _tracks) {
        for (const SoundBuffer& note : track->notes) count += note.samples.size();
    }
    return count;
}

} // namespace encore

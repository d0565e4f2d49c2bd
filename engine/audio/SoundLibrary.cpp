/*
 * Turns sound files into playable data held in two lists, effects and tracks. Load finds and reads
 * the files, and LoadText parses each text, picks a reader by its "kind" and appends the result
 * only if that reader succeeds. Effects are synthesised here, once their recipe has been read
 * without a fault. Lookups scan the lists by name.
 */
#include "engine/audio/SoundLibrary.h"

#include "engine/audio/MusicTrackReader.h"
#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"
#include "engine/data/JsonText.h"

#include <nlohmann/json.hpp>

namespace encore {
namespace {

// Sound files are small: a recipe is a few hundred bytes, a track a few kilobytes.
constexpr JsonLimits kSoundFileLimits{1u << 20, 32};

} // namespace

void SoundLibrary::Load(const AssetFolders& folders, DataErrors& errors) {
    // The folder and extension fix the lengths 7 and 5 cut off below: "sounds/Coin.json" has 16
    // characters, leaving 4 for "Coin". Change them together.
    for (const std::string& relative : folders.List("sounds", ".json")) {
        const auto file = folders.Find(relative);
        std::string text;
        if (!file || !AssetFolders::ReadText(file->real, text, kSoundFileLimits.maxBytes)) {
            // A file that was not found has no display path, so one is made up from the relative
            // path.
            errors.Add(file ? file->display : "assets/" + relative, "", "cannot be read");
            continue;
        }
        // "sounds/Coin.json" -> "Coin"
        const std::string name = relative.substr(7, relative.size() - 7 - 5);
        LoadText(name, file->display, text, errors);
    }
}

void SoundLibrary::LoadText(std::string_view name, const std::string& display, const std::string& text, DataErrors& errors) {
    const std::optional<nlohmann::json> parsed = ParseJsonText(text, display, errors, kSoundFileLimits);
    if (!parsed) return;
    const nlohmann::json& value = *parsed;
    const SoundJsonReader reader(errors, display);
    if (!reader.ExpectObject(value, "$")) return;
    std::string kind;
    if (!reader.String(value, "$", "kind", kind, true)) return;
    if (kind == "effect") {
        SoundRecipe recipe;
        // Passing "kind" keeps the recipe's key check from reporting it as unknown. Any fault
        // drops the effect, even where a clamped value could have been built.
        if (!SoundRecipeReader::Read(reader, value, "$", recipe, "kind")) return;
        auto sound = std::make_unique<SoundBuffer>();
        sound->name = std::string(name);
        SoundSynth::Build(recipe, sound->samples);
        _sounds.push_back(std::move(sound));
    } else if (kind == "music") {
        auto track = std::make_unique<MusicTrack>();
        track->name = std::string(name);
        if (!MusicTrackReader::Read(reader, value, *track)) return;
        _tracks.push_back(std::move(track));
    } else {
        reader.Fault("$.kind", "expected \"effect\" or \"music\", got " + DescribeJson(nlohmann::json(kind)));
    }
}

// Exact, case-sensitive match. Loading does not check for duplicates, so the first one loaded
// wins; effects and tracks may share a name.
const SoundBuffer* SoundLibrary::FindSound(std::string_view name) const {
    for (const auto& sound : _sounds) {
        if (sound->name == name) return sound.get();
    }
    return nullptr;
}

const MusicTrack* SoundLibrary::FindTrack(std::string_view name) const {
    for (const auto& track : _tracks) {
        if (track->name == name) return track.get();
    }
    return nullptr;
}

std::size_t SoundLibrary::SampleCount() const {
    std::size_t count = 0;
    for (const auto& sound : _sounds) count += sound->samples.size();
    for (const auto& track : _tracks) {
        for (const SoundBuffer& note : track->notes) count += note.samples.size();
    }
    return count;
}

} // namespace encore

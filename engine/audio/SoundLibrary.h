// Every sound of the game, built from the files under the assets' sounds/ folder: effect
// recipes ("kind": "effect") become one buffer each, music files ("kind": "music") a track with
// its notes. Built once at load and read-only afterwards: the mixer keeps plain pointers into it,
// so the library must outlive every mixer that plays from it.
#pragma once

#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundBuffer.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class SoundLibrary {
public:
    /// Reads and builds every sound file of the folders; one fault per bad field. A faulty file
    /// is left out, the others are kept.
    void Load(const AssetFolders& folders, DataErrors& errors);
    /// Reads and builds one file's text under the asset name ("Coin" for sounds/Coin.json).
    void LoadText(std::string_view name, const std::string& display, const std::string& text, DataErrors& errors);

    /// The effect or track by asset name; nullptr when there is none.
    const SoundBuffer* FindSound(std::string_view name) const;
    const MusicTrack* FindTrack(std::string_view name) const;

    /// Samples held by every buffer (effects and notes).
    std::size_t SampleCount() const;

private:
    // Owned through pointers: the addresses stay put as the lists grow.
    std::vector<std::unique_ptr<SoundBuffer>> _sounds;
    std::vector<std::unique_ptr<MusicTrack>> _tracks;
};

} // namespace encore

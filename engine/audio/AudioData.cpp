/*
 * Registers an asset check that loads a temporary SoundLibrary from the folders, purely to collect
 * its errors.
 */
#include "engine/audio/AudioData.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/data/DataRegistry.h"

namespace encore {

void RegisterAudioData(DataRegistry& registry) {
    registry.AddAssetCheck([](const AssetFolders& folders, DataErrors& errors) {
        SoundLibrary library;
        library.Load(folders, errors);
    });
}

} // namespace encore

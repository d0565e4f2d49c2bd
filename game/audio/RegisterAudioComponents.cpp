#include "game/audio/RegisterAudioComponents.h"

#include "engine/audio/AudioData.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "game/audio/EventSoundPlayer.h"
#include "game/audio/MusicDirector.h"
#include "game/audio/SoundEffect.h"

namespace encore {

void RegisterAudioComponents(DataRegistry& registry) {
    RegisterAudioData(registry);
    EventSoundPlayer::Register(registry);
    MusicDirector::Register(registry);
    // A folder that ships sounds ships every effect and track the game asks for (a folder of
    // other assets alone, without sounds, plays silently).
    registry.AddAssetCheck([](const AssetFolders& folders, DataErrors& errors) {
        if (folders.List("sounds", ".json").empty()) return;
        for (std::string_view name : kSoundEffectNames) {
            const std::string relative = "sounds/" + std::string(name) + ".json";
            if (!folders.Find(relative)) errors.Add("assets/" + relative, "", "missing: the game plays this effect");
        }
        for (std::string_view track : {MusicDirector::kHomeTrack, MusicDirector::kRunTrack}) {
            const std::string relative = "sounds/" + std::string(track) + ".json";
            if (!folders.Find(relative)) errors.Add("assets/" + relative, "", "missing: the game plays this music");
        }
    });
}

} // namespace encore

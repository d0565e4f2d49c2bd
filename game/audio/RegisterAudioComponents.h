// Registers the game's sound components (event sounds, music director) with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterAudioComponents(DataRegistry& registry);

} // namespace encore

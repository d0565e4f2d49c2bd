// Registers the check of the sound files with the data registry, so `encore validate` reports
// every bad field of a recipe or music file like any other asset's.
#pragma once

namespace encore {

class DataRegistry;

void RegisterAudioData(DataRegistry& registry);

} // namespace encore

// Registers the level construction components (generator, segments, corners, spawn point,
// biomes) and their enumerations with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterLevelComponents(DataRegistry& registry);

} // namespace encore

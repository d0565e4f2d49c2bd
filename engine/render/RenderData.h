// Registers the render components (fields, enums, limits) and the mesh asset names with the
// data registry, so templates and scenes can describe cameras, lights, mesh renderers,
// particle effects and 3D text.
#pragma once

namespace encore {

class DataRegistry;

void RegisterRenderData(DataRegistry& registry);

} // namespace encore

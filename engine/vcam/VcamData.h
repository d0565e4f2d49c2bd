// Registers the virtual-camera components (cameras, framing body, brain, shake source) and the
// blend styles with the data registry.
#pragma once

namespace encore {

class DataRegistry;

void RegisterVcamData(DataRegistry& registry);

} // namespace encore

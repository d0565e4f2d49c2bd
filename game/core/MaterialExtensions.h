// Switches a material of the standard lit shader between blend modes (the vanishing props
// fade out this way): "_Mode", the RenderType tag, blend factors, depth writes, the alpha
// keywords and the render queue.
#pragma once

#include "game/core/RenderMode.h"

namespace encore {

class Material;

struct MaterialExtensions {
    /// Sets "_Mode" to the mode's number, then the mode's properties; a number outside the
    /// enumeration sets "_Mode" only.
    static void ChangeRenderMode(Material& material, RenderMode mode);
};

} // namespace encore

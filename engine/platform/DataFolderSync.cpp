#include "engine/platform/DataFolderSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace encore {

void PersistDataFolder() {
#ifdef __EMSCRIPTEN__
    // web/page.js mounts the folder and owns the copying.
    EM_ASM({
        if (Module.persistDataFolder) Module.persistDataFolder();
    });
#endif
}

} // namespace encore

// Animator controllers on hostile text: parameters, layers, states, transitions and state
// behaviours read from the bytes. Every fault is reported, short, and never a crash.
#include "engine/anim/AnimData.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    static DataRegistry& registry = *[] {
        auto* r = new DataRegistry; // lives as long as the process
        RegisterAnimData(*r);
        return r;
    }();
    static const AssetFolders folders(fuzz::ScratchFolder());
    fuzz::WriteInput("controllers/Fuzz.json", fuzz::AsText(data, size));
    DataErrors errors;
    const bool read = AnimatorControllerLibrary::Read("Fuzz", registry, folders, errors) != nullptr;
    fuzz::Require(read || !errors.Empty(), "a controller was refused without a fault");
    fuzz::RequireShortMessages(errors);
    return 0;
}

// Sprite designs on hostile text: the vector shapes read from the bytes. Every fault is
// reported, short, and never a crash.
#include "engine/data/AssetFolders.h"
#include "engine/ui/SpriteAssetFiles.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    static const AssetFolders folders(fuzz::ScratchFolder());
    fuzz::WriteInput("sprites/Fuzz.json", fuzz::AsText(data, size));
    DataErrors errors;
    const bool read = SpriteAssetFiles::Read("Fuzz", folders, errors).has_value();
    fuzz::Require(read == errors.Empty(), "a sprite was refused without a fault, or read with one");
    fuzz::RequireShortMessages(errors);
    return 0;
}

// Material files on hostile text. Every fault is reported, short, and never a crash; a material
// is added exactly when its file has no fault.
#include "engine/render/RenderAssets.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    RenderAssets::Clear();
    const DataErrors errors = RenderAssets::LoadMaterial("Fuzz", std::string(fuzz::AsText(data, size)), "materials/Fuzz.json");
    fuzz::Require(errors.Empty() == (RenderAssets::FindMaterial("Fuzz") != nullptr), "a material was added with a fault");
    fuzz::RequireShortMessages(errors);
    return 0;
}

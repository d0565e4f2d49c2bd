// Templates and scenes on hostile text: the bytes are one template, checked the way `encore
// validate` checks it (built into a scratch scene with the engine's component types, then
// thrown away). Every fault is reported, short, and never a crash.
#include "engine/anim/AnimData.h"
#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/physics/PhysicsData.h"
#include "engine/render/RenderData.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiData.h"
#include "engine/vcam/VcamData.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    static DataRegistry& registry = *[] {
        Log::SetSink([](LogLevel, std::string_view) {});
        auto* r = new DataRegistry; // lives as long as the process
        RegisterPhysicsData(*r);
        RegisterRenderData(*r);
        RegisterAnimData(*r);
        RegisterUiData(*r);
        RegisterVcamData(*r);
        return r;
    }();
    static Runtime& runtime = *[] {
        auto* r = new Runtime; // lives as long as the process
        r->SetHeadless(true);
        return r;
    }();
    (void)runtime; // components built by the check find it as the current runtime
    static const AssetFolders folders(fuzz::ScratchFolder());
    fuzz::WriteInput("templates/Fuzz.json", fuzz::AsText(data, size));
    TemplateLibrary templates(registry, folders);
    DataErrors errors;
    templates.CheckTemplate("Fuzz", errors);
    fuzz::RequireShortMessages(errors);
    return 0;
}

// Language files on hostile text: the bytes are the list of languages (when they start with
// 'L') or the one language's term texts. Every fault is reported, short, and never a crash; the
// terms that load translate.
#include "engine/platform/Localization.h"
#include "engine/scene/Log.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    static Runtime& runtime = *[] {
        Log::SetSink([](LogLevel, std::string_view) {});
        auto* r = new Runtime; // lives as long as the process
        r->SetHeadless(true);
        return r;
    }();
    const std::string_view bytes = fuzz::AsText(data, size);
    const bool manifest = !bytes.empty() && bytes.front() == 'L';
    fuzz::WriteInput("localization/languages.json", manifest ? bytes.substr(1) : R"({"languages": ["English"]})");
    fuzz::WriteInput("localization/English.json", manifest ? R"({"UI/Loading": "Loading"})" : bytes);
    Localization& localization = runtime.GetService<Localization>();
    DataErrors errors;
    const bool clean = localization.Load(fuzz::ScratchFolder() / "localization", &errors);
    fuzz::Require(clean == errors.Empty(), "a language load reported success with faults");
    fuzz::RequireShortMessages(errors);
    for (const std::string& language : localization.Languages()) localization.SetCurrentLanguage(language);
    (void)localization.Translate("UI/Loading");
    return 0;
}

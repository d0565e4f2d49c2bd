// The save store on hostile files: the bytes become the stored record (and, split at the first
// NUL, its backup). Loading never crashes, whatever it loads is a record the game reads field
// by field, and what the game then saves is read back exactly.
#include "engine/platform/KeyValueStoreDesktop.h"
#include "engine/scene/Log.h"
#include "fuzz/FuzzInput.h"
#include "game/config/SaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    static const bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::filesystem::path folder = fuzz::ScratchFolder() / "data";
    std::filesystem::remove_all(folder);
    const std::string_view bytes = fuzz::AsText(data, size);
    const std::size_t split = bytes.find('\0');
    fuzz::WriteInput("data/SaveData.json", bytes.substr(0, split));
    if (split != std::string_view::npos) fuzz::WriteInput("data/SaveData.json.bak", bytes.substr(split + 1));

    KeyValueStoreDesktop store(folder);
    const std::optional<nlohmann::json> loaded = store.Read("SaveData", nlohmann::json::value_t::object);
    std::vector<std::string> faults;
    const SaveData record = SaveData::FromJson(loaded.value_or(nlohmann::json::object()), &faults);
    if (!faults.empty()) store.KeepAside("SaveData");
    for (const std::string& fault : faults) fuzz::Require(fault.size() < fuzz::kMaxMessage, "a field fault repeats its input");

    const nlohmann::json saved = record.ToJson();
    fuzz::Require(store.Write("SaveData", saved), "a loaded record could not be saved again");
    KeyValueStoreDesktop reopened(folder);
    const std::optional<nlohmann::json> back = reopened.Read("SaveData", nlohmann::json::value_t::object);
    fuzz::Require(back.has_value() && *back == saved, "a saved record did not read back as written");
    fuzz::Require(SaveData::FromJson(*back) == record, "a saved record read back as another record");
    return 0;
}

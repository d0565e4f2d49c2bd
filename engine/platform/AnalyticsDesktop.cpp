/*
 * Turns each event into one line of JSON and appends it, opening the file anew per call so no
 * handle stays open between events.
 */
#include "engine/platform/AnalyticsDesktop.h"

#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

namespace encore {

AnalyticsDesktop::AnalyticsDesktop(std::filesystem::path folder) : _folder(std::move(folder)) {}

void AnalyticsDesktop::Send(const AnalyticsEvent& event) {
    const std::string line = event.ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    bool written = false;
    // An empty folder counts as a failed write, so it takes the same single warning as a disk
    // error.
    if (!_folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(_folder, ec);
        std::ofstream out(FilePath(), std::ios::binary | std::ios::app);
        out << line;
        out.flush();
        written = !ec && out.good();
    }
    if (!written && !_reportedFailure) {
        _reportedFailure = true;
        Log::Warning("Analytics: cannot append to " + FilePath().string() + " (reported once)");
    }
}

} // namespace encore

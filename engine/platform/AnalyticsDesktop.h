// Desktop analytics: appends each call as one JSON line to `analytics.jsonl` in the data
// folder (created when missing). A file that cannot be written is reported once and the calls
// are then only counted.
#pragma once

#include "engine/platform/Analytics.h"

#include <filesystem>

namespace encore {

class AnalyticsDesktop : public AnalyticsBackend {
public:
    explicit AnalyticsDesktop(std::filesystem::path folder);

    void Send(const AnalyticsEvent& event) override;

    /// The JSON lines file.
    std::filesystem::path FilePath() const { return _folder / "analytics.jsonl"; }

private:
    std::filesystem::path _folder;
    bool _reportedFailure = false;
};

} // namespace encore

/*
 * Builds an event for each level start or finish and passes it straight to the current backend,
 * keeping no queue or copy of its own. The JSON form is made by the event itself, separately from
 * sending.
 */
#include "engine/platform/Analytics.h"

#include "engine/platform/AnalyticsDesktop.h"
#include "engine/platform/DataDirectory.h"

#include <nlohmann/json.hpp>

namespace encore {

nlohmann::json AnalyticsEvent::ToJson() const {
    nlohmann::json out;
    out["event"] = kind == Kind::GameStarted ? "GameStarted" : "GameFinished";
    out["level"] = levelNumber;
    if (kind == Kind::GameFinished) {
        out["levelComplete"] = levelComplete;
        out["score"] = score;
        // Set before the loop so that a finish without properties still carries an empty object
        // rather than lacking the key.
        out["properties"] = nlohmann::json::object();
        for (const auto& [name, value] : properties) out["properties"][name] = value;
    }
    return out;
}

Analytics::Analytics(Runtime& runtime) : _runtime(&runtime) {}

Analytics::~Analytics() = default;

// The previous backend is destroyed here; passing null makes the next event create the desktop
// one.
void Analytics::SetBackend(std::unique_ptr<AnalyticsBackend> backend) { _backend = std::move(backend); }

AnalyticsBackend& Analytics::Backend() {
    // Created on first use, so a backend installed before any event means the data directory is
    // never asked for here.
    if (!_backend) _backend = std::make_unique<AnalyticsDesktop>(_runtime->GetService<DataDirectory>().Path());
    return *_backend;
}

void Analytics::GameStarted(const std::string& levelNumber) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::GameStarted;
    event.levelNumber = levelNumber;
    Backend().Send(event);
}

void Analytics::GameFinished(bool levelComplete, int score, const std::string& levelNumber,
                             const AnalyticsProperties& properties) {
    AnalyticsEvent event;
    event.kind = AnalyticsEvent::Kind::GameFinished;
    event.levelNumber = levelNumber;
    event.levelComplete = levelComplete;
    event.score = score;
    event.properties = properties;
    Backend().Send(event);
}

} // namespace encore

// Analytics: the two calls the game reports, game started (level number as text) and game
// finished (level complete, score, level number, extra properties). Desktop appends them as
// JSON lines to `analytics.jsonl` in the data directory (AnalyticsDesktop); tests record them
// (AnalyticsRecording).
#pragma once

#include "engine/scene/Runtime.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>

namespace encore {

/// Extra properties of a game-finished call, by name.
using AnalyticsProperties = std::map<std::string, std::string>;

/// One reported call.
struct AnalyticsEvent {
    enum class Kind { GameStarted, GameFinished };
    Kind kind = Kind::GameStarted;
    std::string levelNumber;        ///< the level as text ("1")
    bool levelComplete = false;     ///< game finished only
    int score = 0;                  ///< game finished only
    AnalyticsProperties properties; ///< game finished only

    /// {"event":"GameStarted","level":"1"} or {"event":"GameFinished","level":"1",
    /// "levelComplete":true,"score":0,"properties":{...}}.
    nlohmann::json ToJson() const;
    friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

/// Receives the calls.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

class Analytics : public Service {
public:
    /// Until a backend is set, the first call opens the desktop backend in the runtime's
    /// DataDirectory.
    explicit Analytics(Runtime& runtime);
    ~Analytics() override;

    void SetBackend(std::unique_ptr<AnalyticsBackend> backend);
    AnalyticsBackend& Backend();

    void GameStarted(const std::string& levelNumber);
    void GameFinished(bool levelComplete, int score, const std::string& levelNumber,
                      const AnalyticsProperties& properties = {});

private:
    Runtime* _runtime;
    std::unique_ptr<AnalyticsBackend> _backend;
};

} // namespace encore

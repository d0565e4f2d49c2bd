// Advertising: whether a rewarded video is ready to be shown, and a notification when that
// changes (the game's rewarded-video entry listens). Desktop shows no adverts, so nothing is ever
// available (AdvertisingDesktop); tests drive availability by hand (AdvertisingRecording).
#pragma once

#include "engine/scene/Runtime.h"

#include <functional>
#include <memory>
#include <vector>

namespace encore {

/// An advert network.
class AdvertisingBackend {
public:
    /// Called by the backend whenever a rewarded video becomes ready (true) or stops being (false).
    using AvailabilityChanged = std::function<void(bool available)>;

    virtual ~AdvertisingBackend() = default;
    virtual bool RewardedVideoAvailable() const = 0;
    /// The advertising service installs its callback here (one at a time).
    virtual void SetAvailabilityCallback(AvailabilityChanged callback) = 0;
};

class Advertising : public Service {
public:
    using Listener = std::function<void(bool available)>;

    /// Starts with the desktop backend.
    explicit Advertising(Runtime& runtime);
    ~Advertising() override;

    void SetBackend(std::unique_ptr<AdvertisingBackend> backend);

    bool IsRewardedVideoAvailable() const { return _backend->RewardedVideoAvailable(); }
    /// Listeners hear every availability report, in the order they were added; the id removes
    /// one (a listener owned by a component must be removed when the component is destroyed).
    int AddRewardedVideoListener(Listener listener);
    void RemoveRewardedVideoListener(int id);

private:
    void Report(bool available);

    struct Entry {
        int id;
        Listener listener;
    };
    std::unique_ptr<AdvertisingBackend> _backend;
    std::vector<Entry> _listeners;
    int _nextId = 1;
};

} // namespace encore

// Process-wide switches of the developer scene "DebugMenu": the three advert switches and the
// analytics switch. The game flow reads SendAnalyticsEvent in debug builds (off: no analytics
// calls); the scene's toggles copy their states into these statics.
#pragma once

namespace encore {

class DebugMenuController {
public:
    static inline bool ShowInterstitialAds = true;
    static inline bool ShowRewardedAds = true;
    static inline bool ShowBannerAds = true;
    /// Debug builds send analytics calls only while this is on.
    static inline bool SendAnalyticsEvent = false;
};

} // namespace encore

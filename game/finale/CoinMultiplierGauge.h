// A user-interface gauge whose cursor swings from one end to the other and back; the zone
// under the cursor selects a coin multiplier from 2 (the ends) to 5 (the centre). The host
// screen starts the swing, is told each multiplier change, and stops the cursor on request.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace encore {

class DataRegistry;
class Node;

class CoinMultiplierGauge final : public Component {
public:
    /// Seconds of one swing from one end to the other.
    static constexpr float kSwingDuration = 0.6f;

    /// The multiplier of the zone at swing progress p (0..1): 5 within 0.1 of the centre, 4
    /// within 0.25, 3 within 0.4, else 2; a boundary belongs to the higher multiplier.
    static int MultiplierAt(float progress);

    /// Starts a new swing from one end; reports NowMultiplier at once and then every change.
    void StartCursor(std::function<void(int)> onValueChanged);
    /// Freezes the cursor where it is and pulses its image.
    void StopCursor();

    /// True while the cursor is not swinging (also before the first start).
    bool IsStopped() const { return _isStopped; }
    /// The multiplier under the cursor; 2 before the first start.
    int NowMultiplier() const { return _nowMultiplier; }
    /// The swing's current progress, 0..1.
    float Progress() const { return _progress; }

    std::string_view TypeName() const override { return "CoinMultiplierGauge"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetCursorAngle(float degrees);

    float _cursorMoveAngle = 180.0f; ///< total swing, degrees, centred on zero
    Ref<Node> _cursorRect;
    Ref<Node> _cursorImage;
    bool _isStopped = true;
    int _nowMultiplier = 2;
    float _cursorDefaultAngle = 0.0f;
    float _progress = 0.0f;
    Tween _gaugeTween;
    std::function<void(int)> _onValueChanged;
};

} // namespace encore

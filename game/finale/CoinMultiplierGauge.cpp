/*
 * Swings a cursor by tweening a progress value between 0 and 1 without end. Each tween update
 * turns that progress into an angle and a multiplier, and calls the host back only when the
 * multiplier changes. Stopping pauses the tween, so progress and multiplier stay readable as the
 * final choice.
 */
#include "game/finale/CoinMultiplierGauge.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "game/core/ParamType.h"
#include "game/core/TransformExtensions.h"

#include <cmath>

namespace encore {

void CoinMultiplierGauge::Register(DataRegistry& r) {
    r.Component<CoinMultiplierGauge>("CoinMultiplierGauge")
        .Field("_cursorMoveAngle", &CoinMultiplierGauge::_cursorMoveAngle)
        .Field("_cursorRect", &CoinMultiplierGauge::_cursorRect)
        .Field("_cursorImage", &CoinMultiplierGauge::_cursorImage);
}

int CoinMultiplierGauge::MultiplierAt(float progress) {
    // Distance from the centre makes both halves alike: progress 0.2 and 0.8 are both 0.3 away and
    // give 3.
    const float m = std::fabs(progress - 0.5f);
    if (m <= 0.1f) return 5;
    if (m <= 0.25f) return 4;
    if (m <= 0.4f) return 3;
    return 2;
}

void CoinMultiplierGauge::OnCreate() {
    // Half the swing lies on each side of zero: 180 degrees run from -90 to 90.
    _cursorDefaultAngle = -_cursorMoveAngle * 0.5f;
    SetCursorAngle(_cursorDefaultAngle);
}

// The tween's callbacks hold a pointer to this component, so it must not outlive it.
void CoinMultiplierGauge::OnDestroy() { _gaugeTween.Kill(); }

void CoinMultiplierGauge::SetCursorAngle(float degrees) {
    if (Node* cursor = _cursorRect.Get()) TransformExtensions::SetLocalRotation(*cursor, ParamType::Z, degrees);
}

void CoinMultiplierGauge::StartCursor(std::function<void(int)> onValueChanged) {
    _isStopped = false;
    _onValueChanged = std::move(onValueChanged);
    // On a restart this reports the multiplier held from the previous swing; the first update
    // corrects it if the zone differs.
    if (_onValueChanged) _onValueChanged(_nowMultiplier);
    // The old tween goes first, otherwise two would write the same progress.
    _gaugeTween.Kill();
    _progress = 0.0f;
    _gaugeTween = TweenTo<float>([this] { return _progress; }, [this](float p) { _progress = p; }, 1.0f, kSwingDuration)
                      .SetEase(Ease::InOutQuad)
                      .SetLoops(-1, LoopType::Yoyo)
                      .SetTarget(*this)
                      .OnUpdate([this] {
                          SetCursorAngle(_cursorDefaultAngle + _cursorMoveAngle * _progress);
                          const int multiplier = MultiplierAt(_progress);
                          if (multiplier != _nowMultiplier) {
                              _nowMultiplier = multiplier;
                              if (_onValueChanged) _onValueChanged(_nowMultiplier);
                          }
                      });
}

void CoinMultiplierGauge::StopCursor() {
    _isStopped = true;
    _gaugeTween.Pause();
    if (Node* image = _cursorImage.Get()) {
        // Two yoyo loops grow the image and bring it back, 0.2 seconds in total.
        TweenScale(*image, 1.15f, 0.1f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    }
}

} // namespace encore

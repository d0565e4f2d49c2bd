// The coin counter widget: a coin icon and the balance as a plain decimal number. The home,
// playing and result windows and the skin shop reuse it; the playing window counts picked coins
// on it without touching the saved balance.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <optional>
#include <string_view>

namespace encore {

class DataRegistry;
class TextLabel;

class StoredCoinArea final : public Component {
public:
    /// The coin icon's rectangle; the flying coin image aims at it.
    RectTransform* CoinImageRect() const { return _coinImageRect.Get(); }

    /// Shows the saved StoredCoin.
    void Refresh();
    /// Shows `value` (a count-up then starts from it).
    void Show(std::int32_t value);
    /// Adds `value` to the shown number; a text that is not a 32-bit integer stays unchanged.
    void Increment(int value);
    /// Pulses the coin icon (scale 1.4 and back, 0.15 s).
    void RippleIcon();
    /// Pulses the whole widget (scale 1.1 and back, 0.2 s).
    void RippleView();
    /// After `delay` seconds counts the shown number up by `value` over `animTime` seconds,
    /// then calls `onComplete` (when given).
    void IncrementalAnimation(int value, float animTime, float delay, std::function<void()> onComplete = {});

    /// The shown text read as a 32-bit decimal integer (no sign other than a leading '-', no
    /// blanks, no grouping); empty when it is not one.
    static std::optional<int> ParseCount(std::string_view text);

    std::string_view TypeName() const override { return "StoredCoinArea"; }
    static void Register(DataRegistry& registry);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    Ref<RectTransform> _coinImageRect;
    Ref<TextLabel> _coinText;
    Tween _countTween;
};

} // namespace encore

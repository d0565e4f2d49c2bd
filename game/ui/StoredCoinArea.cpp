/*
 * Uses the label's own text as the counter's state: Refresh and Show overwrite it, while Increment
 * and IncrementalAnimation read it back through ParseCount and add to it. The saved balance is
 * read in Refresh and not written here, so enabling the widget replaces whatever was counted on
 * it.
 */
#include "game/ui/StoredCoinArea.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/ValueTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/GameSounds.h"
#include "game/config/SaveDataManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

namespace encore {

void StoredCoinArea::Register(DataRegistry& registry) {
    registry.Component<StoredCoinArea>("StoredCoinArea")
        .Field("_coinImageRect", &StoredCoinArea::_coinImageRect)
        .Field("_coinText", &StoredCoinArea::_coinText);
}

std::optional<int> StoredCoinArea::ParseCount(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars takes no leading plus, so one is dropped here. The look at the next
    // character keeps "+-5" from passing as -5, and a lone "+" stays and fails below.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be used up: " +12 " gives 12, but "1,200" stops at the comma and
    // gives nothing, as does a number too large for int.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

void StoredCoinArea::OnEnable() { Refresh(); }

// The running count would otherwise go on writing to the label and could still call its
// completion.
void StoredCoinArea::OnDestroy() { _countTween.Kill(); }

void StoredCoinArea::Refresh() {
    TextLabel* text = _coinText.Get();
    SaveDataManager* save = SaveDataManager::Instance();
    if (text && save) text->SetText(std::to_string(save->Data().StoredCoin));
}

void StoredCoinArea::Show(std::int32_t value) {
    if (TextLabel* text = _coinText.Get()) text->SetText(std::to_string(value));
}

void StoredCoinArea::Increment(int value) {
    TextLabel* text = _coinText.Get();
    if (!text) return;
    const std::optional<int> shown = ParseCount(text->Text());
    if (!shown) return;
    // Summed in 64 bits and then clamped, so 2147483647 plus 1 stays at 2147483647 and does not
    // wrap.
    const std::int64_t sum = static_cast<std::int64_t>(*shown) + value;
    GameSounds::Play(SoundEffect::CountUp);
    text->SetText(std::to_string(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void StoredCoinArea::RippleIcon() {
    RectTransform* icon = _coinImageRect.Get();
    if (!icon) return;
    Node& node = icon->GetNode();
    // Rewinding before the kill restores the resting scale. A pulse cut off at 1.2 would otherwise
    // become the scale that the next one returns to.
    RewindTweens(node);
    KillTweens(node);
    TweenScale(node, 1.4f, 0.075f).SetLoops(2, LoopType::Yoyo);
}

void StoredCoinArea::RippleView() {
    Node& node = GetNode();
    RewindTweens(node);
    KillTweens(node);
    TweenScale(node, 1.1f, 0.1f).SetLoops(2, LoopType::Yoyo);
}

void StoredCoinArea::IncrementalAnimation(int value, float animTime, float delay, std::function<void()> onComplete) {
    TextLabel* text = _coinText.Get();
    if (!text) return;
    // The count starts from the number on the label at the call, not from the goal of a count
    // still running: at 60 on the way to 100, adding 50 ends at 110. Unreadable text counts from
    // 0, where Increment would leave it alone.
    const int from = ParseCount(text->Text()).value_or(0);
    const int to = static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(from) + value,
                                                             std::numeric_limits<int>::min(),
                                                             std::numeric_limits<int>::max()));
    Ref<TextLabel> label(text);
    _countTween.Kill();
    _countTween = TweenTo<int>([from] { return from; },
                               [label](int v) {
                                   if (label) label->SetText(std::to_string(v));
                               },
                               to, animTime)
                      .SetEase(Ease::Linear)
                      .SetDelay(delay)
                      .SetTarget(*this);
    if (onComplete) _countTween.OnComplete(std::move(onComplete));
}

} // namespace encore

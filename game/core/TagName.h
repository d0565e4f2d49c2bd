// Tags that the game looks up or compares (Node::Tag, Runtime::FindWithTag).
#pragma once

#include <string_view>

namespace encore {

// Keeps the tag strings as compile-time constants, so that lookups and comparisons share one
// spelling. Tags are plain text and string_view equality is exact and case-sensitive, so a
// constant must match the tag stored on the node: "goalLine" does not equal GoalLine, and the
// compiler cannot notice the difference. The constants view string literals, which last for the
// whole process, so a copied view never dangles.
struct TagName {
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view GoalLine = "GoalLine";
    static constexpr std::string_view GainPointUIPos = "GainPointUIPos";
    static constexpr std::string_view LosePointUIPos = "LosePointUIPos";
    static constexpr std::string_view GoodItem = "GoodItem";
    static constexpr std::string_view BadItem = "BadItem";
    static constexpr std::string_view InteractiveCharacter = "InteractiveCharacter";
    static constexpr std::string_view SegmentJointEnterTrigger = "SegmentJointEnterTrigger";
    static constexpr std::string_view PopularityLoseField = "PopularityLoseField";
    static constexpr std::string_view DivePoint = "DivePoint";
    static constexpr std::string_view StageEnterPoint = "StageEnterPoint";
    static constexpr std::string_view BonusMultiplierTrigger = "BonusMultiplierTrigger";
    static constexpr std::string_view AudienceSeatsGround = "AudienceSeatsGround";
    static constexpr std::string_view StageFinishPos = "StageFinishPos";
    static constexpr std::string_view PlayingWindow = "PlayingWindow";
    static constexpr std::string_view ResultWindow = "ResultWindow";
    static constexpr std::string_view SkinDisplay = "SkinDisplay";
    static constexpr std::string_view UICamera = "UICamera";
};

} // namespace encore

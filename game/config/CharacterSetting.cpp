/*
 * Describes to the data registry how a character tuning record is stored and which values a loaded
 * one may hold. Register binds each stored key to a private member, then attaches a check that
 * looks at the finished record as a whole, since one limit depends on another field. The check
 * collects faults instead of stopping at the first, so one pass can report several bad keys.
 * FormatNumber serves its messages about float values.
 */
#include "game/config/CharacterSetting.h"

#include "engine/data/DataRegistry.h"

#include <sstream>
#include <string>
#include <utility>

namespace encore {
namespace {

// Used instead of std::to_string, which prints a fixed six decimals: -0.0000001 would read as
// "-0.000000" and look valid in a message, while the stream gives "-1e-07".
std::string FormatNumber(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

void CharacterSetting::Register(DataRegistry& registry) {
    // One registration serves both the normal and the creative asset, because GameSetting reads
    // each as this same type; a limit changed here affects both. The check can read private
    // members since the lambda is written inside a member function. Sideways speeds, lean limits
    // and the camera additions have no limit here and may take either sign.
    registry.Settings<CharacterSetting>("CharacterSetting")
        .Field("_moveThrustOnGround", &CharacterSetting::_moveThrustOnGround)
        .Field("_hMoveSpeedOnGround", &CharacterSetting::_hMoveSpeedOnGround)
        .Field("_hMoveSmoothnessOnGround", &CharacterSetting::_hMoveSmoothnessOnGround)
        .Field("_hMoveDisLimitOnGround", &CharacterSetting::_hMoveDisLimitOnGround)
        .Field("_charRotLimitYOnGround", &CharacterSetting::_charRotLimitYOnGround)
        .Field("_charRotSpeedYOnGround", &CharacterSetting::_charRotSpeedYOnGround)
        .Field("_moveThrustOnLoseField", &CharacterSetting::_moveThrustOnLoseField)
        .Field("_hMoveSpeedOnLoseField", &CharacterSetting::_hMoveSpeedOnLoseField)
        .Field("_hMoveSmoothnessOnLoseField", &CharacterSetting::_hMoveSmoothnessOnLoseField)
        .Field("_hMoveDisLimitOnLoseField", &CharacterSetting::_hMoveDisLimitOnLoseField)
        .Field("_charRotLimitYOnLoseField", &CharacterSetting::_charRotLimitYOnLoseField)
        .Field("_charRotSpeedYOnLoseField", &CharacterSetting::_charRotSpeedYOnLoseField)
        .Field("_stackValueMax", &CharacterSetting::_stackValueMax)
        .Field("_defaultStackCount", &CharacterSetting::_defaultStackCount)
        .Field("_moveThrustOnDiveEndGame", &CharacterSetting::_moveThrustOnDiveEndGame)
        .Field("_hMoveSpeedOnDiveEndGame", &CharacterSetting::_hMoveSpeedOnDiveEndGame)
        .Field("_hMoveDisLimitOnDiveEndGame", &CharacterSetting::_hMoveDisLimitOnDiveEndGame)
        .Field("_charRotLimitYOnDiveEndGame", &CharacterSetting::_charRotLimitYOnDiveEndGame)
        .Field("_charRotSpeedYOnDiveEndGame", &CharacterSetting::_charRotSpeedYOnDiveEndGame)
        .Field("_additionalCameraDisPerPopularityPhase", &CharacterSetting::_additionalCameraDisPerPopularityPhase)
        .Field("_additionalCameraRotXPerPopularityPhase", &CharacterSetting::_additionalCameraRotXPerPopularityPhase)
        .Field("_requiredPickCountPerPraise", &CharacterSetting::_requiredPickCountPerPraise)
        .Validate([](const CharacterSetting& s, Validation& v) {
            // Popularity is clamped to 0..max and its phase is value / max: max 0 divides by zero.
            if (s._stackValueMax < 1) v.Error("_stackValueMax", "expected at least 1, got " + std::to_string(s._stackValueMax));
            // Tested only once the maximum itself is usable, so a bad maximum gives one error and
            // not a second, misleading one. With a maximum of 100, a start of 120 is refused; with
            // a maximum of 0, a start of 5 adds nothing here.
            if (s._stackValueMax >= 1 && (s._defaultStackCount < 0 || s._defaultStackCount > s._stackValueMax)) {
                v.Error("_defaultStackCount", "expected 0 to _stackValueMax (" + std::to_string(s._stackValueMax) +
                                                  "), got " + std::to_string(s._defaultStackCount));
            }
            // The steering clamps to +/- a limit, interpolates by a factor and rotates by a step:
            // a negative value sends the character away from its target instead of towards it.
            const std::pair<const char*, float> nonNegative[] = {
                {"_hMoveDisLimitOnGround", s._hMoveDisLimitOnGround},
                {"_hMoveSmoothnessOnGround", s._hMoveSmoothnessOnGround},
                {"_charRotSpeedYOnGround", s._charRotSpeedYOnGround},
                {"_hMoveDisLimitOnLoseField", s._hMoveDisLimitOnLoseField},
                {"_hMoveSmoothnessOnLoseField", s._hMoveSmoothnessOnLoseField},
                {"_charRotSpeedYOnLoseField", s._charRotSpeedYOnLoseField},
                {"_hMoveDisLimitOnDiveEndGame", s._hMoveDisLimitOnDiveEndGame},
                {"_charRotSpeedYOnDiveEndGame", s._charRotSpeedYOnDiveEndGame},
            };
            // Zero passes: a smoothness, clamp or rotation step of 0 holds still but does not
            // reverse. The name in each pair is the stored key, so the error points at the entry
            // to edit.
            for (const auto& [name, value] : nonNegative) {
                if (value < 0.0f) v.Error(name, "expected a number of at least 0, got " + FormatNumber(value));
            }
            // A forward speed of 0 or less never reaches the goal: the run could not end.
            const std::pair<const char*, float> positive[] = {
                {"_moveThrustOnGround", s._moveThrustOnGround},
                {"_moveThrustOnLoseField", s._moveThrustOnLoseField},
                {"_moveThrustOnDiveEndGame", s._moveThrustOnDiveEndGame},
            };
            // The negated comparison also refuses NaN, for which value <= 0 would be false. The
            // member default of 0 fails too, so a speed left at its default is reported.
            for (const auto& [name, value] : positive) {
                if (!(value > 0.0f)) v.Error(name, "expected a speed above 0, got " + FormatNumber(value));
            }
        });
}

} // namespace encore

// The rule for preset names typed into the developer menu. A name becomes a key of the stored
// presets record, so it is checked where it enters: 1..32 characters of letters, digits, spaces
// and - _ . ( ), neither starting nor ending with a space.
#pragma once

#include <string>
#include <string_view>

namespace encore {

enum class PresetNameVerdict {
    Valid,
    Empty,   ///< nothing but white space
    Invalid, ///< too long, or a character outside the allowed set
};

class PresetNameRule {
public:
    /// Longest accepted name, characters.
    static constexpr std::size_t kMaxLength = 32;

    /// Judges a typed name; for Invalid, `why` (when given) says what is wrong.
    static PresetNameVerdict Check(std::string_view name, std::string* why = nullptr);
};

} // namespace encore

/*
 * Sorts a typed name into valid, empty or invalid, and writes a reason only for the invalid case.
 * Tests run from cheapest meaning to finest, and the first failure decides.
 */
#include "game/devmenu/PresetNameRule.h"

namespace encore {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool IsAllowed(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c == '.' || c == '(' || c == ')';
}

} // namespace

PresetNameVerdict PresetNameRule::Check(std::string_view name, std::string* why) {
    bool blank = true;
    // A name of length zero never enters the loop, so it counts as blank too.
    for (char c : name) blank = blank && IsWhiteSpace(c);
    if (blank) return PresetNameVerdict::Empty;
    auto refuse = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return PresetNameVerdict::Invalid;
    };
    if (name.size() > kMaxLength) return refuse("longer than " + std::to_string(kMaxLength) + " characters");
    for (char c : name) {
        if (!IsAllowed(c)) return refuse("only letters, digits, spaces and - _ . ( ) are allowed");
    }
    // The blank test has already returned for a zero-length name, so front() and back() have a
    // character to read.
    if (name.front() == ' ' || name.back() == ' ') return refuse("starts or ends with a space");
    return PresetNameVerdict::Valid;
}

} // namespace encore

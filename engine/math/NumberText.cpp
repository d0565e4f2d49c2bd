#include "engine/math/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace encore::number_text {

namespace {

// The plain decimal form charconv reads: an optional '-', then digits (with an optional point
// and exponent), "inf"/"infinity" or "nan"; never a blank, a '+' or a "0x" prefix.
bool StartsPlain(std::string_view text) {
    const std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    if (i >= text.size()) return false;
    const char c = text[i];
    return (c >= '0' && c <= '9') || c == '.' || c == 'i' || c == 'I' || c == 'n' || c == 'N';
}

// "0x…" is the number 0 followed by other text, as charconv reads it.
bool HexPrefixed(std::string_view text) {
    const std::size_t i = text.empty() || text[0] != '-' ? 0 : 1;
    return text.size() > i + 1 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X');
}

// The C functions read in the program's locale, which Encore leaves at "C" (a '.' decimal point).
template <class T, class Convert>
std::size_t ReadC(std::string_view text, T& value, Convert convert) {
    if (!StartsPlain(text)) return 0;
    if (HexPrefixed(text)) {
        value = text[0] == '-' ? -T{0} : T{0};
        return text[0] == '-' ? 2 : 1;
    }
    const std::string copy(text.substr(0, 400)); // the C functions want a terminated string
    char* end = nullptr;
    errno = 0;
    const T read = convert(copy.c_str(), &end);
    const std::size_t used = static_cast<std::size_t>(end - copy.c_str());
    if (used == 0) return 0;
    // Overflow is out of range; so is an underflow to zero from a number that was not zero.
    if (errno == ERANGE && (std::isinf(read) || read == T{0})) return 0;
    value = read;
    return used;
}

} // namespace

std::size_t ReadWithCLibrary(std::string_view text, double& value) {
    return ReadC(text, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::size_t ReadWithCLibrary(std::string_view text, float& value) {
    return ReadC(text, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::string ShortestTextWithCLibrary(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[48];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        float back = 0.0f;
        if (ReadWithCLibrary(buffer, back) && back == value) break;
    }
    return buffer;
}

#if defined(__cpp_lib_to_chars)

std::size_t Read(std::string_view text, double& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - text.data()) : 0;
}

std::size_t Read(std::string_view text, float& value) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc{} ? static_cast<std::size_t>(r.ptr - text.data()) : 0;
}

std::string ShortestText(float value) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, r.ptr);
}

#else

std::size_t Read(std::string_view text, double& value) { return ReadWithCLibrary(text, value); }
std::size_t Read(std::string_view text, float& value) { return ReadWithCLibrary(text, value); }
std::string ShortestText(float value) { return ShortestTextWithCLibrary(value); }

#endif

} // namespace encore::number_text

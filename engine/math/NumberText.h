// Floating-point numbers as text, for files and command lines: reading a number written in the
// plain decimal form (no leading blank or '+', no hexadecimal; "inf" and "nan" are read), and the
// shortest text that reads back as the same float. The standard library's charconv does the work
// where it reads and writes floating point; elsewhere (the browser build's library) the C
// library's conversions do it under the same rules.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace encore::number_text {

/// Reads a number at the start of `text`: the count of characters it takes, or 0 (and `value`
/// unchanged) when `text` does not start with one or it is out of range.
std::size_t Read(std::string_view text, double& value);
std::size_t Read(std::string_view text, float& value);
/// True when the whole of `text` is one number.
template <class T>
bool ReadWhole(std::string_view text, T& value) {
    T read{};
    if (text.empty() || Read(text, read) != text.size()) return false;
    value = read;
    return true;
}
/// The shortest text that Read turns back into exactly `value`.
std::string ShortestText(float value);

/// The same reading and writing through the C library alone (what the functions above use where
/// charconv lacks floating point; the tests hold the two to the same results).
std::size_t ReadWithCLibrary(std::string_view text, double& value);
std::size_t ReadWithCLibrary(std::string_view text, float& value);
std::string ShortestTextWithCLibrary(float value);

} // namespace encore::number_text

// UTF-8 decoding and encoding for text labels and typed text. Malformed bytes decode to
// U+FFFD, so text from outside never derails layout.
#pragma once

#include <string>
#include <string_view>

namespace encore::utf8 {

/// Decodes the code point at `pos` and advances `pos` past it.
char32_t Next(std::string_view text, std::size_t& pos);
/// Appends the encoding of a code point (invalid ones become U+FFFD).
void Append(std::string& out, char32_t cp);
/// True when the whole text is well-formed UTF-8.
bool IsValid(std::string_view text);
/// Number of code points.
std::size_t Length(std::string_view text);
/// Removes the last code point.
void PopBack(std::string& text);

} // namespace encore::utf8

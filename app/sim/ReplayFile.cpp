/*
 * Stores pointer input as runs of equal frames and converts it to and from text. Append grows the
 * last span or starts a new one, and a Cursor walks the spans frame by frame without changing the
 * recording. Save writes what ToText builds; Load reads the whole file and hands it to FromText,
 * which replaces the object only when every line is valid. A Cursor points at its ReplayFile,
 * which must outlive it.
 */
#include "app/sim/ReplayFile.h"

#include "engine/data/AssetFolders.h"
#include "engine/math/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace encore::app {

namespace {

constexpr std::string_view kMagic = "encore-replay 1";
constexpr std::uint64_t kMaxFrames = 1ULL << 32; // about two years of frames at 60 per second
constexpr float kMaxCoordinate = 65536.0f;
constexpr std::size_t kMaxFileBytes = 64u * 1024u * 1024u; // a recording read whole, never more

// Shortest text that reads back as the same float.
std::string FloatText(float v) { return number_text::ShortestText(v); }

template <class T>
bool ReadNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return number_text::ReadWhole(text, out);
    } else {
        const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
        // The whole text must be consumed, so "12x" fails, as does a minus sign for an unsigned
        // type or a value too large for the type.
        return !text.empty() && r.ec == std::errc{} && r.ptr == text.data() + text.size();
    }
}

// Splits a line at single blanks; false when the count differs.
bool Fields(std::string_view line, std::size_t count, std::string_view* out) {
    std::size_t n = 0, start = 0;
    while (start <= line.size()) {
        const std::size_t blank = std::min(line.find(' ', start), line.size());
        // Checked before the store, since out need hold only count entries. Two blanks in a row or
        // one at the end make an extra, empty field, so "seed 1 " is refused when 2 fields are
        // expected.
        if (n == count) return false;
        out[n++] = line.substr(start, blank - start);
        start = blank + 1;
    }
    return n == count;
}

} // namespace

void ReplayFile::Append(const PointerFrame& frame) {
    // Frames A, A, B, A become spans of 2, 1 and 1, while FrameCount is 4.
    if (!_spans.empty() && _spans.back().frame == frame) {
        ++_spans.back().count;
    } else {
        _spans.push_back({1, frame});
    }
    ++_frameCount;
}

PointerFrame ReplayFile::Cursor::Next() {
    // Moves on only when another frame is asked for: spans of 2 A and 1 B give A, A, B, then a
    // released pointer at B's position.
    while (_span < _file->_spans.size() && _used >= _file->_spans[_span].count) {
        ++_span;
        _used = 0;
    }
    if (_span >= _file->_spans.size()) return {false, _last.position};
    ++_used;
    _last = _file->_spans[_span].frame;
    return _last;
}

// Steps over used-up spans on copies, because Next leaves _span on a finished span until its next
// call.
bool ReplayFile::Cursor::AtEnd() const {
    std::size_t span = _span;
    std::uint64_t used = _used;
    while (span < _file->_spans.size() && used >= _file->_spans[span].count) {
        ++span;
        used = 0;
    }
    return span >= _file->_spans.size();
}

std::string ReplayFile::ToText() const {
    std::string out(kMagic);
    out += "\nseed " + std::to_string(seed) + "\nscreen " + FloatText(screenSize.x) + " " + FloatText(screenSize.y) + "\n";
    for (const Span& s : _spans) {
        out += std::to_string(s.count) + (s.frame.pressed ? " 1 " : " 0 ") + FloatText(s.frame.position.x) + " " +
               FloatText(s.frame.position.y) + "\n";
    }
    return out;
}

bool ReplayFile::Save(const std::string& path, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string text = ToText();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing before the test flushes the buffer, so a late write error is reported too; a failed
    // open also shows here.
    out.close();
    if (!out) {
        error = "cannot write the recording '" + path + "'";
        return false;
    }
    return true;
}

bool ReplayFile::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!AssetFolders::ReadText(path, text, kMaxFileBytes)) {
        error = "cannot read the recording '" + path + "'";
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        error = path + ": a recording may hold at most 64 MiB";
        return false;
    }
    return FromText(text, path, error);
}

bool ReplayFile::FromText(const std::string& text, const std::string& name, std::string& error) {
    // Filled apart from the current object, so a failure leaves the recording it holds untouched.
    ReplayFile parsed;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    const auto fail = [&](const std::string& expected) {
        error = name + ": line " + std::to_string(lineNo) + ": expected " + expected;
        return false;
    };
    // Counted before reading, so a missing line is reported under the number it would have had.
    ++lineNo;
    if (!std::getline(in, line) || line != kMagic) return fail("'" + std::string(kMagic) + "'");
    std::string_view f[4];
    ++lineNo;
    if (!std::getline(in, line) || !Fields(line, 2, f) || f[0] != "seed" || !ReadNumber(f[1], parsed.seed))
        return fail("'seed N' with a whole number N >= 0");
    ++lineNo;
    // The negated range tests also refuse NaN, for which both comparisons are false.
    if (!std::getline(in, line) || !Fields(line, 3, f) || f[0] != "screen" || !ReadNumber(f[1], parsed.screenSize.x) ||
        !ReadNumber(f[2], parsed.screenSize.y) || !(parsed.screenSize.x >= 1.0f && parsed.screenSize.x <= 16384.0f) ||
        !(parsed.screenSize.y >= 1.0f && parsed.screenSize.y <= 16384.0f))
        return fail("'screen W H' with sizes from 1 to 16384 pixels");
    while (std::getline(in, line)) {
        ++lineNo;
        std::uint64_t count = 0;
        int pressed = 0;
        PointerFrame frame;
        if (!Fields(line, 4, f) || !ReadNumber(f[0], count) || count < 1 || !ReadNumber(f[1], pressed) ||
            (pressed != 0 && pressed != 1) || !ReadNumber(f[2], frame.position.x) || !ReadNumber(f[3], frame.position.y) ||
            !std::isfinite(frame.position.x) || !std::isfinite(frame.position.y) ||
            std::abs(frame.position.x) > kMaxCoordinate || std::abs(frame.position.y) > kMaxCoordinate)
            return fail("'FRAMES PRESSED X Y': FRAMES >= 1, PRESSED 0 or 1, X and Y pixel positions");
        // Subtracting avoids overflow in the sum: the total so far never exceeds the limit, so the
        // right side cannot wrap.
        if (count > kMaxFrames - parsed._frameCount) return fail("at most 2^32 frames in all");
        frame.pressed = pressed == 1;
        parsed._spans.push_back({count, frame});
        parsed._frameCount += count;
    }
    *this = std::move(parsed);
    return true;
}

} // namespace encore::app

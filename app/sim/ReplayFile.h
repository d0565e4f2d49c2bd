// A recorded headless session: the seed it ran with, the screen size, and the raw pointer
// state of every frame (run-length coded). Replaying the frames with the same seed and assets
// plays the same runs again, frame by frame. Text format, one item a line:
//   encore-replay 1
//   seed 1
//   screen 540 960
//   <frames> <pressed 0|1> <x> <y>      (repeated; x, y in screen pixels, lower-left origin)
#pragma once

#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace encore::app {

/// The pointer of one frame, as the raw input receives it.
struct PointerFrame {
    bool pressed = false; ///< left button (or finger) held
    Vec2 position{0.0f};  ///< screen pixels, lower-left origin

    bool operator==(const PointerFrame&) const = default;
};

class ReplayFile {
public:
    std::uint64_t seed = 1;      ///< seed of the shared random generator
    Vec2 screenSize{540.0f, 960.0f}; ///< pixels

    /// Appends one frame.
    void Append(const PointerFrame& frame);
    /// Number of frames.
    std::uint64_t FrameCount() const { return _frameCount; }
    /// Reads frames in order from the start; past the end it gives a released pointer at the
    /// last position.
    class Cursor {
    public:
        explicit Cursor(const ReplayFile& file) : _file(&file) {}
        PointerFrame Next();
        bool AtEnd() const;

    private:
        const ReplayFile* _file;
        std::size_t _span = 0;
        std::uint64_t _used = 0;
        PointerFrame _last;
    };

    /// Writes the file; false with `error` set when it cannot be written.
    bool Save(const std::string& path, std::string& error) const;
    /// Reads a file; false with `error` naming the file, the line and what was expected.
    bool Load(const std::string& path, std::string& error);
    /// The text of the file (Save writes exactly this).
    std::string ToText() const;
    /// Parses text; `name` is used in messages.
    bool FromText(const std::string& text, const std::string& name, std::string& error);

private:
    struct Span {
        std::uint64_t count;
        PointerFrame frame;
    };
    std::vector<Span> _spans;
    std::uint64_t _frameCount = 0;
};

} // namespace encore::app

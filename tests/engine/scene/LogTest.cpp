/*
 * Checks how colour tags in log messages are turned into terminal escapes or stripped for plain
 * output.
 */
#include "engine/scene/Log.h"

#include <gtest/gtest.h>

namespace encore {
namespace {

// Hex pairs become decimal, so #0080ff gives 0;128;255. A colour that cannot be read falls back to
// the default, 39, and an unclosed tag gets its reset at the end. Text that is not a complete
// colour tag passes through unchanged in both modes.
TEST(Log, ColourMarkupBecomesEscapesOnATerminalAndPlainTextElsewhere) {
    struct Case {
        const char* message;
        const char* terminal;
        const char* plain;
    };
    const Case cases[] = {
        {"<color=#0080ff>[INFO]</color> SaveDataManager: Load Data", "\x1b[38;2;0;128;255m[INFO]\x1b[0m SaveDataManager: Load Data",
         "[INFO] SaveDataManager: Load Data"},
        {"<color=yellow>[WARNING]</color> x", "\x1b[33m[WARNING]\x1b[0m x", "[WARNING] x"},
        {"<color=#zz0000>odd</color>", "\x1b[39modd\x1b[0m", "odd"},
        {"<color=red>never closed", "\x1b[31mnever closed\x1b[0m", "never closed"},
        {"a </color> alone and a <b>tag</b> stay", "a </color> alone and a <b>tag</b> stay", "a </color> alone and a <b>tag</b> stay"},
        {"<color=red", "<color=red", "<color=red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(Log::ForConsole(c.message, true), c.terminal);
        EXPECT_EQ(Log::ForConsole(c.message, false), c.plain);
    }
}

} // namespace
} // namespace encore

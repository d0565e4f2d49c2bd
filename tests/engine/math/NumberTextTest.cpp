/*
 * Checks that two routes between numbers and text agree: the default functions and their variants
 * on the C library. Both readers return how many characters they used, or 0 on failure. One table
 * of inputs goes through both of them, and further tests cover reading a whole text and writing
 * the shortest text that restores the same float.
 */
#include "engine/math/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace encore {
namespace {

// `used` counts the characters that belong to the number: "-0.25x" uses 5 and stops at the x, and
// "1e" uses 1 because an exponent needs digits.
struct ReadCase {
    const char* text;
    std::size_t used; // 0: no number
    double value;
};

// What both readings must agree on: the browser build reads through the C library.
const ReadCase kReadCases[] = {
    {"1.5", 3, 1.5},        {"-0.25x", 5, -0.25}, {"1e3", 3, 1000.0},  {".5", 2, 0.5},
    {"5.", 2, 5.0},         {"1e", 1, 1.0},       {"0x10", 1, 0.0},    {"12 34", 2, 12.0},
    {"+1", 0, 0.0},         {" 1", 0, 0.0},       {"", 0, 0.0},        {"-", 0, 0.0},
    {"abc", 0, 0.0},        {"1e400", 0, 0.0},    {"-1e400", 0, 0.0},  {"1,5", 1, 1.0},
    {"300.000001", 10, 300.000001},
};

TEST(NumberText, ReadsThePlainDecimalFormTheSameWayThroughEitherLibrary) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.text);
        // No row holds -7, so an output left alone differs from one overwritten with 0.
        double viaStandard = -7.0, viaC = -7.0;
        EXPECT_EQ(number_text::Read(c.text, viaStandard), c.used);
        EXPECT_EQ(number_text::ReadWithCLibrary(c.text, viaC), c.used);
        if (c.used == 0) {
            EXPECT_EQ(viaStandard, -7.0) << "a failed read leaves the value alone";
            EXPECT_EQ(viaC, -7.0);
        } else {
            EXPECT_EQ(viaStandard, c.value);
            EXPECT_EQ(viaC, c.value);
        }
    }
    double inf = 0.0;
    EXPECT_EQ(number_text::ReadWithCLibrary("-inf", inf), 4u);
    EXPECT_TRUE(std::isinf(inf) && inf < 0);
    float f = 0.0f;
    // The output's type sets the limit: this value fits a double but exceeds the largest float,
    // about 3.4e38.
    EXPECT_EQ(number_text::ReadWithCLibrary("3.4e39", f), 0u) << "beyond a float's range";
    EXPECT_EQ(number_text::Read("0.1", f), 3u);
    EXPECT_EQ(f, 0.1f);
}

TEST(NumberText, WholeTextMustBeOneNumber) {
    double v = 2.0;
    EXPECT_TRUE(number_text::ReadWhole("-12.5", v));
    EXPECT_EQ(v, -12.5);
    // `v` still holds -12.5 from the successful read, which shows whether a rejected text wrote to
    // it.
    for (const char* bad : {"", "12.5s", " 3", "3 ", "1e400"}) {
        EXPECT_FALSE(number_text::ReadWhole(bad, v)) << bad;
        EXPECT_EQ(v, -12.5);
    }
}

TEST(NumberText, ShortestTextReadsBackAsTheSameFloat) {
    const float values[] = {0.0f, -0.0f, 0.1f, 1.0f / 3.0f, -2.5f, 100.0f, 65536.0f, 1e-7f, 123456789.0f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::min()};
    for (float value : values) {
        for (const std::string& text : {number_text::ShortestText(value), number_text::ShortestTextWithCLibrary(value)}) {
            SCOPED_TRACE(text);
            float back = 1.0f;
            ASSERT_TRUE(number_text::ReadWhole(text, back));
            EXPECT_EQ(back, value);
            // -0.0f equals 0.0f under ==, so a lost minus sign would only show here.
            EXPECT_EQ(std::signbit(back), std::signbit(value));
        }
    }
    EXPECT_EQ(number_text::ShortestText(0.1f), "0.1");
    EXPECT_EQ(number_text::ShortestTextWithCLibrary(0.1f), "0.1");
    // One digit fewer, 0.3333333, would read back as a different float.
    EXPECT_EQ(number_text::ShortestTextWithCLibrary(1.0f / 3.0f), "0.33333334");
}

} // namespace
} // namespace encore

// The frame's one truncation and its bounded text writer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "module.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// In range the value is cut toward zero; above or below the int32 range it is held to the nearest
// limit, and NaN gives 0.
TEST(Truncation, TowardZeroInRangeAndDefinedOutside) {
    const std::pair<double, std::int32_t> cases[] = {
        {1.9, 1},           {-1.9, -1},           {0.0, 0},           {-0.0, 0},
        {2147483647.9, kMax}, {2147483648.0, kMax}, {1e300, kMax},      {kInfinity, kMax},
        {-2147483648.9, kMin}, {-2147483649.0, kMin}, {-1e300, kMin},   {-kInfinity, kMin},
        {std::nan(""), 0},
    };
    for (auto [value, expected] : cases) EXPECT_EQ(gauge::truncateToInt32(value), expected) << value;
}

// The whole part wraps modulo 256 into -128..127: 383.5 cuts to 383, less 256 is 127; -129 plus
// 256 is 127.
TEST(Truncation, SignedByteWrapsEvery256) {
    const std::pair<double, int> cases[] = {{127.9, 127}, {128, -128}, {255, -1},  {256, 0},
                                            {383.5, 127}, {-1.5, -1},  {-129, 127}, {std::nan(""), 0}};
    for (auto [value, expected] : cases) EXPECT_EQ(gauge::truncateToSignedByte(value), expected) << value;
}

// The whole part is taken modulo 65536 as unsigned: -5 gives 65536 - 5 = 65531, and 70000 gives
// 70000 - 65536 = 4464.
TEST(Truncation, Low16BitsAreUnsigned) {
    const std::pair<double, std::uint32_t> cases[] = {{-5, 65531}, {65535.9, 65535}, {65536, 0}, {70000, 4464},
                                                      {std::nan(""), 0}};
    for (auto [value, expected] : cases) EXPECT_EQ(gauge::truncateToLow16(value), expected) << value;
}

// A host buffer of `capacity` bytes with guard bytes after it.
struct GuardedBuffer {
    explicit GuardedBuffer(std::uint32_t capacity) : capacity(capacity) {
        // All 32 bytes are filled first; the element is given only the first capacity of them, so
        // any write past that shows in the guard bytes.
        std::memset(bytes, 'G', sizeof bytes);
        element.textBuffer = bytes;
        element.textBufferSize = capacity;
    }
    // Checks every byte from capacity to the end is still 'G'; capacity must be at most 32.
    bool guardsIntact() const {
        for (std::size_t i = capacity; i < sizeof bytes; ++i) {
            if (bytes[i] != 'G') return false;
        }
        return true;
    }
    std::uint32_t capacity;
    char bytes[32];
    // Points into this object's own bytes, so a copy of the struct would still point at the
    // original's buffer.
    gauge::StringElement element{};
};

// A cut number would read as another, plausible one: what does not fit shows dashes across the field.
TEST(TextWriter, ATextLongerThanTheFieldFillsItWithDashes) {
    GuardedBuffer clock(7);  // six characters and the terminator
    gauge::writeText(&clock.element, "1%d%d.%d%d", 0xA, 0xB, 0xC, 0xD);  // non-decimal digits make it longer
    // The field is filled with capacity - 1 dashes, leaving room for the terminator: 7 gives six.
    EXPECT_STREQ(clock.bytes, "------");
    EXPECT_TRUE(clock.guardsIntact());
    GuardedBuffer knots(4);
    // 1000 needs four characters and only three fit, so the field shows three dashes.
    gauge::writeText(&knots.element, "%3d", 1000);
    EXPECT_STREQ(knots.bytes, "---");
    EXPECT_TRUE(knots.guardsIntact());
    GuardedBuffer flow(5);
    // 16384.0 prints as seven characters against four that fit.
    gauge::writeText(&flow.element, "%4.1f", 16384.0);
    EXPECT_STREQ(flow.bytes, "----");
    EXPECT_TRUE(flow.guardsIntact());
    GuardedBuffer setting(6);
    gauge::writeText(&setting.element, "%5.2f", 4294967296.0);
    EXPECT_STREQ(setting.bytes, "-----");
    EXPECT_TRUE(setting.guardsIntact());
}

TEST(TextWriter, ATextOfExactlyTheCapacityIsShownWhole) {
    // "123.45" is six characters, which with its terminator fills all seven bytes.
    GuardedBuffer buffer(7);
    gauge::writeText(&buffer.element, "%s", "123.45");
    EXPECT_STREQ(buffer.bytes, "123.45");
    EXPECT_TRUE(buffer.guardsIntact());
}

TEST(TextWriter, FormatsFixedPoint) {
    GuardedBuffer buffer(9);
    // Rounds to one decimal: 12.345 gives "12.3".
    gauge::writeText(&buffer.element, "%4.1f", 12.345);
    EXPECT_STREQ(buffer.bytes, "12.3");
}

TEST(TextWriter, WithoutABufferWritesNothing) {
    gauge::StringElement element{};
    gauge::writeText(&element, "%d", 42);  // must not crash
    EXPECT_EQ(element.textBuffer, nullptr);
    GuardedBuffer one(1);
    gauge::writeText(&one.element, "%d", 42);
    // One byte holds only the terminator, so the text is empty and the guard bytes are untouched.
    EXPECT_STREQ(one.bytes, "");
    EXPECT_TRUE(one.guardsIntact());
}

}  // namespace

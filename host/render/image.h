// The RGBA pictures the bench draws gauges, panel windows and contact sheets into: straight colour,
// as PNG files and the live bench's page take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gauge.h"

namespace gaugehost::inline render {

// What the bench draws at most: a window of more pixels takes minutes and gigabytes.
inline constexpr int kLargestWindowSide = 8192;
inline constexpr std::int64_t kMostWindowPixels = std::int64_t{4096} * 4096;

// Throws HostError "<where>: WxH pixels is larger than the bench draws …" beyond those limits.
void checkDrawable(std::int64_t width, std::int64_t height, const std::string& where);

// Straight (not premultiplied) 8-bit colour; alpha 0 is fully transparent.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
static_assert(sizeof(Rgba) == 4, "rows of Rgba are handed to libpng as bytes");

// An opaque colour from 0xRRGGBB, as the module pictures hold them.
constexpr Rgba opaque(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255};
}

// An opaque colour from a text element's 0x00BBGGRR value.
constexpr Rgba fromColourRef(gauge::Colour colour) {
    return {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour >> 16),
            255};
}

class Image {
public:
    Image() = default;
    // Throws HostError for a size no drawing needs (more than 16384 pixels a side).
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    const Rgba& at(int x, int y) const { return pixels_[index(x, y)]; }
    Rgba& at(int x, int y) { return pixels_[index(x, y)]; }
    const std::vector<Rgba>& pixels() const { return pixels_; }
    std::vector<Rgba>& pixels() { return pixels_; }

    // Lays the colour, `coverage` 255ths of it, over the pixel; points outside the image are left alone.
    void blend(int x, int y, Rgba colour, std::uint8_t coverage = 255);
    void fillRectangle(int x, int y, int width, int height, Rgba colour);
    // A one-pixel outline just inside the rectangle.
    void outlineRectangle(int x, int y, int width, int height, Rgba colour);

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    int width_ = 0, height_ = 0;
    std::vector<Rgba> pixels_;
};

}  // namespace gaugehost::render

/*
 * Makes blank pixel buffers, clips rectangle fills to the image, and builds outlines out of four
 * one-pixel fills. It also checks requested window sizes against the bench's limits.
 */
#include "render/image.h"

#include <algorithm>
#include <string>

#include "base/host_error.h"

namespace gaugehost::inline render {
namespace {

// The constructor's own bound, looser than kLargestWindowSide, so it also covers images that are
// not windows.
constexpr int kLargestSide = 16384;

}  // namespace

Image::Image(int width, int height, Rgba fill) : width_(width), height_(height) {
    if (width < 0 || height < 0 || width > kLargestSide || height > kLargestSide) {
        throw HostError("an image of " + std::to_string(width) + "x" + std::to_string(height) + " pixels is too large to draw");
    }
    // Counted in size_t: at most 16384 × 16384 pixels, beyond what int holds.
    pixels_.assign(static_cast<std::size_t>(width) * height, fill);
}

void Image::fillRectangle(int x, int y, int width, int height, Rgba colour) {
    // Clipped first: x = -3 and width 10 on a 5-wide image fill columns 0 to 4.
    const int left = std::max(x, 0), right = std::min(x + width, width_);
    if (right <= left) return;
    for (int row = std::max(y, 0); row < std::min(y + height, height_); ++row) std::fill_n(&at(left, row), right - left, colour);
}

void Image::outlineRectangle(int x, int y, int width, int height, Rgba colour) {
    fillRectangle(x, y, width, 1, colour);
    fillRectangle(x, y + height - 1, width, 1, colour);
    fillRectangle(x, y, 1, height, colour);
    fillRectangle(x + width - 1, y, 1, height, colour);
}

void checkDrawable(std::int64_t width, std::int64_t height, const std::string& where) {
    // Both limits apply: 8192 × 4096 passes the side check but throws, as its 33,554,432 pixels
    // exceed 4096 × 4096.
    if (width > kLargestWindowSide || height > kLargestWindowSide || width * height > kMostWindowPixels) {
        throw HostError(where + ": " + std::to_string(width) + "x" + std::to_string(height) +
                        " pixels is larger than the bench draws (at most " + std::to_string(kLargestWindowSide) +
                        " a side and " + std::to_string(kMostWindowPixels) + " pixels)");
    }
}

}  // namespace gaugehost::render

/*
 * For each section this keeps a pointer to the latest canvas, its size, a version counter and a
 * bounded deque of the damage of each version. update() appends the clipped rectangles and bumps
 * the version. damageSince() joins the newest entries, and rectanglePixels() copies their rows
 * from the live canvas. pixelsMessage() frames the JSON and the pixels as one binary message.
 */
#include "serve/window_frames.h"

#include <algorithm>

namespace gaugehost::serve {
namespace {

// The versions whose damage is kept: a page further behind receives the whole window.
constexpr std::size_t kKeptVersions = 16;
// Past this many rectangles the whole window is the smaller message.
constexpr std::size_t kMostRectangles = 64;

void appendLength(std::string& out, std::size_t length) {
    // The length is written as four bytes, low byte first, so 300 becomes 2C 01 00 00; any bits
    // above 32 are dropped.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((length >> shift) & 0xFF));
}

}  // namespace

bool WindowFrames::update(const std::string& section, const render::Image& image, const std::vector<render::Rect>& drawn) {
    Window& window = windows_[section];
    // A new window has a null image, so its first update is never the same size and always makes a
    // version.
    const bool sameSize = window.image != nullptr && window.width == image.width() && window.height == image.height();
    window.image = &image;
    std::vector<render::Rect> damage;
    for (const render::Rect& each : drawn) {
        // Rectangles are clipped to the canvas, so rectanglePixels never reads outside it.
        const render::Rect inside = render::intersection(each, {0, 0, image.width(), image.height()});
        if (!inside.empty()) damage.push_back(inside);
    }
    if (sameSize && damage.empty()) return false;
    if (sameSize) window.damage.push_back(std::move(damage));
    else window.damage.clear();
    // The deque holds at most kKeptVersions entries, one for each of the latest versions.
    if (window.damage.size() > kKeptVersions) window.damage.pop_front();
    window.width = image.width();
    window.height = image.height();
    ++window.version;
    return true;
}

void WindowFrames::clear() { windows_.clear(); }

std::uint64_t WindowFrames::version(const std::string& section) const {
    const auto window = windows_.find(section);
    return window == windows_.end() ? 0 : window->second.version;
}

const render::Image* WindowFrames::image(const std::string& section) const {
    const auto window = windows_.find(section);
    return window == windows_.end() ? nullptr : window->second.image;
}

std::vector<render::Rect> WindowFrames::damageSince(const std::string& section, std::uint64_t version) const {
    // at() throws std::out_of_range for a section never updated.
    const Window& window = windows_.at(section);
    const std::vector<render::Rect> whole{{0, 0, window.width, window.height}};
    // With the window at version 10 and a page at 7, behind is 3 and the last three entries are
    // joined. A page at 0 receives the whole window, and a page at 10 receives nothing.
    const std::uint64_t behind = window.version - std::min(version, window.version);
    if (version == 0 || behind > window.damage.size()) return whole;
    std::vector<render::Rect> damage;
    for (auto each = window.damage.end() - static_cast<std::ptrdiff_t>(behind); each != window.damage.end(); ++each) {
        damage.insert(damage.end(), each->begin(), each->end());
    }
    // More than 64 rectangles are replaced by one rectangle covering the whole window.
    return damage.size() > kMostRectangles ? whole : damage;
}

WindowPixels windowPixels(const render::Image& image, std::uint64_t version) {
    return {.width = image.width(), .height = image.height(), .version = version,
            .rgba = std::make_shared<const std::string>(rectanglePixels(image, {{0, 0, image.width(), image.height()}}))};
}

StreamMessage pixelsMessage(const std::string& json, const std::string& pixels) {
    StreamMessage message{true, {}};
    message.bytes.reserve(8 + json.size() + pixels.size());
    appendLength(message.bytes, json.size());
    appendLength(message.bytes, pixels.size());
    message.bytes += json;
    message.bytes += pixels;
    return message;
}

std::string rectanglePixels(const render::Image& image, const std::vector<render::Rect>& rectangles) {
    static_assert(sizeof(render::Rgba) == 4);
    std::string bytes;
    std::size_t size = 0;
    // The reserve is exact: four bytes for each pixel of every rectangle.
    for (const render::Rect& each : rectangles) size += static_cast<std::size_t>(each.area()) * 4;
    bytes.reserve(size);
    const auto* pixels = reinterpret_cast<const char*>(image.pixels().data());
    const std::size_t stride = static_cast<std::size_t>(image.width()) * 4;
    for (const render::Rect& each : rectangles) {
        // Rows run from top up to bottom - 1, and each copies width × 4 bytes starting at the
        // rectangle's left edge.
        for (int y = each.top; y < each.bottom; ++y) {
            bytes.append(pixels + y * stride + static_cast<std::size_t>(each.left) * 4, static_cast<std::size_t>(each.width()) * 4);
        }
    }
    return bytes;
}

}  // namespace gaugehost::serve

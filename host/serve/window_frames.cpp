#include "serve/window_frames.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gaugehost::serve {
namespace {

constexpr int kTile = 32;
// The versions whose damage is kept: a page further behind receives the whole window.
constexpr std::size_t kKeptVersions = 16;
// Past this many rectangles the whole window is the smaller message.
constexpr std::size_t kMostRectangles = 64;

void appendLength(std::string& out, std::size_t length) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((length >> shift) & 0xFF));
}

}  // namespace

std::vector<Damage> damageBetween(const std::string& before, const std::string& after, int width, int height) {
    std::vector<Damage> damage;
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int top = 0; top < height; top += kTile) {
        const int rows = std::min(kTile, height - top);
        std::optional<Damage> run;
        for (int left = 0; left < width; left += kTile) {
            const int columns = std::min(kTile, width - left);
            bool changed = false;
            for (int y = top; y < top + rows && !changed; ++y) {
                const std::size_t at = y * stride + static_cast<std::size_t>(left) * 4;
                changed = std::memcmp(before.data() + at, after.data() + at, static_cast<std::size_t>(columns) * 4) != 0;
            }
            if (changed && run) run->width += columns;
            else if (changed) run = Damage{left, top, columns, rows};
            else if (run) damage.push_back(*std::exchange(run, std::nullopt));
        }
        if (run) damage.push_back(*run);
    }
    return damage;
}

bool WindowFrames::update(const std::string& section, int width, int height, std::string rgba) {
    Window& window = windows_[section];
    WindowPixels& pixels = window.pixels;
    const bool sameSize = pixels.rgba && pixels.width == width && pixels.height == height;
    if (sameSize && *pixels.rgba == rgba) return false;
    if (sameSize) window.damage.push_back(damageBetween(*pixels.rgba, rgba, width, height));
    else window.damage.clear();
    if (window.damage.size() > kKeptVersions) window.damage.pop_front();
    pixels = {.width = width, .height = height, .version = pixels.version + 1,
              .rgba = std::make_shared<const std::string>(std::move(rgba))};
    return true;
}

void WindowFrames::clear() { windows_.clear(); }

const WindowPixels* WindowFrames::find(const std::string& section) const {
    const auto window = windows_.find(section);
    return window == windows_.end() ? nullptr : &window->second.pixels;
}

std::vector<Damage> WindowFrames::damageSince(const std::string& section, std::uint64_t version) const {
    const Window& window = windows_.at(section);
    const WindowPixels& pixels = window.pixels;
    const std::vector<Damage> whole{{0, 0, pixels.width, pixels.height}};
    const std::uint64_t behind = pixels.version - std::min(version, pixels.version);
    if (version == 0 || behind > window.damage.size()) return whole;
    std::vector<Damage> damage;
    for (auto each = window.damage.end() - static_cast<std::ptrdiff_t>(behind); each != window.damage.end(); ++each) {
        damage.insert(damage.end(), each->begin(), each->end());
    }
    return damage.size() > kMostRectangles ? whole : damage;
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

std::string rectanglePixels(const WindowPixels& pixels, const std::vector<Damage>& damage) {
    std::string bytes;
    const std::size_t stride = static_cast<std::size_t>(pixels.width) * 4;
    for (const Damage& rectangle : damage) {
        for (int y = rectangle.y; y < rectangle.y + rectangle.height; ++y) {
            bytes.append(*pixels.rgba, y * stride + static_cast<std::size_t>(rectangle.x) * 4, static_cast<std::size_t>(rectangle.width) * 4);
        }
    }
    return bytes;
}

}  // namespace gaugehost::serve

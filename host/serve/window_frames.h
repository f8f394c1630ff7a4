// The drawn windows as the pages receive them: each window's version and, for the last few versions,
// the rectangles its canvas drew anew, as the canvas gave them; a page a version or a few behind
// receives those rectangles' pixels, taken from the canvas as it stands, and a page further behind
// the whole window. No picture is copied whole or compared.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/compositing.h"
#include "render/image.h"

namespace gaugehost::serve {

struct WindowPixels {
    int width = 0, height = 0;
    std::uint64_t version = 0;
    std::shared_ptr<const std::string> rgba;  // width × height straight RGBA bytes
};

class WindowFrames {
public:
    // The window's canvas after a drawing, with the rectangles it drew anew: a new version when
    // there are any, or when the window is new or its size changed. The image must stay until the
    // next update or clear(). True when it made a version.
    bool update(const std::string& section, const render::Image& image, const std::vector<render::Rect>& drawn);
    void clear();
    // The window's version, or 0 for a window not drawn.
    std::uint64_t version(const std::string& section) const;
    // The window's pixels as they stand; nullptr for a window not drawn.
    const render::Image* image(const std::string& section) const;
    // What a page that has `version` of the window needs to show the latest: the rectangles drawn
    // since, or the whole window when the page is too far behind or the size changed.
    std::vector<render::Rect> damageSince(const std::string& section, std::uint64_t version) const;

private:
    struct Window {
        const render::Image* image = nullptr;
        int width = 0, height = 0;
        std::uint64_t version = 0;
        std::deque<std::vector<render::Rect>> damage;  // damage.back() took version - 1 to version
    };
    std::map<std::string, Window> windows_;
};

// The whole window as bytes, for a script that asks.
WindowPixels windowPixels(const render::Image& image, std::uint64_t version);

// One message of a page's stream as its socket writes it: a JSON text, or a window's pixels as one
// binary message: the lengths of its JSON and of its pixels (four bytes each, little-endian), then both.
struct StreamMessage {
    bool binary = false;
    std::string bytes;
};
StreamMessage pixelsMessage(const std::string& json, const std::string& pixels);
// The pixels of the rectangles as RGBA bytes, each row after row, the rectangles one after another.
std::string rectanglePixels(const render::Image& image, const std::vector<render::Rect>& rectangles);

}  // namespace gaugehost::serve

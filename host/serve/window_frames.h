// The drawn windows as the page receives them: each window's latest pixels with the rectangles that
// changed from one version to the next, so that a page a version or a few behind receives only what
// changed, and a page further behind the whole window.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace gaugehost::serve {

struct Damage {
    int x = 0, y = 0, width = 0, height = 0;
};

// The square tiles whose pixels differ between two RGBA pictures of one size, neighbours in a row of
// tiles joined: a turning needle or a changed readout is a few small rectangles, not the window.
std::vector<Damage> damageBetween(const std::string& before, const std::string& after, int width, int height);

struct WindowPixels {
    int width = 0, height = 0;
    std::uint64_t version = 0;
    std::shared_ptr<const std::string> rgba;  // width × height straight RGBA bytes
};

class WindowFrames {
public:
    // The window's new picture; a picture equal to the last keeps its version. True when it changed.
    bool update(const std::string& section, int width, int height, std::string rgba);
    void clear();
    const WindowPixels* find(const std::string& section) const;
    // What a page that has `version` of the window needs to show the latest: the changed
    // rectangles, or the whole window when the page is too far behind or the size changed.
    std::vector<Damage> damageSince(const std::string& section, std::uint64_t version) const;

private:
    struct Window {
        WindowPixels pixels;
        std::deque<std::vector<Damage>> damage;  // damage.back() took version - 1 to version
    };
    std::map<std::string, Window> windows_;
};

// One message of a page's stream as its socket writes it: a JSON text, or a window's pixels as one
// binary message: the lengths of its JSON and of its pixels (four bytes each, little-endian), then both.
struct StreamMessage {
    bool binary = false;
    std::string bytes;
};
StreamMessage pixelsMessage(const std::string& json, const std::string& pixels);
// The pixels of the rectangles, each row after row, the rectangles one after another.
std::string rectanglePixels(const WindowPixels& pixels, const std::vector<Damage>& damage);

}  // namespace gaugehost::serve

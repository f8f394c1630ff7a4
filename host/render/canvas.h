// A canvas of placed gauges that keeps what it drew: each element's picture prepared once for the
// place its gauge stands at, and after every cycle only the rectangles where an element's look
// changed drawn again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/compositing.h"
#include "render/gauge_renderer.h"
#include "render/image.h"
#include "runtime/panel_host.h"

namespace gaugehost::inline render {

// A gauge drawn at (x, y) on the canvas, resized to width × height pixels.
struct GaugePlace {
    const GaugeInstance* gauge = nullptr;
    int x = 0, y = 0;
    double width = 0, height = 0;
    bool operator==(const GaugePlace&) const = default;
};

// What one element shows after a cycle: what the canvas compares with what it drew.
struct ElementLook {
    bool shown = false;       // false while hidden, or with nothing it could draw
    int picture = -1;         // icon: the picture index
    double angle = 0;         // needle: degrees; sprite: the texture's turn
    double x = 0, y = 0;      // sprite: the texture centre's shift
    bool textureShown = false;  // sprite: whether its texture can be drawn at all
    int shiftX = 0, shiftY = 0;  // slider: its move; moving image: the strip's shift; whole pixels
    std::string text{};         // string
    std::string highlighted{};  // string: highlightedCharacters
    bool operator==(const ElementLook&) const = default;
};

// The element's look as it stands in its draw state.
void lookOf(const ElementState& state, std::optional<std::uint32_t> activeSelection, ElementLook& look);

class Canvas {
public:
    // `base` is what lies under every gauge (a window's colour and background, composed once);
    // the canvas takes its size.
    Canvas(GaugeRenderer& renderer, PictureStore& pictures, Image base, std::vector<GaugePlace> places);
    Canvas(Canvas&&) noexcept;
    ~Canvas();

    // Brings the picture up to what the gauges show after their last cycle: the first time every
    // element, then only where an element's look changed, its old and new bounds merged into few
    // rectangles and drawn again clipped to them. Returns those rectangles; none when nothing
    // changed, and then no pixel is touched.
    const std::vector<Rect>& update(std::optional<std::uint32_t> activeSelection);
    // Every element drawn again from the prepared pictures.
    void redrawAll(std::optional<std::uint32_t> activeSelection);
    // New places and base (a window resized): every prepared picture is dropped, as it was made
    // for the old places, and the next update draws everything.
    void place(Image base, std::vector<GaugePlace> places);

    const Image& image() const { return image_; }
    // For a drawing made once: every element drawn straight over the base, which becomes the
    // picture returned. The canvas is spent: it has no base left to draw on.
    Image drawOnce(std::optional<std::uint32_t> activeSelection);
    // What the canvas keeps prepared: its gauges' placed pictures and the two images.
    std::size_t preparedBytes() const;
    // Who lays the pictures on the image from now on: this system's own compositor unless a peer
    // stands in (the benchmarks' pixman), which must outlive the canvas.
    void useCompositor(const Compositor& compositor) { compositor_ = &compositor; }

    // Each element kind's record on the canvas, by its state's type (canvas.cpp): its look, what is
    // prepared for it, where it draws and how.
    template <class State>
    struct Kind;

private:
    struct Prepared;
    struct Placed;
    struct Moved {
        const Picture* picture;
        int dx, dy;
    };

    void prepare(Placed& placed);
    // A slider's or strip's picture as its look moves it: down and right as a slider's values grow
    // (sign 1), up and left as a strip's do (sign -1).
    Moved movedPicture(Placed& placed, std::size_t index, const ElementLook& look, int sign);
    Rect boundsOf(Placed& placed, std::size_t index, const ElementLook& look);
    void drawElement(Placed& placed, std::size_t index, const Rect& clip);
    // The base copied into the area, then every element over it, clipped to it.
    void redraw(const Rect& area);
    void drawGauges(const Rect& area);
    const Picture& readout(Placed& placed, std::size_t index, const ElementLook& look);

    GaugeRenderer& renderer_;
    PictureStore& pictures_;
    const Compositor* compositor_ = &ownCompositor();
    Image base_, image_;
    std::vector<Placed> placed_;
    bool drawn_ = false;
    bool spent_ = false;  // drawOnce took the base
    ElementLook next_;
    std::vector<Rect> damage_;
};

}  // namespace gaugehost::render

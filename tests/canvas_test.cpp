// The canvas redraws only what changed: after a cycle that changes one element, only rectangles
// within that element's reach are drawn again, nothing outside them is touched, and the picture
// equals a canvas drawing the same state afresh, pixel for pixel; at the gauge's own size and
// resized. New places drop the pictures made for the old ones.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/canvas.h"
#include "support/render_bench.h"

namespace {

using namespace rendertest;

// One change of one element: the look before and after, and the gauge box it may reach.
struct Change {
    // Label for SCOPED_TRACE, so a failure names the change it happened in.
    const char* what;
    // before sets the state the canvas is first drawn in; after makes the one change that the same
    // canvas must then redraw.
    std::function<void(gaugehost::PanelHost&)> before, after;
    // In the gauge's own 120 by 80 coordinates; onCanvas widens it and maps it onto each setting's
    // canvas.
    Box reach;
};

// The fixture's drawing order: background, needle, black patch, lamp, drum, card, readout, slider.
constexpr int kBlackPatchIndex = 2;

// Captures by value, so the closure outlives its arguments. The selection defaults to empty, so a
// change built here also clears any active selection unless one is given, as the highlight case
// does.
std::function<void(gaugehost::PanelHost&)> setting(std::uint32_t token, double value, std::optional<std::uint32_t> selection = {}) {
    return [=](gaugehost::PanelHost& host) {
        host.variables().set(token, value);
        host.setActiveSelection(selection);
    };
}

// Adds two canvas settings and a store of prepared pictures to the host, renderer_ and gauge_ that
// Drawing supplies.
class CanvasDrawing : public Drawing {
protected:
    CanvasDrawing() {
        // Every element at rest and showing something.
        host.variables().set(kNeedleValue, 0);
        host.variables().set(kDrumValue, 2);
        host.variables().set(kIconValue, 0);
        host.variables().set(kTextValue, 123);
    }

    // The gauge at its own size on a transparent canvas, and resized on a coloured one.
    struct Setting {
        const char* name;
        int width, height;
        // Where on the canvas the gauge is drawn, and at what size.
        GaugePlace place;
    };
    // The resized place leaves margins of 7 left, 100 - 7 - 84 = 9 right, 5 top and 70 - 5 - 56 =
    // 9 bottom, so pixels beyond the gauge are checked too.
    std::vector<Setting> settings() const {
        return {{"own size", 120, 80, {.gauge = gauge_, .x = 0, .y = 0, .width = 120, .height = 80}},
                {"resized", 100, 70, {.gauge = gauge_, .x = 7, .y = 5, .width = 84, .height = 56}}};
    }

    // The colour depends on place.x alone. A place at x 0 gets the default Rgba and any other gets
    // an opaque colour, so the resized setting's margins show the base.
    static Image baseFor(const Setting& setting) {
        return Image(setting.width, setting.height, setting.place.x == 0 ? Rgba{} : Rgba{0, 128, 255, 255});
    }

    // Each call builds a new Canvas over a new base image and passes it the fixture's pictures_
    // store.
    Canvas canvasFor(const Setting& setting) { return Canvas(renderer_, pictures_, baseFor(setting), {setting.place}); }

    // The box on the canvas with the half texel around it that resampling fades into.
    static Rect onCanvas(const Box& box, const GaugePlace& place) {
        // The box is widened by half a texel on each side before it is scaled and offset. Left and
        // top are floored and right and bottom are ceiled, so any pixel the widened box partly
        // covers lies inside the result.
        const double scaleX = place.width / 120, scaleY = place.height / 80;
        return {static_cast<int>(std::floor(place.x + (box.x - 0.5) * scaleX)), static_cast<int>(std::floor(place.y + (box.y - 0.5) * scaleY)),
                static_cast<int>(std::ceil(place.x + (box.x + box.width + 0.5) * scaleX)),
                static_cast<int>(std::ceil(place.y + (box.y + box.height + 0.5) * scaleY))};
    }

    // Passed to every canvas that canvasFor makes.
    PictureStore pictures_;
};

TEST_F(CanvasDrawing, OneChangeRedrawsOnlyItsRectanglesAndEqualsAFreshDrawing) {
    // Returns a closure that sets or clears only the kHidden bit in the black patch's flags and
    // leaves its other flags as they are.
    const auto hide = [](bool hidden) {
        return [hidden](gaugehost::PanelHost& host) {
            // front() needs the host to hold at least one instance; at() throws if the first
            // instance has too few elements.
            auto& flags = host.instances().front()->elements().at(kBlackPatchIndex).element->imageFlags;
            flags = hidden ? flags | gauge::image_flag::kHidden : flags & ~gauge::image_flag::kHidden;
        };
    };
    // The needle's reach is a 46 by 46 box from (7, 7), centred at (30, 30). The slider's reach
    // starts 6 above the slider box.
    const Change changes[] = {
        {"needle", setting(kNeedleValue, 0), setting(kNeedleValue, 10), {30 - 23, 30 - 23, 46, 46}},
        {"sprite", setting(kRotation, 0), setting(kRotation, 90), kCardMask},
        {"slider", setting(kSliderValue, 0), setting(kSliderValue, 2), {kSliderBox.x, kSliderBox.y - 6, 8, 10}},
        {"moving image", setting(kDrumValue, 2), setting(kDrumValue, 7), kDrumWindow},
        {"icon", setting(kIconValue, 0), setting(kIconValue, 1), kLampBox},
        {"string", setting(kTextValue, 123), setting(kTextValue, 456), kReadoutBox},
        {"string blanked", setting(kTextValue, 123), setting(kTextValue, -1), kReadoutBox},
        {"string lit", setting(kTextValue, -1), setting(kTextValue, 123), kReadoutBox},
        {"string's highlight", setting(kTextValue, 888), setting(kTextValue, 888, kMiddleDigitSelection), kReadoutBox},
        {"static image hidden", hide(false), hide(true), kBlackPatch},
    };
    for (const Setting& setting : settings()) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(setting.name) + ", " + change.what);
            // The before state runs through one cycle and is drawn on a new canvas. That image is
            // the baseline.
            change.before(host);
            host.runCycles(1);
            Canvas canvas = canvasFor(setting);
            canvas.update(host.activeSelection());
            const Image before = canvas.image();

            change.after(host);
            host.runCycles(1);
            // update returns the rectangles it drew on this call.
            const std::vector<Rect> redrawn = canvas.update(host.activeSelection());
            // An ASSERT leaves the whole test body, so the remaining settings and changes would
            // not run.
            ASSERT_FALSE(redrawn.empty());
            const Rect reach = onCanvas(change.reach, setting.place);
            for (const Rect& rect : redrawn) {
                // A rectangle equals its intersection with the reach only when it lies wholly
                // within that reach.
                EXPECT_EQ(intersection(rect, reach), rect) << "a rectangle " << rect.left << "," << rect.top << " to " << rect.right
                                                           << "," << rect.bottom << " beyond the element's reach";
            }
            bool changedAny = false;
            for (int y = 0; y < setting.height; ++y) {
                for (int x = 0; x < setting.width; ++x) {
                    // Rectangles are half-open: the right and bottom edges are excluded.
                    const bool inside = std::any_of(redrawn.begin(), redrawn.end(), [&](const Rect& r) {
                        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    });
                    // Counted over every pixel, so a change drawn only inside the rectangles still
                    // counts as showing.
                    changedAny = changedAny || !(canvas.image().at(x, y) == before.at(x, y));
                    if (!inside) {
                        ASSERT_EQ(canvas.image().at(x, y), before.at(x, y)) << "touched outside the rectangles at " << x << "," << y;
                    }
                }
            }
            EXPECT_TRUE(changedAny) << "the change shows";

            // A new canvas draws the after state in one go, and its pixels are compared with the
            // redrawn ones.
            Canvas fresh = canvasFor(setting);
            fresh.update(host.activeSelection());
            EXPECT_EQ(canvas.image().pixels(), fresh.image().pixels()) << "the redrawn picture is the fresh drawing";
            // A third update, with no cycle run since the last one.
            EXPECT_TRUE(canvas.update(host.activeSelection()).empty()) << "a cycle that changes nothing redraws nothing";
            // Resets the patch to shown and the selection to none for the next change. Variables
            // need no reset, because each before sets its own.
            hide(false)(host);
            host.setActiveSelection(std::nullopt);
        }
    }
}

TEST_F(CanvasDrawing, NothingChangedTouchesNoPixel) {
    const Setting setting = settings().back();
    Canvas canvas = canvasFor(setting);
    // A cycle runs before the first update, so the first drawing is of a state the host has
    // computed.
    host.runCycles(1);
    canvas.update(std::nullopt);
    const Image drawn = canvas.image();
    host.runCycles(3);
    EXPECT_TRUE(canvas.update(std::nullopt).empty());
    EXPECT_EQ(canvas.image().pixels(), drawn.pixels());
}

TEST_F(CanvasDrawing, NewPlacesDropThePicturesMadeForTheOldOnes) {
    host.variables().set(kNeedleValue, 5);
    host.runCycles(1);
    const Setting large = settings().back();
    // The small setting keeps the large one's name. It has a 70 by 50 canvas with the gauge at (3,
    // 2), 60 by 40, so place.x is not 0 and baseFor gives it the coloured base.
    Setting small = large;
    small.width = 70;
    small.height = 50;
    small.place = {.gauge = gauge_, .x = 3, .y = 2, .width = 60, .height = 40};

    Canvas canvas = canvasFor(large);
    canvas.update(std::nullopt);
    // Moves the same canvas onto the small base and place; the next update draws for them.
    canvas.place(baseFor(small), {small.place});
    canvas.update(std::nullopt);
    Canvas fresh = canvasFor(small);
    fresh.update(std::nullopt);
    EXPECT_EQ(canvas.image().width(), 70);
    EXPECT_EQ(canvas.image().pixels(), fresh.image().pixels()) << "drawn from pictures placed anew";
    // Equal byte counts show the canvas holds no more prepared data than a canvas made for the
    // small place alone.
    EXPECT_EQ(canvas.preparedBytes(), fresh.preparedBytes()) << "nothing made for the old place is kept";
}

}  // namespace

// The benchmarks' peer does the same work as the canvas's own compositor: every window of the
// aircraft's panel, composed by pixman from the same prepared pictures at the same places, is the
// canvas's own drawing within the picture tests' tolerance, drawn whole and after a needle moved.
#include <gtest/gtest.h>

#include "bench/pixman_compositor.h"
#include "panel/panel_drawing.h"
#include "picture_check/image_compare.h"
#include "support/bench.h"

namespace {

using namespace gaugehost;
using namespace gaugehost;

// A window's gauges drawn on a canvas of their own by the given compositor.
struct Drawing {
    Drawing(const WindowLayout& window, const Compositor& compositor) : canvas(windowCanvas(window, renderer, pictures)) {
        canvas.useCompositor(compositor);
    }
    GaugeRenderer renderer;
    PictureStore pictures;
    Canvas canvas;
};

// The picture tests' tolerance, but for the rounding of pixman's bilinear weights, which have 7 bits
// where ours have 12: on turned pictures' edges a few dozen pixels of a window may differ, by 4 levels
// at most. A picture out of place, a clip or a damage rectangle wrong differs in thousands.
void expectSameDrawing(const Image& ours, const Image& peer, const std::string& what) {
    const PixelDifference difference = compareImages(ours, peer, ImageTolerance::kDefaultLevels);
    const ImageTolerance tolerance{.levels = ImageTolerance::kDefaultLevels, .pixels = 200};
    EXPECT_TRUE(difference.within(tolerance)) << what << ": " << difference.text();
    EXPECT_LE(difference.largest, 4) << what << ": " << difference.text();
}

TEST(PixmanPeer, ComposesEveryWindowAsTheCanvasDoes) {
    PanelHost host;
    const PanelConfig config = readPanelConfig(benchtest::sourceFile("modules/panel.cfg"));
    PanelLayout layout{host, {benchtest::requiredEnvironment("GAUGE_MODULE_PATH")}, config};
    ASSERT_FALSE(config.windows.empty());
    std::vector<WindowLayout> windows;
    for (const PanelWindow& window : config.windows) windows.push_back(layout.layOut(window));
    host.runCycles(1);
    const benchtest::PixmanCompositor pixman;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        Drawing ours(windows[i], ownCompositor()), peer(windows[i], pixman);
        ours.canvas.update(std::nullopt);
        peer.canvas.update(std::nullopt);
        expectSameDrawing(ours.canvas.image(), peer.canvas.image(), config.windows[i].section);
    }
}

TEST(PixmanPeer, RedrawsTheSameDamageAfterANeedleMoved) {
    PanelHost host;
    const PanelConfig config = readPanelConfig(benchtest::sourceFile("modules/panel.cfg"));
    PanelLayout layout{host, {benchtest::requiredEnvironment("GAUGE_MODULE_PATH")}, config};
    const WindowLayout main = layout.layOut(config.windows.front());
    host.runCycles(1);
    const benchtest::PixmanCompositor pixman;
    Drawing ours(main, ownCompositor()), peer(main, pixman);
    ours.canvas.update(std::nullopt);
    peer.canvas.update(std::nullopt);
    for (const double knots : {60.0, 100.0, 137.5}) {
        host.variables().set(gauge::var::INDICATED_AIRSPEED, knots);
        host.runCycles(1);
        const std::vector<Rect> damage = ours.canvas.update(std::nullopt);
        EXPECT_FALSE(damage.empty()) << knots;
        EXPECT_EQ(peer.canvas.update(std::nullopt), damage) << knots;
        expectSameDrawing(ours.canvas.image(), peer.canvas.image(), "the main window at " + std::to_string(knots) + " knots");
    }
}

}  // namespace

// A panel configuration's windows laid out and drawn: backgrounds, gauges placed and sized,
// and the overlay that marks gauges and mouse areas.
//
// Sections:
//   Pictures     sizes and bitmap files read for a window
//   The overlay  gauges' and mouse areas' marks, cursors and tooltips
//   Layout       backgrounds found, gauges placed, warnings
//   Drawing      a window's canvas and its overlay
#include "panel/panel_drawing.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "base/nearest_names.h"
#include "base/text.h"
#include "render/canvas.h"
#include "runtime/frame_names.h"

namespace gaugehost::inline panel {
namespace {

// Where a gauge of a module the bench lacks stands when the configuration gives it no width.
constexpr int kMissingGaugeSide = 100;
// Background bitmaps of real panels are a few megabytes.
constexpr std::uintmax_t kLargestBitmapFile = 64 << 20;

namespace marks {
constexpr int kLabelSize = 11;
constexpr Rgba kMissingGauge{255, 140, 0, 255};
constexpr Rgba kGaugeBox{0, 220, 255, 255};
constexpr Rgba kParentArea{220, 90, 255, 255};
constexpr Rgba kChildArea{255, 230, 0, 255};
constexpr Rgba kWindow{255, 255, 255, 255};
constexpr Rgba kLabelBacking{0, 0, 0, 160};
}  // namespace marks

// ---------------------------------------------------------------------------------------------
// Pictures

struct Rectangle {
    int x, y, width, height;
};

int proportional(int width, int pictureHeight, int pictureWidth) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(width) * pictureHeight / pictureWidth)));
}


Bitmap readBitmapFile(const std::filesystem::path& file) {
    return decodeBmpFile(readRegularFile(file, kLargestBitmapFile, "panel background", [](const std::string& why) { return HostError(why); }));
}

// Pure black is where the panel shows what lies behind it, as in every gauge picture.
Image transparentBlack(const Bitmap& bitmap) {
    checkDrawable(bitmap.width, bitmap.height, "the bitmap");
    Image image(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t rgb = bitmap.at(x, y);
            if (rgb != 0) image.at(x, y) = opaque(rgb);
        }
    }
    return image;
}

// Where a mark's label goes: a gauge's name may run past its box; an area's label stands inside its
// box or is left out, a parent's along its bottom so that its children's stay legible.
enum class LabelPlace { TopRunningOver, TopInside, BottomInside };

// ---------------------------------------------------------------------------------------------
// The overlay

// The overlay's marks over one window: every outline first, then the labels in the order they were
// marked, the gauges' names before their areas'. A label that would print over one already placed is
// left out and listed under the window instead, so that every label drawn can be read.
class OverlayMarks {
public:
    explicit OverlayMarks(TextFace& labels) : labels_(labels) {}

    // An outline, with the first of its labels that fits to be drawn by finish(). `owner` names the
    // gauge in the list of labels left out.
    void markBox(Image& image, Rectangle box, Rgba colour, std::vector<std::string> choices, LabelPlace place,
                 std::string owner = {}) {
        image.outlineRectangle(box.x, box.y, box.width, box.height, colour);
        pending_.push_back({box, colour, std::move(choices), place, std::move(owner)});
    }

    // The labels on their dark backings; with `listLeftOut`, the window with a band under it listing
    // those left out (a window drawn for the bench keeps its size, and names its missing gauges in
    // the warnings).
    Image finish(Image image, bool listLeftOut) {
        for (const PendingLabel& label : pending_) place(image, label);
        if (leftOut_.empty() || !listLeftOut) return image;
        std::vector<std::string> lines{"labels left out where they would cover another:", ""};
        for (const std::string& label : leftOut_) {
            const std::string joined = lines.back().empty() ? label : lines.back() + ";  " + label;
            if (lines.back().empty() || labels_.advance(joined) + 8 <= image.width()) {
                lines.back() = joined;
            } else {
                lines.push_back(label);
            }
        }
        const int lineHeight = marks::kLabelSize + 4;
        Image listed(image.width(), image.height() + 4 + lineHeight * static_cast<int>(lines.size()), Rgba{0, 0, 0, 255});
        // The same width: the window is the first rows of the taller picture.
        std::copy(image.pixels().begin(), image.pixels().end(), listed.pixels().begin());
        int baseline = image.height() + 2 + marks::kLabelSize;
        for (const std::string& line : lines) {
            drawText(listed, labels_, line, 4, baseline, [](std::size_t) { return marks::kWindow; });
            baseline += lineHeight;
        }
        return listed;
    }

private:
    static constexpr int kBackingHeight = marks::kLabelSize + 3;

    struct PendingLabel {
        Rectangle box;
        Rgba colour;
        std::vector<std::string> choices;
        LabelPlace place;
        std::string owner;
    };

    void place(Image& image, const PendingLabel& pending) {
        const Rectangle& box = pending.box;
        const auto fits = [&](const std::string& label) {
            return !label.empty() && (pending.place == LabelPlace::TopRunningOver ||
                                      (labels_.advance(label) + 6 <= box.width && kBackingHeight + 2 <= box.height));
        };
        const auto label = std::find_if(pending.choices.begin(), pending.choices.end(), fits);
        if (label == pending.choices.end()) return;
        const int top = pending.place == LabelPlace::BottomInside ? box.y + box.height - 1 - kBackingHeight : box.y + 1;
        const Rectangle backing{box.x + 1, top, labels_.advance(*label) + 4, kBackingHeight};
        const auto meets = [&](const Rectangle& other) {
            return backing.x < other.x + other.width && other.x < backing.x + backing.width &&
                   backing.y < other.y + other.height && other.y < backing.y + backing.height;
        };
        if (std::any_of(placed_.begin(), placed_.end(), meets)) {
            leftOut_.push_back(pending.owner.empty() ? *label : pending.owner + " " + *label);
            return;
        }
        placed_.push_back(backing);
        for (int y = backing.y; y < backing.y + backing.height; ++y) {
            for (int x = backing.x; x < backing.x + backing.width; ++x) image.blend(x, y, marks::kLabelBacking);
        }
        const Rgba colour = pending.colour;
        drawText(image, labels_, *label, box.x + 3, top + marks::kLabelSize, [colour](std::size_t) { return colour; });
    }

    TextFace& labels_;
    std::vector<PendingLabel> pending_;
    std::vector<Rectangle> placed_;
    std::vector<std::string> leftOut_;
};

// The arrow cursors as one character, for areas too small for their names.
std::string cursorSymbol(gauge::SINT32 cursor) {
    switch (cursor) {
        case gauge::cursor::kUpArrow: return "^";
        case gauge::cursor::kDownArrow: return "v";
        case gauge::cursor::kLeftArrow: return "<";
        case gauge::cursor::kRightArrow: return ">";
        default: return {};
    }
}

std::string tooltipOf(const ResolvedArea& area) {
    if (area.tooltipText != nullptr) return "\"" + std::string(area.tooltipText) + "\"";
    if (area.area->tooltipId == 0) return {};
    return "tooltip " + tooltipName(area.area->tooltipId);
}

// The gauge's box with its name and the whole gauge's tooltip.
void drawGaugeMark(Image& image, OverlayMarks& overlay, const PlacedGauge& placed) {
    std::string gaugeLabel = placed.name;
    for (const ResolvedArea& area : placed.gauge->mouseMap().areas()) {
        if (area.kind == gauge::kParent && area.box.wholeGauge) {
            if (const std::string tooltip = tooltipOf(area); !tooltip.empty()) gaugeLabel += "  " + tooltip;
        }
    }
    overlay.markBox(image, {placed.x, placed.y, placed.width, placed.height}, marks::kGaugeBox, {gaugeLabel},
                   LabelPlace::TopRunningOver);
}

// Each mouse area of the gauge: parents with their tooltips by name, children with their cursors.
void drawAreaMarks(Image& image, OverlayMarks& overlay, const PlacedGauge& placed) {
    const GaugeInstance& gauge = *placed.gauge;
    const double scaleX = static_cast<double>(placed.width) / gauge.width();
    const double scaleY = static_cast<double>(placed.height) / gauge.height();
    for (const ResolvedArea& area : gauge.mouseMap().areas()) {
        if (area.kind == gauge::kParent && area.box.wholeGauge) continue;
        const Rectangle box{placed.x + static_cast<int>(std::lround(area.box.x * scaleX)),
                            placed.y + static_cast<int>(std::lround(area.box.y * scaleY)),
                            std::max(1, static_cast<int>(std::lround(area.box.width * scaleX))),
                            std::max(1, static_cast<int>(std::lround(area.box.height * scaleY)))};
        if (area.kind == gauge::kParent) {
            overlay.markBox(image, box, marks::kParentArea, {tooltipOf(area)}, LabelPlace::BottomInside, placed.name);
        } else {
            overlay.markBox(image, box, marks::kChildArea,
                           {cursorName(area.area->cursor), cursorSymbol(area.area->cursor)}, LabelPlace::TopInside,
                           placed.name);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Layout

std::optional<std::filesystem::path> fileInAnyCase(const std::filesystem::path& folder, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path file = folder / name;
    const auto found = entryInAnyCase(file.parent_path(), file.filename().string());
    std::error_code error;
    if (found && std::filesystem::is_regular_file(*found, error)) return found;
    return std::nullopt;
}

PanelLayout::PanelLayout(PanelHost& host, ModuleFolders moduleFolders, const PanelConfig& config,
                         std::vector<std::string> providedModules)
    : host_(host), moduleFolders_(std::move(moduleFolders)), config_(config), providedModules_(std::move(providedModules)) {
    // The aircraft's panel folder may carry modules of its own.
    moduleFolders_.push_back(config.folder().empty() ? std::filesystem::path(".") : config.folder());
}

std::optional<Image> PanelLayout::background(const PanelWindow& window) {
    const std::filesystem::path folder = config_.folder().empty() ? std::filesystem::path(".") : config_.folder();
    const std::string where = config_.fileName + ":" + std::to_string(window.line) + ": [" + window.section + "]: ";
    for (const std::string& name : window.backgrounds()) {
        const auto file = fileInAnyCase(folder, name);
        if (!file) {
            warnings_.push_back({where + "background " + name + " is not beside the configuration", {}});
            continue;
        }
        try {
            return transparentBlack(readBitmapFile(*file));
        } catch (const HostError& error) {
            warnings_.push_back({where + "background " + name + ": " + error.what(), {}});
        }
    }
    return std::nullopt;
}

PlacedGauge PanelLayout::place(const PanelWindow& window, const GaugePlacement& placement) {
    const std::string where = config_.fileName + ":" + std::to_string(placement.line) + ": " + placement.key + ": ";
    PlacedGauge placed{.gauge = nullptr, .name = placement.module + "!" + placement.gauge, .x = placement.x, .y = placement.y,
                       .width = 0, .height = 0};
    // A gauge the bench does not have keeps the place the configuration gives it.
    const auto outline = [&] {
        placed.width = placement.width.value_or(kMissingGaugeSide);
        placed.height = placement.height.value_or(placed.width);
        checkDrawable(placed.width, placed.height, where + placed.name);
        return placed;
    };
    const auto file = findModuleFile(moduleFolders_, placement.module);
    const auto provided = [&](const std::string& name) { return sameIgnoringCase(name, placement.module); };
    if (!file && std::ranges::any_of(providedModules_, provided)) return outline();
    if (!file) {
        auto& missing = missingModules_[lowerCase(placement.module)];
        if (missing.lines.empty()) {
            missing.name = placement.module;
            missing.firstLine = placement.line;
        }
        missing.lines.push_back(placement.line);
        return outline();
    }
    // Errors of the module's own name the line where it is placed.
    const auto naming = [&](auto&& step) -> decltype(auto) {
        try {
            return step();
        } catch (const HostError& error) {
            throw HostError(where + error.what());
        }
    };
    Module& module = naming([&]() -> Module& { return host_.loadModule(std::filesystem::absolute(*file).string()); });
    const gauge::GaugeHeader* header = nullptr;
    try {
        header = &gaugeNamed(module, placement.gauge);
    } catch (const HostError& error) {
        warnings_.push_back({where + error.what(), "drawn as a labelled outline"});
        return outline();
    }
    const Bitmap& background = naming([&]() -> const Bitmap& { return module.picture(header->elementList[0]->resourceId); });
    placed.name = module.name() + "!" + header->gaugeName;
    const int defaultWidth = header->defaultWidthMm > 0 ? static_cast<int>(header->defaultWidthMm) : background.width;
    placed.width = placement.width.value_or(defaultWidth);
    placed.height = placement.height.value_or(proportional(placed.width, background.height, background.width));
    // Refused before the gauge is made.
    checkDrawable(placed.width, placed.height, where + placed.name);
    placed.gauge = &naming([&]() -> GaugeInstance& {
        return host_.createGauge(module.name(), header->gaugeName, window.section + "." + placement.key);
    });
    return placed;
}

WindowLayout PanelLayout::layOut(const PanelWindow& window) {
    const std::string where = config_.fileName + ":" + std::to_string(window.line) + ": [" + window.section + "]";
    WindowLayout layout{.window = &window, .width = 0, .height = 0, .background = background(window), .gauges = {}};
    if (window.width) {
        layout.width = *window.width;
        if (window.height) {
            layout.height = *window.height;
        } else if (layout.background) {
            layout.height = proportional(layout.width, layout.background->height(), layout.background->width());
        }
    } else if (layout.background) {
        layout.width = layout.background->width();
        layout.height = layout.background->height();
    }
    // Refused before any gauge is made.
    if (layout.width > 0 && layout.height > 0) checkDrawable(layout.width, layout.height, where);

    for (const GaugePlacement& placement : window.gauges) layout.gauges.push_back(place(window, placement));
    if (layout.width == 0 || layout.height == 0) {
        warnings_.push_back({where + ": " + (window.width ? "size_mm gives no height" : "no size_mm") +
                                 " and no background bitmap to take the size from",
                             "drawn as far as its gauges reach"});
        int right = 1, bottom = 1;
        for (const PlacedGauge& placed : layout.gauges) {
            right = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{placed.x} + placed.width, right, INT32_MAX));
            bottom = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{placed.y} + placed.height, bottom, INT32_MAX));
        }
        if (layout.width == 0) layout.width = right;
        if (layout.height == 0) layout.height = bottom;
        checkDrawable(layout.width, layout.height, where);
    }
    return layout;
}

std::vector<std::string> PanelLayout::warnings(Reading reading) const {
    const auto drawnAs = [&](const std::string& how) { return reading == Reading::kErrors || how.empty() ? "" : "; " + how; };
    std::vector<std::string> all = config_.warnings;
    for (const auto& warning : warnings_) all.push_back(warning.what + drawnAs(warning.drawnAs));
    std::vector<std::pair<int, std::string>> missing;
    for (const auto& [key, found] : missingModules_) {
        const std::string& module = found.name;
        std::string lines;
        for (int line : found.lines) lines += (lines.empty() ? "" : ", ") + std::to_string(line);
        missing.emplace_back(found.firstLine, config_.fileName + ":" + std::to_string(found.firstLine) + ": module " + module +
                                                  " is not among the bench's modules" +
                                                  didYouMean(module, modulesIn(moduleFolders_)) + " (line" +
                                                  (found.lines.size() > 1 ? "s " : " ") + lines + ")" +
                                                  drawnAs("its gauges are drawn as labelled outlines"));
    }
    std::sort(missing.begin(), missing.end());
    for (auto& [line, warning] : missing) all.push_back(std::move(warning));
    return all;
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::vector<GaugePlace> gaugePlaces(const WindowLayout& layout) {
    std::vector<GaugePlace> places;
    for (const PlacedGauge& placed : layout.gauges) {
        if (placed.gauge == nullptr) continue;
        places.push_back({.gauge = placed.gauge, .x = placed.x, .y = placed.y, .width = static_cast<double>(placed.width),
                          .height = static_cast<double>(placed.height)});
    }
    return places;
}

Canvas windowCanvas(const WindowLayout& layout, GaugeRenderer& renderer, PictureStore& pictures) {
    Image base(layout.width, layout.height, layout.window->backgroundColour.value_or(Rgba{0, 0, 0, 255}));
    if (layout.background && layout.background->width() == layout.width && layout.background->height() == layout.height) {
        // At its own size the backdrop is copied over the colour: each pixel is opaque or fully transparent.
        std::transform(layout.background->pixels().begin(), layout.background->pixels().end(), base.pixels().begin(),
                       base.pixels().begin(), [](Rgba drawn, Rgba behind) { return drawn.a == 0 ? behind : drawn; });
    } else if (layout.background) {
        const Image& bitmap = *layout.background;
        Picture backdrop{.left = 0, .top = 0, .width = bitmap.width(), .height = bitmap.height(), .texels = {}};
        backdrop.texels.resize(bitmap.pixels().size());
        // Each pixel is opaque or fully transparent, so its straight colour is its premultiplied one.
        std::transform(bitmap.pixels().begin(), bitmap.pixels().end(), backdrop.texels.begin(),
                       [](Rgba pixel) { return pixel.a == 0 ? Texel{} : Texel{pixel.r, pixel.g, pixel.b, 255}; });
        const Placement stretched{.originX = 0, .originY = 0,
                                  .scaleX = static_cast<double>(layout.width) / bitmap.width(),
                                  .scaleY = static_cast<double>(layout.height) / bitmap.height(),
                                  .clip = {0, 0, layout.width, layout.height},
                                  .gaugeArea = {0, 0, bitmap.width(), bitmap.height()}};
        compose(base, placePicture(backdrop, 0, 0, stretched), 0, 0, stretched.clip);
    }
    // Gauges the bench lacks are outlined in the base, their labels kept from covering one another.
    renderer.labels().setPixelSize(marks::kLabelSize);
    OverlayMarks outlines(renderer.labels());
    for (const PlacedGauge& placed : layout.gauges) {
        if (placed.gauge == nullptr) {
            outlines.markBox(base, {placed.x, placed.y, placed.width, placed.height}, marks::kMissingGauge, {placed.name},
                             LabelPlace::TopRunningOver);
        }
    }
    return Canvas(renderer, pictures, outlines.finish(std::move(base), false), gaugePlaces(layout));
}

RecordedWindow recordedWindow(const WindowLayout& layout, double scale) {
    const auto scaledPlace = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    const auto scaled = [&](int value) { return std::max(1, scaledPlace(value)); };
    const WindowLayout bare{.window = layout.window, .width = scaled(layout.width), .height = scaled(layout.height),
                            .background = layout.background, .gauges = {}};
    checkDrawable(bare.width, bare.height, "the recording");
    GaugeRenderer renderer;
    PictureStore pictures;
    RecordedWindow recorded{.ident = layout.window->ident, .base = windowCanvas(bare, renderer, pictures).drawOnce({}), .places = {}};
    for (const PlacedGauge& placed : layout.gauges) {
        if (placed.gauge == nullptr) continue;
        recorded.places.push_back({.alias = placed.gauge->alias(), .name = placed.name, .x = scaledPlace(placed.x),
                                   .y = scaledPlace(placed.y), .width = scaled(placed.width), .height = scaled(placed.height)});
    }
    return recorded;
}

namespace {

// The overlay's marks over a window drawn: its ident, each gauge's box and name, then their areas.
Image drawOverlay(Image image, const WindowLayout& layout, GaugeRenderer& renderer) {
    TextFace& labels = renderer.labels();
    labels.setPixelSize(marks::kLabelSize);
    OverlayMarks overlay(labels);
    // The window's ident is the PanelWindowId the gauges address; a number names its window.
    const std::string& ident = layout.window->ident;
    std::string label = "window " + ident;
    gauge::PanelWindowId id = 0;
    if (const auto [end, error] = std::from_chars(ident.data(), ident.data() + ident.size(), id);
        error == std::errc{} && end == ident.data() + ident.size()) {
        if (const std::string name = windowName(id); name != ident) label += " " + name;
    }
    overlay.markBox(image, {0, 0, layout.width, layout.height}, marks::kWindow, {label}, LabelPlace::BottomInside);
    for (const PlacedGauge& placed : layout.gauges) {
        if (placed.gauge != nullptr) drawGaugeMark(image, overlay, placed);
    }
    for (const PlacedGauge& placed : layout.gauges) {
        if (placed.gauge != nullptr) drawAreaMarks(image, overlay, placed);
    }
    return overlay.finish(std::move(image), true);
}

}  // namespace

Image drawWindow(const WindowLayout& layout, GaugeRenderer& renderer, PictureStore& pictures,
                 std::optional<std::uint32_t> activeSelection, bool overlay) {
    Canvas canvas = windowCanvas(layout, renderer, pictures);
    Image image = canvas.drawOnce(activeSelection);
    if (overlay) return drawOverlay(std::move(image), layout, renderer);
    return image;
}

}  // namespace gaugehost::panel

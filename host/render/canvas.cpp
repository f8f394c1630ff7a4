// The canvas: each element's pictures prepared once for its place, and only where a look
// changed drawn again.
//
// Sections:
//   Helpers             masks, mappings into pictures, placements, merging damage
//   Prepared pictures   what the canvas keeps for each element and gauge
//   Each kind's record  Canvas::Kind<State>: look, prepare, bounds, draw, one a kind
//   The canvas          placing, preparing, moved pictures, damage and redrawing
#include "render/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace gaugehost::inline render {
namespace {

// Where a moving image's or sprite's mask holds this colour, the strip or texture shows; pure
// black shows nothing, and every other colour is drawn over them.
constexpr std::uint32_t kMaskShows = 0x010101;
constexpr std::uint32_t kPureBlack = 0x000000;
// Texts an element keeps placed: a readout counting through its values finds its recent ones.
constexpr std::size_t kReadoutsPerElement = 8;
// Two damaged rectangles are drawn as the one around them when that draws at most this many
// pixels more.
constexpr std::int64_t kMergeSlack = 4096;

// ---------------------------------------------------------------------------------------------
// Helpers

bool blackIsTransparent(const gauge::Element& element) {
    return (element.imageFlags & gauge::image_flag::kBlackTransparent) != 0;
}

// A shift in whole pixels; none for a value no picture could be moved by (NaN, infinities, far off).
std::optional<int> wholePixels(double value) {
    if (!(std::abs(value) < 1e6)) return std::nullopt;
    return static_cast<int>(std::lround(value));
}

// The two parts of a mask: where the strip or texture shows, and the colours drawn over it. A
// part with nothing in it is no picture at all, so that nothing is placed for it.
Picture maskPart(const Bitmap& mask, bool showing) {
    Picture part{.left = 0, .top = 0, .width = mask.width, .height = mask.height, .texels = {}};
    part.texels.resize(mask.pixels.size());
    bool any = false;
    for (std::size_t i = 0; i < mask.pixels.size(); ++i) {
        const std::uint32_t colour = mask.pixels[i];
        if (colour == kPureBlack || (colour == kMaskShows) != showing) continue;
        part.texels[i] = showing ? Texel{255, 255, 255, 255} : opaqueTexel(colour);
        any = true;
    }
    return any ? part : Picture{};
}

// Canvas pixel centres back to gauge coordinates: g = x · a + b on each axis.
struct ToGauge {
    double ax, bx, ay, by;
};

ToGauge toGauge(const Placement& placement) {
    return {1 / placement.scaleX, (0.5 - placement.originX) / placement.scaleX - 0.5, 1 / placement.scaleY,
            (0.5 - placement.originY) / placement.scaleY - 0.5};
}

// Texel coordinates of a picture shrunk by `shrink` with its corner at (left, top), from those of
// the picture itself.
Affine intoShrunk(Affine m, double shrink, const Picture& shrunkPicture) {
    m.u0 = m.u0 * shrink + 0.5 * shrink - 0.5 - shrunkPicture.left;
    m.v0 = m.v0 * shrink + 0.5 * shrink - 0.5 - shrunkPicture.top;
    m.ux *= shrink;
    m.uy *= shrink;
    m.vx *= shrink;
    m.vy *= shrink;
    return m;
}

// A turn in degrees as radians, first brought within one whole turn (exactly: fmod does not round),
// so that any finite angle, however large, turns a picture as far as it says.
double radians(double degrees) { return std::fmod(degrees, 360.0) * std::numbers::pi / 180.0; }

// The needle picture turned clockwise on screen by `degrees` about its pivot, which lands on the
// element's position.
Affine needleMapping(const Placement& placement, const gauge::Element& element, double degrees) {
    const double turn = radians(degrees);
    const double c = std::cos(turn), s = std::sin(turn);
    const ToGauge g = toGauge(placement);
    const double dx = g.bx - element.position.x, dy = g.by - element.position.y;
    // Back into the picture by the opposite turn.
    return {.u0 = c * dx + s * dy + element.offset.x, .ux = c * g.ax, .uy = s * g.ay,
            .v0 = -s * dx + c * dy + element.offset.y, .vx = -s * g.ax, .vy = c * g.ay};
}

// The texture turned counterclockwise by the look's angle about its centre, at its scale.
Affine spriteMapping(const Placement& placement, const gauge::SpriteElement& sprite, const ElementLook& look, int textureWidth,
                     int textureHeight) {
    const gauge::Element& element = sprite.common;
    const double turn = radians(look.angle);
    const double c = std::cos(turn), s = std::sin(turn);
    const double scaleX = sprite.textureScaleX, scaleY = sprite.textureScaleY;
    const ToGauge g = toGauge(placement);
    const double dx = g.bx - (element.offset.x + look.x), dy = g.by - (element.offset.y + look.y);
    // Undo the counterclockwise turn about the centre, then the scale.
    return {.u0 = (c * dx - s * dy) * scaleX + (textureWidth - 1) / 2.0, .ux = c * g.ax * scaleX, .uy = -s * g.ay * scaleX,
            .v0 = (s * dx + c * dy) * scaleY + (textureHeight - 1) / 2.0, .vx = s * g.ax * scaleY, .vy = c * g.ay * scaleY};
}

Placement placementOf(const GaugePlace& place, const Image& canvas) {
    Placement placement;
    const int width = place.gauge->width(), height = place.gauge->height();
    if (width <= 0 || height <= 0 || !(place.width > 0 && place.height > 0)) return placement;
    placement.originX = place.x;
    placement.originY = place.y;
    placement.scaleX = place.width / width;
    placement.scaleY = place.height / height;
    const auto far = [](double edge) { return static_cast<int>(std::min(std::ceil(edge), 1e9)); };
    placement.clip = intersection({place.x, place.y, far(place.x + place.width), far(place.y + place.height)},
                                  {0, 0, canvas.width(), canvas.height()});
    placement.gaugeArea = {0, 0, width, height};
    return placement;
}

void mergeOverlapping(std::vector<Rect>& rects) {
    std::erase_if(rects, [](const Rect& rect) { return rect.empty(); });
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const Rect both = enclosing(rects[i], rects[j]);
                if (both.area() > rects[i].area() + rects[j].area() + kMergeSlack) continue;
                rects[i] = both;
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Prepared pictures

// One element's pictures as placed on the canvas, and what it showed when last drawn.
struct Canvas::Prepared {
    ElementLook drawn;
    Rect bounds;  // where it was last drawn
    // Static image: placed. Slider and strip: placed for their move (movedPicture). Needle and
    // sprite texture: the module's picture shrunk where the place shrinks it.
    Picture picture;
    const Picture* source = nullptr;  // the module's own picture, in the store
    std::optional<std::pair<int, int>> shifted;  // slider and strip: the move `picture` is placed for
    double shrink = 1;
    int ownWidth = 0, ownHeight = 0;  // the sprite texture's own size, whose middle turns about the centre
    std::vector<std::optional<Picture>> icons;  // by picture index, placed when first shown
    std::vector<std::uint32_t> iconIds;
    Picture coverage, overlay;  // moving image and sprite: the mask's two parts, placed
    struct Readout {
        std::string text, highlighted;
        Picture picture;
    };
    std::vector<Readout> readouts;
    std::size_t nextReadout = 0;

    // What a needle or sprite texture is sampled from.
    const Picture& sampled() const { return shrink < 1 ? picture : *source; }

    std::size_t bytes() const {
        std::size_t total = picture.bytes() + coverage.bytes() + overlay.bytes();
        for (const auto& icon : icons) total += icon ? icon->bytes() : 0;
        for (const auto& readout : readouts) total += readout.picture.bytes();
        return total;
    }
};

struct Canvas::Placed {
    GaugePlace place;
    Placement placement;
    bool ready = false;
    std::vector<Prepared> elements;
};

namespace {

// A slider's or strip's look: its shift in whole pixels, or not shown when it cannot be moved so.
void shiftLook(double x, double y, ElementLook& look) {
    const auto wholeX = wholePixels(x), wholeY = wholePixels(y);
    if (wholeX && wholeY) {
        look.shiftX = *wholeX;
        look.shiftY = *wholeY;
    } else {
        look.shown = false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Each kind's record: look, prepare, bounds, draw

template <>
struct Canvas::Kind<StaticImageState> {
    static void look(const StaticImageState&, const ElementState&, std::optional<std::uint32_t>, ElementLook&) {}
    static void prepare(Canvas&, Placed& placed, Prepared& prepared, const gauge::Element& element) {
        prepared.picture = placePicture(placed.place.gauge->module().picture(element.resourceId), blackIsTransparent(element),
                                        element.position.x, element.position.y, placed.placement);
    }
    static Rect bounds(Canvas&, Placed& placed, std::size_t index, const ElementLook&) {
        return placed.elements[index].picture.bounds();
    }
    static void draw(Canvas& canvas, Placed& placed, std::size_t index, const Rect& clip) {
        canvas.compositor_->compose(canvas.image_, placed.elements[index].picture, 0, 0, clip);
    }
};

template <>
struct Canvas::Kind<NeedleState> {
    static void look(const NeedleState& needle, const ElementState&, std::optional<std::uint32_t>, ElementLook& look) {
        if (std::isfinite(needle.angle)) {
            look.angle = needle.angle;
        } else {
            look.shown = false;
        }
    }
    // A needle's or sprite texture's picture, shrunk as the place shrinks the gauge: a texture's own
    // scale keeps the look it has on the gauge at its own size.
    static void prepare(Canvas& canvas, Placed& placed, Prepared& prepared, const gauge::Element& element) {
        const Placement& placement = placed.placement;
        const Picture& own = canvas.pictures_.picture(placed.place.gauge->module(), element.resourceId, blackIsTransparent(element));
        prepared.shrink = (placement.scaleX + placement.scaleY) / 2;
        prepared.ownWidth = own.width;
        prepared.ownHeight = own.height;
        prepared.source = &own;
        if (prepared.shrink < 1) {
            prepared.picture = shrunk(own, prepared.shrink);
        } else {
            prepared.shrink = 1;
        }
    }
    static Affine mapping(Placed& placed, std::size_t index, const ElementLook& look) {
        const Prepared& prepared = placed.elements[index];
        return intoShrunk(needleMapping(placed.placement, *placed.place.gauge->elements()[index].element, look.angle), prepared.shrink,
                          prepared.sampled());
    }
    static Rect bounds(Canvas&, Placed& placed, std::size_t index, const ElementLook& look) {
        const Picture& sampled = placed.elements[index].sampled();
        return intersection(sampledBounds(sampled.width, sampled.height, mapping(placed, index, look)), placed.placement.clip);
    }
    static void draw(Canvas& canvas, Placed& placed, std::size_t index, const Rect& clip) {
        const Prepared& prepared = placed.elements[index];
        canvas.compositor_->composeSampled(canvas.image_, prepared.sampled(), mapping(placed, index, prepared.drawn),
                                           intersection(prepared.bounds, clip), nullptr);
    }
};

template <>
struct Canvas::Kind<StringState> {
    static void look(const StringState& text, const ElementState& state, std::optional<std::uint32_t> activeSelection,
                     ElementLook& look) {
        // A blank readout is an instrument's display switched off: nothing is drawn, so what lies
        // under it shows; a readout with text keeps its background box.
        look.shown = look.shown && !text.text.empty();
        look.text = text.text;
        look.highlighted = highlightedCharacters(asKind<gauge::StringElement>(*state.element), text.text.size(), activeSelection);
    }
    static void prepare(Canvas&, Placed&, Prepared&, const gauge::Element&) {}
    static Rect bounds(Canvas& canvas, Placed& placed, std::size_t index, const ElementLook& look) {
        return canvas.readout(placed, index, look).bounds();
    }
    static void draw(Canvas& canvas, Placed& placed, std::size_t index, const Rect& clip) {
        canvas.compositor_->compose(canvas.image_, canvas.readout(placed, index, placed.elements[index].drawn), 0, 0, clip);
    }
};

template <>
struct Canvas::Kind<SliderState> {
    static constexpr int kSign = 1;  // down and right as its values grow
    static void look(const SliderState& slider, const ElementState&, std::optional<std::uint32_t>, ElementLook& look) {
        shiftLook(slider.x, slider.y, look);
    }
    static void prepare(Canvas& canvas, Placed& placed, Prepared& prepared, const gauge::Element& element) {
        prepared.source = &canvas.pictures_.picture(placed.place.gauge->module(), element.resourceId, blackIsTransparent(element));
    }
    static Rect bounds(Canvas& canvas, Placed& placed, std::size_t index, const ElementLook& look) {
        const Moved moved = canvas.movedPicture(placed, index, look, kSign);
        const Rect rest = moved.picture->bounds();
        return intersection({rest.left + moved.dx, rest.top + moved.dy, rest.right + moved.dx, rest.bottom + moved.dy},
                            placed.placement.clip);
    }
    static void draw(Canvas& canvas, Placed& placed, std::size_t index, const Rect& clip) {
        const Moved moved = canvas.movedPicture(placed, index, placed.elements[index].drawn, kSign);
        canvas.compositor_->compose(canvas.image_, *moved.picture, moved.dx, moved.dy, clip);
    }
};

template <>
struct Canvas::Kind<IconState> {
    static void look(const IconState& icon, const ElementState&, std::optional<std::uint32_t>, ElementLook& look) {
        if (icon.picture) {
            look.picture = *icon.picture;
        } else {
            look.shown = false;
        }
    }
    static void prepare(Canvas&, Placed& placed, Prepared& prepared, const gauge::Element& element) {
        prepared.iconIds = placed.place.gauge->module().iconPictureIds(asKind<gauge::IconElement>(element));
        prepared.icons.resize(prepared.iconIds.size());
    }
    // Each picture placed when first shown.
    static Rect bounds(Canvas&, Placed& placed, std::size_t index, const ElementLook& look) {
        Prepared& prepared = placed.elements[index];
        if (look.picture < 0 || static_cast<std::size_t>(look.picture) >= prepared.icons.size()) return {};
        auto& icon = prepared.icons[static_cast<std::size_t>(look.picture)];
        if (!icon) {
            const gauge::Element& element = *placed.place.gauge->elements()[index].element;
            icon = placePicture(placed.place.gauge->module().picture(prepared.iconIds[static_cast<std::size_t>(look.picture)]),
                                blackIsTransparent(element), element.position.x, element.position.y, placed.placement);
        }
        return icon->bounds();
    }
    static void draw(Canvas& canvas, Placed& placed, std::size_t index, const Rect& clip) {
        const Prepared& prepared = placed.elements[index];
        canvas.compositor_->compose(canvas.image_, *prepared.icons[static_cast<std::size_t>(prepared.drawn.picture)], 0, 0, clip);
    }
};

template <>
struct Canvas::Kind<MovingImageState> {
    static constexpr int kSign = -1;  // up and left under its window as its values grow
    static void look(const MovingImageState& strip, const ElementState&, std::optional<std::uint32_t>, ElementLook& look) {
        shiftLook(strip.x, strip.y, look);
    }
    // A strip's or sprite's mask, its two parts placed.
    static void prepareMask(Placed& placed, Prepared& prepared, const gauge::Element& element) {
        const Bitmap& mask = placed.place.gauge->module().picture(element.resourceId + 1);
        const int x = element.position.x, y = element.position.y;
        prepared.coverage = placePicture(maskPart(mask, true), x, y, placed.placement);
        prepared.overlay = placePicture(maskPart(mask, false), x, y, placed.placement);
    }
    static void prepare(Canvas& canvas, Placed& placed, Prepared& prepared, const gauge::Element& element) {
        prepared.source = &canvas.pictures_.picture(placed.place.gauge->module(), element.resourceId, blackIsTransparent(element));
        prepareMask(placed, prepared, element);
    }
    static Rect bounds(Canvas& canvas, Placed& placed, std::size_t index, const ElementLook& look) {
        canvas.movedPicture(placed, index, look, kSign);
        const Prepared& prepared = placed.elements[index];
        return enclosing(prepared.coverage.bounds(), prepared.overlay.bounds());
    }
    static void draw(Canvas& canvas, Placed& placed, std::size_t index, const Rect& clip) {
        const Prepared& prepared = placed.elements[index];
        const Moved moved = canvas.movedPicture(placed, index, prepared.drawn, kSign);
        canvas.compositor_->composeThrough(canvas.image_, *moved.picture, moved.dx, moved.dy, prepared.coverage, clip);
        canvas.compositor_->compose(canvas.image_, prepared.overlay, 0, 0, clip);
    }
};

template <>
struct Canvas::Kind<SpriteState> {
    static void look(const SpriteState& sprite, const ElementState& state, std::optional<std::uint32_t>, ElementLook& look) {
        const auto& element = asKind<gauge::SpriteElement>(*state.element);
        const double scaleX = element.textureScaleX, scaleY = element.textureScaleY;
        const double centreX = element.common.offset.x + sprite.x, centreY = element.common.offset.y + sprite.y;
        look.textureShown = scaleX > 0 && scaleY > 0 && std::isfinite(scaleX * scaleY * sprite.rotation + centreX + centreY);
        if (look.textureShown) {
            look.angle = sprite.rotation;
            look.x = sprite.x;
            look.y = sprite.y;
        }
    }
    static void prepare(Canvas& canvas, Placed& placed, Prepared& prepared, const gauge::Element& element) {
        Kind<NeedleState>::prepare(canvas, placed, prepared, element);
        Kind<MovingImageState>::prepareMask(placed, prepared, element);
    }
    static Rect bounds(Canvas&, Placed& placed, std::size_t index, const ElementLook&) {
        const Prepared& prepared = placed.elements[index];
        return enclosing(prepared.coverage.bounds(), prepared.overlay.bounds());
    }
    static void draw(Canvas& canvas, Placed& placed, std::size_t index, const Rect& clip) {
        const Prepared& prepared = placed.elements[index];
        const ElementLook& look = prepared.drawn;
        if (look.textureShown) {
            const auto& sprite = asKind<gauge::SpriteElement>(*placed.place.gauge->elements()[index].element);
            const Affine mapping = intoShrunk(spriteMapping(placed.placement, sprite, look, prepared.ownWidth, prepared.ownHeight),
                                              prepared.shrink, prepared.sampled());
            canvas.compositor_->composeSampled(canvas.image_, prepared.sampled(), mapping, clip, &prepared.coverage);
        }
        canvas.compositor_->compose(canvas.image_, prepared.overlay, 0, 0, clip);
    }
};

// ---------------------------------------------------------------------------------------------
// The canvas

void lookOf(const ElementState& state, std::optional<std::uint32_t> activeSelection, ElementLook& look) {
    look.shown = !state.hidden;
    look.picture = -1;
    look.angle = look.x = look.y = 0;
    look.textureShown = false;
    look.shiftX = look.shiftY = 0;
    look.text.clear();
    look.highlighted.clear();
    std::visit([&]<class State>(const State& shows) { Canvas::Kind<State>::look(shows, state, activeSelection, look); }, state.shows);
}

Canvas::Canvas(GaugeRenderer& renderer, PictureStore& pictures, Image base, std::vector<GaugePlace> places)
    : renderer_(renderer), pictures_(pictures) {
    place(std::move(base), std::move(places));
}

Canvas::Canvas(Canvas&&) noexcept = default;
Canvas::~Canvas() = default;

void Canvas::place(Image base, std::vector<GaugePlace> places) {
    base_ = std::move(base);
    image_ = Image();
    spent_ = false;
    placed_.clear();
    for (const GaugePlace& place : places) placed_.push_back({.place = place, .placement = placementOf(place, base_), .ready = false, .elements = {}});
    drawn_ = false;
}

std::size_t Canvas::preparedBytes() const {
    std::size_t total = (base_.pixels().size() + image_.pixels().size()) * sizeof(Rgba);
    for (const Placed& placed : placed_) {
        for (const Prepared& element : placed.elements) total += element.bytes();
    }
    return total;
}

void Canvas::prepare(Placed& placed) {
    const GaugeInstance& gauge = *placed.place.gauge;
    placed.elements.assign(gauge.elements().size(), {});
    for (std::size_t i = 0; i < gauge.elements().size(); ++i) {
        const ElementState& state = gauge.elements()[i];
        const gauge::Element& element = *state.element;
        Prepared& prepared = placed.elements[i];
        std::visit([&]<class State>(const State&) { Kind<State>::prepare(*this, placed, prepared, element); }, state.shows);
    }
    placed.ready = true;
}

const Picture& Canvas::readout(Placed& placed, std::size_t index, const ElementLook& look) {
    Prepared& prepared = placed.elements[index];
    for (const auto& kept : prepared.readouts) {
        if (kept.text == look.text && kept.highlighted == look.highlighted) return kept.picture;
    }
    const gauge::Element& element = *placed.place.gauge->elements()[index].element;
    const Picture& box = renderer_.readout(reinterpret_cast<const gauge::StringElement&>(element), look.text, look.highlighted);
    Prepared::Readout made{look.text, look.highlighted, placePicture(box, element.position.x, element.position.y, placed.placement)};
    if (prepared.readouts.size() < kReadoutsPerElement) {
        prepared.readouts.push_back(std::move(made));
        return prepared.readouts.back().picture;
    }
    Prepared::Readout& replaced = prepared.readouts[prepared.nextReadout++ % kReadoutsPerElement];
    replaced = std::move(made);
    return replaced.picture;
}

Canvas::Moved Canvas::movedPicture(Placed& placed, std::size_t index, const ElementLook& look, int sign) {
    Prepared& prepared = placed.elements[index];
    const gauge::Element& element = *placed.place.gauge->elements()[index].element;
    const Placement& placement = placed.placement;
    const int x = element.position.x, y = element.position.y;
    if (placement.exact()) {
        // Placed once, unclipped as it moves, and moved by whole pixels.
        if (!prepared.shifted) {
            prepared.picture = placePicture(*prepared.source, x, y, placement.unclipped());
            prepared.shifted = std::pair{0, 0};
        }
        return {&prepared.picture, sign * look.shiftX, sign * look.shiftY};
    }
    // Resized, a move of whole gauge pixels is a fraction of a canvas pixel: the picture is placed
    // anew where it stands, which keeps strips' digits as sharp as at rest.
    if (prepared.shifted != std::pair{look.shiftX, look.shiftY}) {
        const Picture& own = *prepared.source;
        Rect kept{0, 0, own.width, own.height};
        if (sign < 0) {
            // Only the part of a long strip under its window, and what resampling reaches beyond it.
            const int margin = static_cast<int>(std::ceil(1 / std::min(placement.scaleX, placement.scaleY))) + 2;
            const Rect& window = prepared.coverage.bounds();
            const int wide = static_cast<int>(std::ceil(window.width() / placement.scaleX)) + 1;
            const int high = static_cast<int>(std::ceil(window.height() / placement.scaleY)) + 1;
            kept = intersection(kept, {look.shiftX - margin, look.shiftY - margin, look.shiftX + wide + margin, look.shiftY + high + margin});
        }
        Picture part{.left = 0, .top = 0, .width = std::max(kept.width(), 0), .height = std::max(kept.height(), 0), .texels = {}};
        part.texels.resize(static_cast<std::size_t>(part.width) * part.height);
        for (int row = 0; row < part.height; ++row) {
            std::copy_n(&own.at(kept.left, kept.top + row), part.width, &part.texels[static_cast<std::size_t>(row) * part.width]);
        }
        prepared.picture = placePicture(part, x + kept.left + sign * look.shiftX, y + kept.top + sign * look.shiftY, placement);
        prepared.shifted = std::pair{look.shiftX, look.shiftY};
    }
    return {&prepared.picture, 0, 0};
}

Rect Canvas::boundsOf(Placed& placed, std::size_t index, const ElementLook& look) {
    if (!look.shown) return {};
    return std::visit([&]<class State>(const State&) { return Kind<State>::bounds(*this, placed, index, look); },
                      placed.place.gauge->elements()[index].shows);
}

void Canvas::drawElement(Placed& placed, std::size_t index, const Rect& clip) {
    std::visit([&]<class State>(const State&) { Kind<State>::draw(*this, placed, index, clip); },
               placed.place.gauge->elements()[index].shows);
}

void Canvas::redraw(const Rect& area) {
    compositor_->copyRegion(image_, base_, area);
    drawGauges(area);
}

void Canvas::drawGauges(const Rect& area) {
    for (Placed& placed : placed_) {
        const Rect clip = intersection(area, placed.placement.clip);
        if (clip.empty()) continue;
        for (std::size_t i = 0; i < placed.elements.size(); ++i) {
            const Prepared& element = placed.elements[i];
            if (element.drawn.shown && overlaps(element.bounds, clip)) drawElement(placed, i, clip);
        }
    }
}

const std::vector<Rect>& Canvas::update(std::optional<std::uint32_t> activeSelection) {
    damage_.clear();
    for (Placed& placed : placed_) {
        if (!placed.ready) prepare(placed);
        const auto& states = placed.place.gauge->elements();
        for (std::size_t i = 0; i < states.size(); ++i) {
            Prepared& element = placed.elements[i];
            lookOf(states[i], activeSelection, next_);
            if (drawn_ && next_ == element.drawn) continue;
            const Rect bounds = boundsOf(placed, i, next_);
            if (drawn_) {
                damage_.push_back(element.bounds);
                damage_.push_back(bounds);
            }
            std::swap(element.drawn, next_);
            element.bounds = bounds;
        }
    }
    if (!drawn_) {
        // Everything: the base copied whole by the compositor (a vector's copy goes pixel by pixel),
        // every gauge over it.
        const Rect whole{0, 0, base_.width(), base_.height()};
        if (spent_) {
            image_ = std::move(base_);
        } else {
            if (image_.width() != whole.right || image_.height() != whole.bottom) image_ = Image(whole.right, whole.bottom);
            compositor_->copyRegion(image_, base_, whole);
        }
        damage_.assign(1, {0, 0, image_.width(), image_.height()});
        drawGauges(damage_.front());
        drawn_ = true;
        return damage_;
    }
    mergeOverlapping(damage_);
    for (const Rect& area : damage_) redraw(area);
    return damage_;
}

Image Canvas::drawOnce(std::optional<std::uint32_t> activeSelection) {
    spent_ = true;
    update(activeSelection);
    return std::exchange(image_, Image());
}

void Canvas::redrawAll(std::optional<std::uint32_t> activeSelection) {
    drawn_ = false;
    update(activeSelection);
}

}  // namespace gaugehost::render

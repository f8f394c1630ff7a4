/*
 * Implements the Compositor interface with pixman. Each call cuts its rectangle down to the target
 * and to its clip or coverage, returns at once when nothing is left, and hands the rest to
 * pixman_image_composite32: OVER for drawing, SRC for copyRegion. imageOf wraps pixel buffers in
 * pixman images and caches one wrapper per buffer address, width and height in images_, so
 * repeated calls on the same buffers reuse it. composeSampled sets a transform and a bilinear
 * filter on the cached source wrapper and resets both before returning, so later plain composes of
 * that picture are not turned.
 */
#include "bench/pixman_compositor.h"

#include <pixman.h>

namespace benchtest {

using gaugehost::render::Affine;
using gaugehost::render::Image;
using gaugehost::render::Picture;
using gaugehost::render::Rect;
using gaugehost::render::intersection;

namespace {

// A texel's bytes r, g, b, a in memory: pixman's a8b8g8r8 on a little-endian machine. The canvas's
// image holds straight colour, which is the premultiplied one where it is opaque, as every window's
// base is.
constexpr pixman_format_code_t kFormat = PIXMAN_a8b8g8r8;

// Clips area to the target's own bounds so that no composite writes outside the destination
// buffer; e.g. area (-5, 10, 50, 40) on a 32×32 target becomes (0, 10, 32, 32).
Rect onTarget(const Image& target, const Rect& area) { return intersection(area, {0, 0, target.width(), target.height()}); }

}  // namespace

PixmanCompositor::PixmanCompositor() = default;
PixmanCompositor::~PixmanCompositor() = default;

// Deleter for the cached wrappers: drops the cache's pixman reference when an entry of images_ is
// destroyed.
void PixmanCompositor::Release::operator()(pixman_image* image) const { pixman_image_unref(image); }

// On a miss, operator[] inserts an empty pointer that the next lines fill. The stride of width * 4
// bytes requires tightly packed 4-byte texels. The const_cast is there because pixman takes a
// writable pointer even for sources. images_ is mutable so that the const compose methods can fill
// it. The _no_clear variant leaves the pixels already in the buffer untouched.
pixman_image* PixmanCompositor::imageOf(const void* pixels, int width, int height) const {
    auto& image = images_[{pixels, width, height}];
    if (!image) {
        image.reset(pixman_image_create_bits_no_clear(kFormat, width, height, static_cast<std::uint32_t*>(const_cast<void*>(pixels)),
                                                      width * 4));
    }
    return image.get();
}

void PixmanCompositor::compose(Image& target, const Picture& picture, int dx, int dy, const Rect& clip) const {
    // The picture's rectangle on the target after the offset; e.g. a 20×10 picture at left 5, top
    // 3, moved by dx 2, dy 0, covers (7, 3, 27, 13).
    const Rect moved{picture.left + dx, picture.top + dy, picture.left + dx + picture.width, picture.top + dy + picture.height};
    const Rect area = onTarget(target, intersection(moved, clip));
    if (area.empty()) return;
    // The source offset is area's corner measured from the moved picture. If the clip cuts off the
    // picture's first 4 columns, reading starts at texel x 4. The destination starts at area's own
    // corner.
    pixman_image_composite32(PIXMAN_OP_OVER, imageOf(picture.texels.data(), picture.width, picture.height), nullptr,
                             imageOf(target.pixels().data(), target.width(), target.height()), area.left - moved.left,
                             area.top - moved.top, 0, 0, area.left, area.top, area.width(), area.height());
}

void PixmanCompositor::composeSampled(Image& target, const Picture& source, const Affine& m, const Rect& area,
                                      const Picture* coverage) const {
    // Narrows drawing to the part of area the transformed source can reach, then to the target,
    // and with coverage also to the mask's bounds, outside which the mask lets nothing through.
    Rect drawn = onTarget(target, intersection(area, gaugehost::render::sampledBounds(source.width, source.height, m)));
    if (coverage != nullptr) drawn = intersection(drawn, coverage->bounds());
    if (drawn.empty()) return;
    // pixman samples destination pixel x at x + 0.5 and takes source texel k's centre at k + 0.5;
    // the mapping takes pixel x to texel coordinate u with texel k's centre at k.
    const pixman_transform_t transform{{
        {pixman_double_to_fixed(m.ux), pixman_double_to_fixed(m.uy), pixman_double_to_fixed(m.u0 + 0.5 - 0.5 * (m.ux + m.uy))},
        {pixman_double_to_fixed(m.vx), pixman_double_to_fixed(m.vy), pixman_double_to_fixed(m.v0 + 0.5 - 0.5 * (m.vx + m.vy))},
        {0, 0, pixman_fixed_1},
    }};
    // This is the cached wrapper that the other methods use too. The transform and filter set on
    // it below apply to every use until they are reset at the end.
    pixman_image* picture = imageOf(source.texels.data(), source.width, source.height);
    pixman_image_set_transform(picture, &transform);
    pixman_image_set_filter(picture, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    pixman_image* mask = coverage != nullptr ? imageOf(coverage->texels.data(), coverage->width, coverage->height) : nullptr;
    // The source coordinates are the destination's own, because the transform maps target pixels
    // to texels. The mask is not transformed and sits at the coverage picture's left and top, so
    // its offset is drawn's corner minus that position.
    pixman_image_composite32(PIXMAN_OP_OVER, picture, mask, imageOf(target.pixels().data(), target.width(), target.height()),
                             drawn.left, drawn.top, coverage != nullptr ? drawn.left - coverage->left : 0,
                             coverage != nullptr ? drawn.top - coverage->top : 0, drawn.left, drawn.top, drawn.width(), drawn.height());
    // Restores the identity transform and nearest sampling so that compose and composeThrough,
    // which reuse this same wrapper, copy texels straight instead of sampling through the turn.
    pixman_image_set_transform(picture, nullptr);
    pixman_image_set_filter(picture, PIXMAN_FILTER_NEAREST, nullptr, 0);
}

void PixmanCompositor::composeThrough(Image& target, const Picture& source, int dx, int dy, const Picture& coverage,
                                      const Rect& clip) const {
    const Rect moved{source.left + dx, source.top + dy, source.left + dx + source.width, source.top + dy + source.height};
    // Like compose, but masked. The area is narrowed to the coverage bounds as well, and the mask
    // offset is the area's corner less the coverage picture's position.
    const Rect area = onTarget(target, intersection(intersection(moved, coverage.bounds()), clip));
    if (area.empty()) return;
    pixman_image_composite32(PIXMAN_OP_OVER, imageOf(source.texels.data(), source.width, source.height),
                             imageOf(coverage.texels.data(), coverage.width, coverage.height),
                             imageOf(target.pixels().data(), target.width(), target.height()), area.left - moved.left,
                             area.top - moved.top, area.left - coverage.left, area.top - coverage.top, area.left, area.top,
                             area.width(), area.height());
}

// SRC replaces the target's pixels, alpha included, instead of blending over them. copied is
// clipped only to the target, and base is read at those same coordinates.
void PixmanCompositor::copyRegion(Image& target, const Image& base, const Rect& area) const {
    const Rect copied = onTarget(target, area);
    if (copied.empty()) return;
    pixman_image_composite32(PIXMAN_OP_SRC, imageOf(base.pixels().data(), base.width(), base.height()), nullptr,
                             imageOf(target.pixels().data(), target.width(), target.height()), copied.left, copied.top, 0, 0,
                             copied.left, copied.top, copied.width(), copied.height());
}

}  // namespace benchtest

// The renderer's pixel work, in integers and fixed point: pictures held premultiplied, resampled
// once to the place they are drawn at, laid over a canvas inside a clipping rectangle, and sampled
// through a turn. Portable C++ with no platform library, so that both builds compile it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "loader/bitmap.h"
#include "render/image.h"

namespace gaugehost::inline render {

// Pixels [left, right) × [top, bottom) of a canvas.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    std::int64_t area() const { return empty() ? 0 : std::int64_t{width()} * height(); }
    bool operator==(const Rect&) const = default;
};

Rect intersection(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one adds nothing.
Rect enclosing(const Rect& a, const Rect& b);
bool overlaps(const Rect& a, const Rect& b);

// A colour multiplied by its alpha, 8 bits a channel: the form pictures are composed in.
struct Texel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Texel&) const = default;
};
static_assert(sizeof(Texel) == 4);

// Premultiplied pixels with their place on a canvas: texel (0, 0) covers canvas pixel (left, top).
struct Picture {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<Texel> texels;

    Rect bounds() const { return {left, top, left + width, top + height}; }
    const Texel& at(int x, int y) const { return texels[static_cast<std::size_t>(y) * width + x]; }
    std::size_t bytes() const { return texels.size() * sizeof(Texel); }
};

// A module's picture, opaque but where `blackTransparent` makes pure black show nothing; at (0, 0).
Picture pictureOf(const Bitmap& bitmap, bool blackTransparent);
// An opaque colour (0xRRGGBB) as a texel.
Texel opaqueTexel(std::uint32_t rgb);

// How gauge pixels land on a canvas: texel centres at gauge coordinate g show at canvas coordinate
// (g + 0.5) × scale + origin − 0.5, so scale 1 and a whole origin copy pixel for pixel. Nothing a
// gauge draws reaches beyond `clip`, its box on the canvas.
struct Placement {
    double originX = 0, originY = 0;
    double scaleX = 1, scaleY = 1;
    Rect clip;
    Rect gaugeArea;  // in gauge pixels: what of a picture lies beyond it is not drawn

    bool operator==(const Placement&) const = default;
    // Scale 1 at a whole origin: every picture a plain copy.
    bool exact() const;
    // The same scale and origin with nothing clipped: for pictures that move under a window.
    Placement unclipped() const;
};

// A picture's own pixels shrunk by `scale` (at most 1) about texel (0, 0), for sampling through
// a turn without the aliasing of skipped texels.
Picture shrunk(const Picture& source, double scale);

// The picture, its texel (0, 0) at gauge pixel (atX, atY), as it shows on the canvas: a plain copy
// where the placement is exact; otherwise resampled once, bilinearly, averaging ceil(1 / scale)
// samples a side when shrinking so that fine lines survive, and fading out at its edges.
Picture placePicture(const Picture& source, int atX, int atY, const Placement& placement);
// The same for a module's picture placed straight from its bitmap, converted row by row as it is
// read (as pictureOf converts it): for pictures placed once, which need no copy of their own kept.
Picture placePicture(const Bitmap& bitmap, bool blackTransparent, int atX, int atY, const Placement& placement);

// Lays the picture, moved by (dx, dy), over the target inside `clip`.
void compose(Image& target, const Picture& picture, int dx, int dy, const Rect& clip);

// Canvas pixel (x, y) to source texel coordinates: u = u0 + x·ux + y·uy, v = v0 + x·vx + y·vy.
struct Affine {
    double u0 = 0, ux = 1, uy = 0;
    double v0 = 0, vx = 0, vy = 1;
};

// Where samples of a picture of width × height texels through the mapping can show anything: the
// canvas rectangle around its turned corners and their one-texel fade. Empty when the mapping
// folds the picture to nothing or holds a value no picture can be drawn at (NaN, infinities).
Rect sampledBounds(int width, int height, const Affine& toSource);

// Samples the source (its left and top ignored) bilinearly through the mapping for every pixel
// of `area`, texels beyond the picture transparent, and lays the samples over the target. With a
// coverage picture, each sample is first weighed by the coverage's alpha at that canvas pixel,
// and pixels it does not cover are left alone. A mapping no picture can be drawn at (NaN,
// infinities, folded flat) or that takes the area's pixels beyond 2^30 texels draws nothing.
void composeSampled(Image& target, const Picture& source, const Affine& toSource, const Rect& area,
                    const Picture* coverage = nullptr);

// The source, moved by (dx, dy) canvas pixels, shown only where the coverage picture covers the
// canvas, weighed by its alpha.
void composeThrough(Image& target, const Picture& source, int dx, int dy, const Picture& coverage, const Rect& clip);

// The region [area] of `base` copied into `target` (both of the same size).
void copyRegion(Image& target, const Image& base, const Rect& area);

// The four ways a canvas lays pictures on its image. This system's own are the functions above; a
// peer compositor doing the same work can stand in for them (the benchmarks measure ours against
// pixman so).
class Compositor {
public:
    virtual ~Compositor() = default;
    virtual void compose(Image& target, const Picture& picture, int dx, int dy, const Rect& clip) const;
    virtual void composeSampled(Image& target, const Picture& source, const Affine& toSource, const Rect& area,
                                const Picture* coverage) const;
    virtual void composeThrough(Image& target, const Picture& source, int dx, int dy, const Picture& coverage,
                                const Rect& clip) const;
    virtual void copyRegion(Image& target, const Image& base, const Rect& area) const;
};

// This system's own compositor: the functions above.
const Compositor& ownCompositor();

}  // namespace gaugehost::render

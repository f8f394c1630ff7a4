// The portable pixel work: pictures placed for where a gauge stands, laid on an image plain,
// sampled through a turn and scale, or through a mask's coverage.
//
// Sections:
//   Pixel arithmetic              a texel laid over a pixel, weighed by coverage
//   Rows                          what a picture is read from, row by row
//   Fixed point and taps          the resampling's numbers
//   Images, rectangles, pictures  blending, rectangles, pictures from bitmaps, shrinking
//   Placing                       a picture resampled for its place
//   Composing                     plain, sampled and through a mask; regions copied
//   The compositor                this system's own, and how a peer stands in
#include "render/compositing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace gaugehost::inline render {
namespace {

constexpr std::uint32_t kPureBlack = 0x000000;

// Resampling weights: 16 fractional bits a pass. Bilinear sampling: 12 bits a side, so that the
// weighted sum of a channel stays within 32 bits.
constexpr int kWeightBits = 16;
constexpr std::uint32_t kWholeWeight = 1u << kWeightBits;
constexpr int kFractionBits = 16;  // fixed-point texel coordinates
constexpr std::int64_t kOneTexel = std::int64_t{1} << kFractionBits;
constexpr int kBilinearBits = 12;
constexpr std::uint32_t kBilinearOne = 1u << kBilinearBits;

// x / 255 rounded, for x up to 255 × 255.
constexpr std::uint32_t div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// ---------------------------------------------------------------------------------------------
// Pixel arithmetic

// Lays a premultiplied texel over a straight pixel.
inline void over(Rgba& pixel, Texel texel) {
    if (texel.a == 0) return;
    if (texel.a == 255) {
        pixel = {texel.r, texel.g, texel.b, 255};
        return;
    }
    const std::uint32_t keep = 255u - texel.a;
    if (pixel.a == 255) {
        pixel.r = static_cast<std::uint8_t>(texel.r + div255(pixel.r * keep));
        pixel.g = static_cast<std::uint8_t>(texel.g + div255(pixel.g * keep));
        pixel.b = static_cast<std::uint8_t>(texel.b + div255(pixel.b * keep));
        return;
    }
    // Over a translucent pixel: the straight colour is the premultiplied sum over the new alpha,
    // both in 255ths of 255ths so that no step rounds before the last.
    const std::uint32_t behind = pixel.a * keep;           // the pixel's alpha left, in 255 × 255ths
    const std::uint32_t alpha = texel.a * 255u + behind;  // the new alpha, in 255 × 255ths
    const auto mix = [&](std::uint8_t over, std::uint8_t under) {
        return static_cast<std::uint8_t>(std::min<std::uint32_t>((over * 65025u + under * behind + alpha / 2) / alpha, 255));
    };
    pixel = {mix(texel.r, pixel.r), mix(texel.g, pixel.g), mix(texel.b, pixel.b), static_cast<std::uint8_t>(div255(alpha))};
}

inline Texel weighed(Texel texel, std::uint32_t coverage) {
    return {static_cast<std::uint8_t>(div255(texel.r * coverage)), static_cast<std::uint8_t>(div255(texel.g * coverage)),
            static_cast<std::uint8_t>(div255(texel.b * coverage)), static_cast<std::uint8_t>(div255(texel.a * coverage))};
}

// A module picture's 0x00RRGGBB as an opaque texel, or nothing for pure black unless `keepsBlack`
// (0 or 1): the bytes r, g, b, 255 made as one word, without a branch.
inline std::uint32_t texelWord(std::uint32_t rgb, std::uint32_t keepsBlack) {
    static_assert(std::endian::native == std::endian::little, "a texel's bytes r, g, b, a are the word's low to high bytes");
    const std::uint32_t shows = (rgb != kPureBlack ? 1u : 0u) | keepsBlack;
    const std::uint32_t bytes = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16 | 0xFF000000u;
    return bytes & (0u - shows);
}

// ---------------------------------------------------------------------------------------------
// Rows

// The rows placing reads: a picture's own texels, or a module bitmap's converted as each row is
// read, so that a picture placed once needs no copy of its own. `row` gives `count` texels from
// column `first`, valid until the next call.
struct PictureRows {
    const Picture& picture;
    int width() const { return picture.width; }
    int height() const { return picture.height; }
    const Texel* row(int y, int first, int /*count*/) { return &picture.at(first, y); }
};

class BitmapRows {
public:
    BitmapRows(const Bitmap& bitmap, bool blackTransparent) : bitmap_(bitmap), keepsBlack_(blackTransparent ? 0 : 1) {}
    int width() const { return bitmap_.width; }
    int height() const { return bitmap_.height; }
    const Texel* row(int y, int first, int count) {
        if (first != first_ || count != count_) {
            converted_.resize(static_cast<std::size_t>(count) * kSlots);
            rowIn_.fill(-1);
            first_ = first;
            count_ = count;
        }
        const std::size_t slot = static_cast<std::size_t>(y) % kSlots;
        Texel* to = &converted_[slot * static_cast<std::size_t>(count)];
        if (rowIn_[slot] == y) return to;
        rowIn_[slot] = y;
        // Stored as words, which the compiler vectorizes; four byte stores it would not.
        const std::uint32_t* from = &bitmap_.pixels[static_cast<std::size_t>(y) * bitmap_.width + first];
        for (int x = 0; x < count; ++x) {
            const std::uint32_t word = texelWord(from[x], keepsBlack_);
            std::memcpy(static_cast<void*>(to + x), &word, sizeof word);
        }
        return to;
    }

private:
    // Rows stay converted until a row of the same slot replaces them: the rows one output row takes
    // (17 at most) are mostly the next one's too.
    static constexpr std::size_t kSlots = 32;
    const Bitmap& bitmap_;
    std::uint32_t keepsBlack_;
    std::vector<Texel> converted_;
    std::array<int, kSlots> rowIn_{};
    int first_ = -1, count_ = -1;
};

// ---------------------------------------------------------------------------------------------
// Fixed point and taps

// A coordinate in fixed point, rounded; the caller keeps it within range.
inline std::int64_t fixedOf(double value) {
    return static_cast<std::int64_t>(value * static_cast<double>(kOneTexel) + (value < 0 ? -0.5 : 0.5));
}

// Whether every texel coordinate the mapping gives over the area, and each step from one pixel to
// the next, keeps far inside the fixed-point range, so that no sum of them can overflow. Beyond it
// (a picture shrunk to far below a texel a pixel) nothing is drawn.
bool inFixedRange(const Affine& m, const Rect& area) {
    constexpr double kFar = 1 << 30;  // texels; the fixed point holds 2^47
    const auto near = [&](double value) { return std::abs(value) < kFar; };
    if (!(near(m.ux) && near(m.vx))) return false;
    for (const int x : {area.left, area.right}) {
        for (const int y : {area.top, area.bottom}) {
            if (!(near(m.u0 + m.ux * x + m.uy * y) && near(m.v0 + m.vx * x + m.vy * y))) return false;
        }
    }
    return true;
}

// A canvas coordinate bounded to what an int holds comfortably, for mappings far off the canvas.
inline int boundedPixel(double value) { return static_cast<int>(std::clamp(value, -1e7, 1e7)); }

// One output pixel's share of each source texel along one axis: pixel i takes texels start[i],
// start[i] + 1, … with the weights first[i] … first[i + 1] − 1.
struct Taps {
    std::vector<std::uint32_t> first;
    std::vector<int> start;
    std::vector<std::uint32_t> weight;  // kWholeWeight is the whole pixel
    int lowest = 0, highest = -1;       // the source texels any output pixel takes
};

// The weights of the samples of output pixels [from, to) along one axis: each pixel averages
// `samples` points, each point the linear mix of the two texels around it. Texels outside
// [0, size) and outside the gauge, [gaugeFrom, gaugeTo) in texels, are transparent.
Taps tapsFor(int from, int to, double origin, double scale, int at, int size, int gaugeFrom, int gaugeTo) {
    Taps taps;
    const int samples = std::clamp(static_cast<int>(std::ceil(1 / scale)), 1, 16);
    const int firstTexel = std::max(0, gaugeFrom), endTexel = std::min(size, gaugeTo);
    taps.lowest = endTexel;
    std::vector<double> shares;
    for (int pixel = from; pixel < to; ++pixel) {
        taps.first.push_back(static_cast<std::uint32_t>(taps.weight.size()));
        int low = endTexel, high = firstTexel - 1;
        shares.clear();
        // The texels the samples fall between, then each one's share.
        const auto each = [&](auto&& take) {
            for (int sample = 0; sample < samples; ++sample) {
                const double u = (pixel + (sample + 0.5) / samples - origin) / scale - 0.5 - at;
                if (!(u > -1 && u < size)) continue;
                const double left = std::floor(u), fraction = u - left;
                const int texel = static_cast<int>(left);
                take(texel, (1 - fraction) / samples);
                take(texel + 1, fraction / samples);
            }
        };
        each([&](int texel, double share) {
            if (share <= 0 || texel < firstTexel || texel >= endTexel) return;
            low = std::min(low, texel);
            high = std::max(high, texel);
        });
        if (high >= low) {
            shares.assign(static_cast<std::size_t>(high - low + 1), 0.0);
            each([&](int texel, double share) {
                if (share > 0 && texel >= low && texel <= high) shares[static_cast<std::size_t>(texel - low)] += share;
            });
            for (const double share : shares) taps.weight.push_back(static_cast<std::uint32_t>(std::lround(share * kWholeWeight)));
            taps.lowest = std::min(taps.lowest, low);
            taps.highest = std::max(taps.highest, high);
        }
        taps.start.push_back(low);
    }
    taps.first.push_back(static_cast<std::uint32_t>(taps.weight.size()));
    return taps;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Images, rectangles, pictures

void Image::blend(int x, int y, Rgba colour, std::uint8_t coverage) {
    if (!contains(x, y)) return;
    const auto alpha = static_cast<std::uint8_t>(div255(std::uint32_t{colour.a} * coverage));
    over(at(x, y), {static_cast<std::uint8_t>(div255(colour.r * alpha)), static_cast<std::uint8_t>(div255(colour.g * alpha)),
                    static_cast<std::uint8_t>(div255(colour.b * alpha)), alpha});
}

Rect intersection(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Rect enclosing(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool overlaps(const Rect& a, const Rect& b) { return !intersection(a, b).empty(); }

Texel opaqueTexel(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb), 255};
}

Picture pictureOf(const Bitmap& bitmap, bool blackTransparent) {
    Picture picture{.left = 0, .top = 0, .width = bitmap.width, .height = bitmap.height, .texels = {}};
    // Filled as it is made, not zeroed first: large pictures cost their memory's bandwidth.
    picture.texels.reserve(bitmap.pixels.size());
    const std::uint32_t keepsBlack = blackTransparent ? 0 : 1;
    for (const std::uint32_t rgb : bitmap.pixels) picture.texels.push_back(std::bit_cast<Texel>(texelWord(rgb, keepsBlack)));
    return picture;
}

bool Placement::exact() const {
    return scaleX == 1 && scaleY == 1 && originX == std::floor(originX) && originY == std::floor(originY);
}

Placement Placement::unclipped() const {
    constexpr int kFar = 1 << 24;
    Placement free = *this;
    free.clip = free.gaugeArea = {-kFar, -kFar, kFar, kFar};
    return free;
}

Picture shrunk(const Picture& source, double scale) {
    const Placement placement{.originX = 0, .originY = 0, .scaleX = scale, .scaleY = scale, .clip = {}, .gaugeArea = {}};
    return placePicture(source, 0, 0, placement.unclipped());
}

namespace {

// ---------------------------------------------------------------------------------------------
// Placing

template <class Rows>
Picture placeRows(Rows& source, int atX, int atY, const Placement& placement) {
    Picture placed;
    const int sourceWidth = source.width(), sourceHeight = source.height();
    if (sourceWidth == 0 || sourceHeight == 0) return placed;
    if (placement.exact()) {
        // A plain copy of what lies on the gauge and inside the clip.
        const int originX = static_cast<int>(placement.originX), originY = static_cast<int>(placement.originY);
        const Rect onGauge = intersection({atX, atY, atX + sourceWidth, atY + sourceHeight}, placement.gaugeArea);
        const Rect area = intersection({onGauge.left + originX, onGauge.top + originY, onGauge.right + originX, onGauge.bottom + originY},
                                       placement.clip);
        if (area.empty()) return placed;
        placed = {.left = area.left, .top = area.top, .width = area.width(), .height = area.height(), .texels = {}};
        placed.texels.reserve(static_cast<std::size_t>(area.width()) * area.height());
        for (int y = 0; y < area.height(); ++y) {
            const Texel* from = source.row(area.top + y - originY - atY, area.left - originX - atX, area.width());
            placed.texels.insert(placed.texels.end(), from, from + area.width());
        }
        return placed;
    }
    if (!(placement.scaleX > 0 && placement.scaleY > 0) || !std::isfinite(placement.originX + placement.originY)) return placed;

    // The canvas pixels whose samples can reach the picture, inside the clip.
    const double sx = placement.scaleX, sy = placement.scaleY;
    const Rect reach{boundedPixel(std::floor(placement.originX + (atX - 0.5) * sx)),
                     boundedPixel(std::floor(placement.originY + (atY - 0.5) * sy)),
                     boundedPixel(std::ceil(placement.originX + (atX + sourceWidth + 0.5) * sx)),
                     boundedPixel(std::ceil(placement.originY + (atY + sourceHeight + 0.5) * sy))};
    const Rect area = intersection(reach, placement.clip);
    if (area.empty()) return placed;
    const Rect& gauge = placement.gaugeArea;
    const Taps columns = tapsFor(area.left, area.right, placement.originX, sx, atX, sourceWidth, gauge.left - atX, gauge.right - atX);
    const Taps rows = tapsFor(area.top, area.bottom, placement.originY, sy, atY, sourceHeight, gauge.top - atY, gauge.bottom - atY);
    placed = {.left = area.left, .top = area.top, .width = area.width(), .height = area.height(), .texels = {}};
    if (columns.highest < columns.lowest || rows.highest < rows.lowest) {
        placed.texels.resize(static_cast<std::size_t>(area.width()) * area.height());
        return placed;
    }
    // Filled row by row as it is made, not zeroed first.
    placed.texels.reserve(static_cast<std::size_t>(area.width()) * area.height());

    // Down first: each output row from the source rows it takes, over every source column the
    // columns take, into 8.8 fixed point (a plain loop over bytes, which the compiler vectorizes);
    // then across, from the few columns each output pixel takes.
    const int width = area.width(), firstColumn = columns.lowest;
    const auto channels = static_cast<std::size_t>(columns.highest - columns.lowest + 1) * 4;
    std::vector<std::uint32_t> sum(channels);
    std::vector<std::uint16_t> down(channels);
    constexpr int kShift = kWeightBits + 8;
    for (int y = 0; y < area.height(); ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        for (std::uint32_t tap = rows.first[y]; tap < rows.first[y + 1]; ++tap) {
            const int row = rows.start[y] + static_cast<int>(tap - rows.first[y]);
            const auto* line = reinterpret_cast<const std::uint8_t*>(source.row(row, firstColumn, columns.highest - firstColumn + 1));
            const std::uint32_t weight = rows.weight[tap];
            for (std::size_t i = 0; i < channels; ++i) sum[i] += line[i] * weight;
        }
        // The weights sum to a whole pixel at most (and rounding's few 65536ths), so each sum keeps
        // within 16 bits here, and a row of them within 32 bits across.
        for (std::size_t i = 0; i < channels; ++i) down[i] = static_cast<std::uint16_t>((sum[i] + 128) >> 8);
        for (int x = 0; x < width; ++x) {
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            const std::uint16_t* texel = &down[static_cast<std::size_t>(columns.start[x] - firstColumn) * 4];
            for (std::uint32_t tap = columns.first[x]; tap < columns.first[x + 1]; ++tap, texel += 4) {
                const std::uint32_t weight = columns.weight[tap];
                r += texel[0] * weight;
                g += texel[1] * weight;
                b += texel[2] * weight;
                a += texel[3] * weight;
            }
            const auto level = [](std::uint32_t total) { return std::min<std::uint32_t>((total + (1u << (kShift - 1))) >> kShift, 255); };
            const std::uint32_t alpha = level(a);
            // Rounding may not lift a premultiplied channel above its alpha.
            placed.texels.push_back({static_cast<std::uint8_t>(std::min(level(r), alpha)), static_cast<std::uint8_t>(std::min(level(g), alpha)),
                                     static_cast<std::uint8_t>(std::min(level(b), alpha)), static_cast<std::uint8_t>(alpha)});
        }
    }
    return placed;
}

}  // namespace

Picture placePicture(const Picture& source, int atX, int atY, const Placement& placement) {
    PictureRows rows{source};
    return placeRows(rows, atX, atY, placement);
}

Picture placePicture(const Bitmap& bitmap, bool blackTransparent, int atX, int atY, const Placement& placement) {
    BitmapRows rows(bitmap, blackTransparent);
    return placeRows(rows, atX, atY, placement);
}

// ---------------------------------------------------------------------------------------------
// Composing

void compose(Image& target, const Picture& picture, int dx, int dy, const Rect& clip) {
    const Rect moved{picture.left + dx, picture.top + dy, picture.left + dx + picture.width, picture.top + dy + picture.height};
    const Rect area = intersection(intersection(moved, clip), {0, 0, target.width(), target.height()});
    if (area.empty()) return;
    const int width = area.width();
    for (int y = area.top; y < area.bottom; ++y) {
        const Texel* from = &picture.at(area.left - moved.left, y - moved.top);
        Rgba* to = &target.at(area.left, y);
        // Pictures are mostly runs of opaque texels, copied as they are (an opaque texel's bytes are
        // the pixel's), and of transparent ones, passed over; only the texels between are blended.
        for (int x = 0; x < width;) {
            const std::uint8_t alpha = from[x].a;
            int end = x + 1;
            if (alpha == 255) {
                while (end < width && from[end].a == 255) ++end;
                std::memcpy(static_cast<void*>(to + x), from + x, static_cast<std::size_t>(end - x) * sizeof(Texel));
            } else if (alpha != 0) {
                over(to[x], from[x]);
            } else {
                while (end < width && from[end].a == 0) ++end;
            }
            x = end;
        }
    }
}

Rect sampledBounds(int width, int height, const Affine& m) {
    const double det = m.ux * m.vy - m.uy * m.vx;
    if (width <= 0 || height <= 0 || !std::isfinite(det + m.u0 + m.v0) || std::abs(det) < 1e-12) return {};
    double left = HUGE_VAL, right = -HUGE_VAL, top = HUGE_VAL, bottom = -HUGE_VAL;
    for (const double u : {-1.0, static_cast<double>(width)}) {
        for (const double v : {-1.0, static_cast<double>(height)}) {
            // The canvas point the texel coordinate (u, v) comes from.
            const double du = u - m.u0, dv = v - m.v0;
            const double x = (du * m.vy - dv * m.uy) / det, y = (dv * m.ux - du * m.vx) / det;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return {boundedPixel(std::floor(left)), boundedPixel(std::floor(top)), boundedPixel(std::ceil(right)) + 1,
            boundedPixel(std::ceil(bottom)) + 1};
}

void composeSampled(Image& target, const Picture& source, const Affine& m, const Rect& area, const Picture* coverage) {
    // Only where the picture can show: the rest samples nothing, and a mapping no picture can be
    // drawn at (NaN, infinities, folded flat) has no such place.
    Rect drawn = intersection(intersection(area, {0, 0, target.width(), target.height()}), sampledBounds(source.width, source.height, m));
    if (coverage != nullptr) drawn = intersection(drawn, coverage->bounds());
    if (drawn.empty() || !inFixedRange(m, drawn)) return;
    const std::int64_t endU = std::int64_t{source.width} << kFractionBits, endV = std::int64_t{source.height} << kFractionBits;
    const std::int64_t stepU = fixedOf(m.ux), stepV = fixedOf(m.vx);
    const int lastColumn = source.width - 1, lastRow = source.height - 1;
    const Texel none{};
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        std::int64_t u = fixedOf(m.u0 + m.uy * y + m.ux * drawn.left);
        std::int64_t v = fixedOf(m.v0 + m.vy * y + m.vx * drawn.left);
        Rgba* to = &target.at(drawn.left, y);
        const Texel* covered = coverage != nullptr ? &coverage->at(drawn.left - coverage->left, y - coverage->top) : nullptr;
        for (int x = 0; x < drawn.width(); ++x, u += stepU, v += stepV) {
            const std::uint32_t share = covered != nullptr ? covered[x].a : 255u;
            if (share == 0 || u <= -kOneTexel || v <= -kOneTexel || u >= endU || v >= endV) continue;
            const int column = static_cast<int>(u >> kFractionBits), row = static_cast<int>(v >> kFractionBits);
            const auto fx = static_cast<std::uint32_t>((u >> (kFractionBits - kBilinearBits)) & (kBilinearOne - 1));
            const auto fy = static_cast<std::uint32_t>((v >> (kFractionBits - kBilinearBits)) & (kBilinearOne - 1));
            const bool left = column >= 0, right = column < lastColumn, above = row >= 0, below = row < lastRow;
            const Texel& t00 = left && above ? source.at(column, row) : none;
            const Texel& t10 = right && above ? source.at(column + 1, row) : none;
            const Texel& t01 = left && below ? source.at(column, row + 1) : none;
            const Texel& t11 = right && below ? source.at(column + 1, row + 1) : none;
            const auto mix = [&](std::uint8_t Texel::*channel) {
                const std::uint32_t upper = t00.*channel * (kBilinearOne - fx) + t10.*channel * fx;
                const std::uint32_t lower = t01.*channel * (kBilinearOne - fx) + t11.*channel * fx;
                const std::uint32_t both = upper * (kBilinearOne - fy) + lower * fy;
                return static_cast<std::uint8_t>((both + (1u << (2 * kBilinearBits - 1))) >> (2 * kBilinearBits));
            };
            Texel sample{mix(&Texel::r), mix(&Texel::g), mix(&Texel::b), mix(&Texel::a)};
            if (share != 255) sample = weighed(sample, share);
            over(to[x], sample);
        }
    }
}

void composeThrough(Image& target, const Picture& source, int dx, int dy, const Picture& coverage, const Rect& clip) {
    const Rect moved{source.left + dx, source.top + dy, source.left + dx + source.width, source.top + dy + source.height};
    const Rect area = intersection(intersection(intersection(moved, coverage.bounds()), clip), {0, 0, target.width(), target.height()});
    if (area.empty()) return;
    for (int y = area.top; y < area.bottom; ++y) {
        const Texel* from = &source.at(area.left - moved.left, y - moved.top);
        const Texel* covered = &coverage.at(area.left - coverage.left, y - coverage.top);
        Rgba* to = &target.at(area.left, y);
        for (int x = 0; x < area.width(); ++x) {
            const std::uint32_t share = covered[x].a;
            if (share == 255) {
                over(to[x], from[x]);
            } else if (share != 0) {
                over(to[x], weighed(from[x], share));
            }
        }
    }
}

void copyRegion(Image& target, const Image& base, const Rect& area) {
    const Rect copied = intersection(area, {0, 0, target.width(), target.height()});
    if (copied.empty()) return;
    for (int y = copied.top; y < copied.bottom; ++y) {
        std::memcpy(&target.at(copied.left, y), &base.at(copied.left, y), static_cast<std::size_t>(copied.width()) * sizeof(Rgba));
    }
}

// ---------------------------------------------------------------------------------------------
// The compositor

void Compositor::compose(Image& target, const Picture& picture, int dx, int dy, const Rect& clip) const {
    render::compose(target, picture, dx, dy, clip);
}

void Compositor::composeSampled(Image& target, const Picture& source, const Affine& toSource, const Rect& area,
                                const Picture* coverage) const {
    render::composeSampled(target, source, toSource, area, coverage);
}

void Compositor::composeThrough(Image& target, const Picture& source, int dx, int dy, const Picture& coverage,
                                const Rect& clip) const {
    render::composeThrough(target, source, dx, dy, coverage, clip);
}

void Compositor::copyRegion(Image& target, const Image& base, const Rect& area) const { render::copyRegion(target, base, area); }

const Compositor& ownCompositor() {
    static const Compositor own;
    return own;
}

}  // namespace gaugehost::render

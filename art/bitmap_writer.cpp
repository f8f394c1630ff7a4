/*
 * Turns a module's picture list into bitmap files in four stages: check the whole list, render
 * each picture with cairo into a flat 0xRRGGBB image, cut 8-bit pictures down to at most 256
 * colours, then encode and write each one as an uncompressed BMP. checkList must run before
 * anything touches the disk, so a bad entry leaves no files behind. Pure black and window black
 * are left out of quantisation and kept exactly wherever they were drawn. The manifest and
 * resource script are built alongside the bitmaps and written only after every bitmap has been
 * written.
 */
#include "art/bitmap_writer.h"

#include "art/drawing_kit.h"

#include <libimagequant.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace art {

namespace {

// Size of BITMAPFILEHEADER: the 'BM' tag, the file size, two reserved words and the pixel offset.
constexpr std::size_t kFileHeaderSize = 14;
// Size of BITMAPINFOHEADER, which is also written as its own first field.
constexpr std::size_t kInfoHeaderSize = 40;
// The most entries an 8-bit palette can index.
constexpr std::size_t kMaxPaletteColours = 256;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch
// Windows language id 1033, English (United States): primary language 9, sublanguage 1.
constexpr std::string_view kResourceLanguage = "LANGUAGE 9, 1";

// Both are packed in the same 0xRRGGBB form that flatten and PixelImage use, so drawn pixels can
// be compared with them directly.
constexpr std::uint32_t kPureBlack = kit::kTransparent.packed();
constexpr std::uint32_t kWindowBlack = kit::kNearBlack.packed();

// The two colours that mean something to the host and so are never approximated.
bool isKeptExactly(std::uint32_t colour) {
    return colour == kPureBlack || colour == kWindowBlack;
}

// Uppercase hex with a 0x prefix, so id 0x130 gives "0x130". Sixteen chars hold "0x", eight digits
// and the terminator.
std::string hexId(std::uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", id);
    return text;
}

std::string describe(const ModulePictures& module, std::uint32_t id) {
    return "picture " + hexId(id) + " of " + std::string{module.moduleName};
}

// Appends little-endian fields, the byte order BMP headers use. For example, u32(0x12345678)
// appends 78 56 34 12.
class ByteWriter {
public:
    void u8(std::uint8_t value) { bytes_.push_back(value); }
    void u16(std::uint16_t value) {
        u8(value & 0xFF);
        u8(value >> 8);
    }
    void u32(std::uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    // Zero-fills up to an absolute size. Rows use it to reach their 4-byte stride.
    void padTo(std::size_t size) { bytes_.resize(size, 0); }
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The pixel offset counts both headers plus four bytes per palette entry. A full 256-entry palette
// gives 14 + 40 + 1024 = 1078, and a 24-bit image gives 54. The file size field is that offset
// plus stride times height.
void writeHeaders(ByteWriter& out, const PixelImage& image, int bitsPerPixel, std::size_t paletteSize,
                  std::size_t rowStride) {
    const std::size_t pixelOffset = kFileHeaderSize + kInfoHeaderSize + 4 * paletteSize;
    const std::size_t pixelBytes = rowStride * image.height;
    // BITMAPFILEHEADER
    out.u8('B');
    out.u8('M');
    out.u32(static_cast<std::uint32_t>(pixelOffset + pixelBytes));
    // The two reserved words.
    out.u16(0);
    out.u16(0);
    out.u32(static_cast<std::uint32_t>(pixelOffset));
    // BITMAPINFOHEADER; a positive height stores the rows bottom-up.
    out.u32(kInfoHeaderSize);
    out.u32(static_cast<std::uint32_t>(image.width));
    out.u32(static_cast<std::uint32_t>(image.height));
    // Colour planes, which is always 1.
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(bitsPerPixel));
    out.u32(0);  // BI_RGB, uncompressed
    out.u32(static_cast<std::uint32_t>(pixelBytes));
    out.u32(kPixelsPerMetre);
    out.u32(kPixelsPerMetre);
    out.u32(static_cast<std::uint32_t>(paletteSize));
    // Important colours; zero means all of them.
    out.u32(0);
}

// The palette is the sorted list of the image's distinct colours, so the same image always gives
// the same palette. Because every pixel is in it, lower_bound finds each pixel's exact index.
// Images with more than 256 colours must go through reduceToPalette first.
std::vector<std::uint8_t> encodePaletted(const PixelImage& image) {
    std::vector<std::uint32_t> palette = image.pixels;
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    if (palette.size() > kMaxPaletteColours) {
        throw PictureError("has " + std::to_string(palette.size()) +
                           " distinct colours, but an 8-bit bitmap holds at most 256");
    }
    // Rounds one byte per pixel up to a multiple of 4. For example, width 5 gives a stride of 8.
    const std::size_t rowStride = (static_cast<std::size_t>(image.width) + 3) & ~std::size_t{3};
    ByteWriter out;
    writeHeaders(out, image, 8, palette.size(), rowStride);
    // Each palette entry is an RGBQUAD: blue, green, red, then a zero byte.
    for (std::uint32_t colour : palette) {
        out.u8(colour & 0xFF);
        out.u8((colour >> 8) & 0xFF);
        out.u8((colour >> 16) & 0xFF);
        out.u8(0);
    }
    // Rows are written from the bottom up to match the positive height in the header.
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const auto entry = std::lower_bound(palette.begin(), palette.end(), image.at(x, y));
            out.u8(static_cast<std::uint8_t>(entry - palette.begin()));
        }
        out.padTo(rowStart + rowStride);
    }
    return out.take();
}

std::vector<std::uint8_t> encodeTrueColour(const PixelImage& image) {
    // Three bytes per pixel, rounded up to a multiple of 4. For example, width 5 gives 15 bytes,
    // so the stride is 16.
    const std::size_t rowStride = (3 * static_cast<std::size_t>(image.width) + 3) & ~std::size_t{3};
    ByteWriter out;
    writeHeaders(out, image, 24, 0, rowStride);
    for (int y = image.height - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t colour = image.at(x, y);
            // Written in BMP channel order: blue, green, red.
            out.u8(colour & 0xFF);
            out.u8((colour >> 8) & 0xFF);
            out.u8((colour >> 16) & 0xFF);
        }
        out.padTo(rowStart + rowStride);
    }
    return out.take();
}

// Takes a byte vector or a std::string. The stream is checked after close, so a failed open, write
// or final flush all end in the same error.
template <typename Bytes>
void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        throw PictureError("cannot write " + path.string());
    }
}

// Everything that can be wrong with the list itself is found before any file is written.
void checkList(const ModulePictures& module) {
    // A failed insert means the id was already seen.
    std::set<std::uint32_t> seen;
    for (const Picture& picture : module.all()) {
        if (!seen.insert(picture.id).second) {
            throw PictureError(std::string{module.moduleName} + " lists picture " + hexId(picture.id) + " twice");
        }
        // These are the only depths encodeBmp accepts.
        if (picture.bitsPerPixel != 8 && picture.bitsPerPixel != 24) {
            throw PictureError(describe(module, picture.id) + " has " + std::to_string(picture.bitsPerPixel) +
                               " bits per pixel; only 8 and 24 are written");
        }
        if (picture.width <= 0 || picture.height <= 0) {
            throw PictureError(describe(module, picture.id) + " has no area (" + std::to_string(picture.width) +
                               "x" + std::to_string(picture.height) + ")");
        }
        if (picture.draw == nullptr) {
            throw PictureError(describe(module, picture.id) + " has no drawing");
        }
    }
}

// A drawn pixel, premultiplied ARGB, as the host will see it: wholly transparent is pure black,
// anything drawn is laid over the edge black and never comes out pure black.
std::uint32_t flatten(std::uint32_t argb) {
    // Cairo stores colour already multiplied by alpha. Adding the under colour scaled by (255 −
    // alpha) therefore composites the pixel OVER kEdgeBlack, and the +127 makes the division round
    // to nearest.
    const std::uint32_t alpha = argb >> 24;
    if (alpha == 0) return kPureBlack;
    const auto channel = [&](int shift, std::uint32_t under) {
        return ((argb >> shift) & 0xFF) + (under * (255 - alpha) + 127) / 255;
    };
    constexpr kit::Rgb under = kit::kEdgeBlack;
    const std::uint32_t colour = channel(16, under.r) << 16 | channel(8, under.g) << 8 | channel(0, under.b);
    // A faint pixel over a dark edge colour can round to pure black. It is moved to kEdgeBlack so
    // that no drawn pixel turns into host transparency.
    return colour == kPureBlack ? kit::kEdgeBlack.packed() : colour;
}

// A single deleter with one overload per libimagequant type. Each LiqHandle calls the matching
// destroy function on every exit path, thrown errors included.
struct LiqRelease {
    void operator()(liq_attr* attributes) const { liq_attr_destroy(attributes); }
    void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
    void operator()(liq_result* result) const { liq_result_destroy(result); }
};
template <typename Liq>
using LiqHandle = std::unique_ptr<Liq, LiqRelease>;

void checkLiq(liq_error error, const char* step) {
    if (error != LIQ_OK) throw PictureError(std::string{"libimagequant failed to "} + step + " (error " +
                                            std::to_string(static_cast<int>(error)) + ")");
}

// The palette that libimagequant chooses for the colours of the histogram.
std::vector<std::uint32_t> choosePalette(const std::unordered_map<std::uint32_t, unsigned>& histogram,
                                         int maxColours) {
    // Every later libimagequant call takes these attributes, so the handle must outlive the
    // histogram and the result.
    const LiqHandle<liq_attr> attributes(liq_attr_create());
    if (!attributes) throw PictureError("libimagequant cannot start");
    checkLiq(liq_set_max_colors(attributes.get(), maxColours), "limit the palette");
    const LiqHandle<liq_histogram> colours(liq_histogram_create(attributes.get()));
    if (!colours) throw PictureError("libimagequant cannot make a histogram");
    // In colour order, so that the same picture always gets the same palette.
    std::vector<std::pair<std::uint32_t, unsigned>> ordered(histogram.begin(), histogram.end());
    std::sort(ordered.begin(), ordered.end());
    std::vector<liq_histogram_entry> entries;
    entries.reserve(ordered.size());
    for (const auto& [colour, count] : ordered) {
        // Each distinct colour goes in as fully opaque, weighted by its pixel count.
        entries.push_back({.color = {.r = static_cast<unsigned char>(colour >> 16),
                                     .g = static_cast<unsigned char>(colour >> 8),
                                     .b = static_cast<unsigned char>(colour),
                                     .a = 255},
                           .count = count});
    }
    checkLiq(liq_histogram_add_colors(colours.get(), attributes.get(), entries.data(),
                                      static_cast<int>(entries.size()), 0),
             "count the colours");
    liq_result* quantised = nullptr;
    checkLiq(liq_histogram_quantize(colours.get(), attributes.get(), &quantised), "choose a palette");
    // The result is owned only once quantisation has succeeded.
    const LiqHandle<liq_result> result(quantised);
    // The palette belongs to the result, so its colours are copied out before the handle frees it.
    const liq_palette* chosen = liq_get_palette(result.get());
    std::vector<std::uint32_t> palette;
    for (unsigned index = 0; index < chosen->count; ++index) {
        const liq_color& entry = chosen->entries[index];
        const std::uint32_t colour = std::uint32_t{entry.r} << 16 | std::uint32_t{entry.g} << 8 | entry.b;
        // An entry for dark colours may land on a kept colour; it moves just off it.
        palette.push_back(isKeptExactly(colour) ? kit::kEdgeBlack.packed() : colour);
    }
    if (palette.empty()) throw PictureError("libimagequant chose no colours");
    return palette;
}

// Picks the palette entry with the smallest squared RGB distance. For example, (10,20,30) against
// (13,16,30) gives 9+16+0 = 25. min_element keeps the first entry on ties, and choosePalette never
// returns an empty palette.
std::uint32_t nearest(const std::vector<std::uint32_t>& palette, std::uint32_t colour) {
    const auto distance = [colour](std::uint32_t entry) {
        int sum = 0;
        for (int shift : {16, 8, 0}) {
            const int difference =
                static_cast<int>((entry >> shift) & 0xFF) - static_cast<int>((colour >> shift) & 0xFF);
            sum += difference * difference;
        }
        return sum;
    };
    return *std::min_element(palette.begin(), palette.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return distance(a) < distance(b); });
}

}  // namespace

// The image surface starts out fully transparent, so anything the drawing leaves untouched
// flattens to pure black.
PixelImage renderPicture(const Picture& picture) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height), cairo_surface_destroy);
    // A bad size, such as one too large to allocate, shows up here as a surface error status.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw PictureError("cannot make a " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                           " surface: " + cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    {
        // The inner scope destroys the context before the surface is flushed and its memory read.
        std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
        kit::setSmoothRendering(cr.get());
        picture.draw(cr.get(), picture);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            throw PictureError(std::string{"drawing failed: "} + cairo_status_to_string(cairo_status(cr.get())));
        }
    }
    cairo_surface_flush(surface.get());

    PixelImage image{picture.width, picture.height, {}};
    image.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // The stride can exceed width × 4, so each row is found from the stride and not from the
    // width.
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < picture.height; ++y) {
        // ARGB32 pixels are native-endian 32-bit words, so reading them as uint32 puts alpha in
        // the top byte, as flatten expects.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < picture.width; ++x) {
            image.pixels.push_back(flatten(row[x]));
        }
    }
    return image;
}

PixelImage reduceToPalette(const PixelImage& image) {
    std::unordered_map<std::uint32_t, unsigned> histogram;
    // The kept colours are counted apart from the histogram, so libimagequant never sees or
    // replaces them.
    std::set<std::uint32_t> keptColours;
    for (std::uint32_t colour : image.pixels) {
        if (isKeptExactly(colour)) {
            keptColours.insert(colour);
        } else {
            ++histogram[colour];
        }
    }
    // An image that already fits is returned untouched, so its colours stay exact.
    if (histogram.size() + keptColours.size() <= kMaxPaletteColours) return image;

    // The kept colours go into the palette as they are; libimagequant chooses the others.
    const std::vector<std::uint32_t> palette = choosePalette(histogram, static_cast<int>(kMaxPaletteColours) - 2);
    std::unordered_map<std::uint32_t, std::uint32_t> replacement;
    // Each distinct colour is mapped once, not once per pixel. Because choosePalette moves entries
    // off the kept colours, no replacement can become one.
    for (const auto& entry : histogram) replacement[entry.first] = nearest(palette, entry.first);

    PixelImage reduced{image.width, image.height, {}};
    reduced.pixels.reserve(image.pixels.size());
    for (std::uint32_t colour : image.pixels) {
        // at() cannot miss here, because every pixel that is not a kept colour is a histogram key.
        reduced.pixels.push_back(isKeptExactly(colour) ? colour : replacement.at(colour));
    }
    return reduced;
}

std::vector<std::uint8_t> encodeBmp(const PixelImage& image, int bitsPerPixel) {
    switch (bitsPerPixel) {
    case 8: return encodePaletted(image);
    case 24: return encodeTrueColour(image);
    default: throw PictureError("cannot write a bitmap of " + std::to_string(bitsPerPixel) + " bits per pixel");
    }
}

std::string bitmapFileName(std::uint32_t id) {
    return hexId(id) + ".bmp";
}

// If a later picture fails, the bitmaps already written stay in place, but pictures.txt and
// pictures.rc are not written.
void writeModulePictures(const ModulePictures& module, const std::filesystem::path& outDir) {
    checkList(module);

    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    // is_directory catches an existing path that is a file, which create_directories does not
    // report as an error.
    if (error || !std::filesystem::is_directory(outDir)) {
        throw PictureError("cannot use " + outDir.string() + " as output directory" +
                           (error ? ": " + error.message() : ": not a directory"));
    }

    std::ostringstream manifest;
    manifest << "# pictures of " << module.moduleName << ": id, width, height, bits per pixel\n";
    std::ostringstream resources;
    resources << kResourceLanguage << '\n';
    for (const Picture& picture : module.all()) {
        std::vector<std::uint8_t> bitmap;
        try {
            const PixelImage drawn = renderPicture(picture);
            // Only 8-bit pictures are reduced. 24-bit ones are encoded exactly as drawn.
            bitmap = encodeBmp(picture.bitsPerPixel == 8 ? reduceToPalette(drawn) : drawn, picture.bitsPerPixel);
        } catch (const PictureError& fault) {
            // Render and encode errors get the module and picture id added. writeFile errors
            // already name the path and pass through as they are.
            throw PictureError(describe(module, picture.id) + ": " + fault.what());
        }
        writeFile(outDir / bitmapFileName(picture.id), bitmap);
        // Manifest lines look like "0x130 32 32 8".
        manifest << hexId(picture.id) << ' ' << picture.width << ' ' << picture.height << ' '
                 << picture.bitsPerPixel << '\n';
        // The resource script gets the id in decimal and the file name in quotes, one BITMAP
        // statement per picture.
        resources << picture.id << " BITMAP \"" << bitmapFileName(picture.id) << "\"\n";
    }
    writeFile(outDir / "pictures.txt", manifest.str());
    writeFile(outDir / "pictures.rc", resources.str());
}

}  // namespace art

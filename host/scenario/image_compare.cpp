/*
 * Compares a gauge drawing with an expected PNG picture and writes drawings, diff pictures and
 * updated pictures as small PNG files. Pixels are compared by their alpha and by their colour as
 * it shows over black, so fully transparent pixels of any colour are equal. compareImages yields
 * the count, the largest difference and the bounding box that text reports and diffImage outlines.
 * writeSmallestPng picks a palette or truecolour form, encodes it three ways through libpng into
 * memory and keeps the shortest. checkPicture ties these together: on a mismatch it either
 * overwrites the picture (update mode) or writes the drawing and a diff beside it.
 */
#include "scenario/image_compare.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "render/gauge_renderer.h"
#include "base/host_error.h"
#include "render/png_file.h"

namespace gaugehost::render {
namespace {

// A colour channel as it shows over black.
int overBlack(std::uint8_t channel, std::uint8_t alpha) { return (channel * alpha + 127) / 255; }

// ---------------------------------------------------------------------------------------------
// The smallest PNG

// The image in the PNG form chosen for it: its colour type, bit depth, palette and packed rows.
struct PngForm {
    int width = 0, height = 0;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha;  // only as long as the last entry that is not opaque
    std::size_t rowBytes = 0;
    std::vector<png_byte> pixels;  // rowBytes a row
};

// Fully transparent pixels are one colour: nothing shows of them, and they take no palette entries.
std::uint32_t colourKey(Rgba pixel) {
    // Key 0 sorts first in the colour map, so when the image has transparent pixels they take
    // palette index 0.
    if (pixel.a == 0) return 0;
    return static_cast<std::uint32_t>(pixel.r) << 24 | static_cast<std::uint32_t>(pixel.g) << 16 |
           static_cast<std::uint32_t>(pixel.b) << 8 | pixel.a;
}

PngForm chooseForm(const Image& image) {
    PngForm form;
    form.width = image.width();
    form.height = image.height();
    std::map<std::uint32_t, int> colours;
    bool opaque = true;
    for (const Rgba& pixel : image.pixels()) {
        opaque = opaque && pixel.a == 255;
        // Collection stops once 257 keys are held, which is enough to tell that the palette form
        // is out of reach without mapping every colour of a busy image.
        if (colours.size() <= 256) colours.emplace(colourKey(pixel), 0);
    }
    const auto width = static_cast<std::size_t>(image.width());
    if (colours.size() <= 256) {
        // Entries that are not opaque first, so that the transparency chunk is as short as can be.
        std::vector<std::uint32_t> keys;
        for (const auto& [key, index] : colours) keys.push_back(key);
        // The map's keys come out sorted; stable_partition moves the non-opaque ones to the front
        // and keeps their order, so paletteAlpha below holds exactly one entry for each of them
        // and none for the opaque ones after.
        std::stable_partition(keys.begin(), keys.end(), [](std::uint32_t key) { return (key & 0xFF) != 0xFF; });
        for (std::size_t i = 0; i < keys.size(); ++i) {
            colours[keys[i]] = static_cast<int>(i);
            form.palette.push_back({static_cast<png_byte>(keys[i] >> 24), static_cast<png_byte>(keys[i] >> 16),
                                    static_cast<png_byte>(keys[i] >> 8)});
            if ((keys[i] & 0xFF) != 0xFF) form.paletteAlpha.push_back(static_cast<png_byte>(keys[i] & 0xFF));
        }
        form.colourType = PNG_COLOR_TYPE_PALETTE;
        // The smallest depth whose index range covers the palette: 3 colours need 2 bits, 17
        // colours need 8.
        form.bitDepth = keys.size() <= 2 ? 1 : keys.size() <= 4 ? 2 : keys.size() <= 16 ? 4 : 8;
        // Rows are padded to whole bytes: a 10-pixel row at 2 bits is (20 + 7) / 8 = 3 bytes.
        form.rowBytes = (width * static_cast<std::size_t>(form.bitDepth) + 7) / 8;
        form.pixels.assign(form.rowBytes * static_cast<std::size_t>(image.height()), 0);
        const int perByte = 8 / form.bitDepth;
        for (int y = 0; y < image.height(); ++y) {
            png_byte* row = form.pixels.data() + form.rowBytes * static_cast<std::size_t>(y);
            for (int x = 0; x < image.width(); ++x) {
                const int index = colours[colourKey(image.at(x, y))];
                // Pixels are packed from the high bits down: at 2 bits (4 a byte) x = 1 is shifted
                // by 8 - 2 * 2 = 4, and x = 5 goes to the next byte at the same shift.
                const int shift = 8 - form.bitDepth * (x % perByte + 1);
                row[x / perByte] = static_cast<png_byte>(row[x / perByte] | index << shift);
            }
        }
        return form;
    }
    // Reached only when more than 256 colours were seen; the alpha channel is written only when
    // some pixel is not fully opaque.
    form.colourType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    const std::size_t channels = opaque ? 3 : 4;
    form.rowBytes = width * channels;
    form.pixels.reserve(form.rowBytes * static_cast<std::size_t>(image.height()));
    for (Rgba pixel : image.pixels()) {
        // Every fully transparent pixel is written as all zeros, so its hidden colour cannot make
        // runs differ for the compressor.
        if (pixel.a == 0) pixel = {};
        form.pixels.insert(form.pixels.end(), {pixel.r, pixel.g, pixel.b});
        if (!opaque) form.pixels.push_back(pixel.a);
    }
    return form;
}

struct PngWriteState {
    std::vector<png_byte>* out = nullptr;
    char message[256] = {};
};

// The write callback: libpng hands each chunk of output here and it is appended to the vector the
// state points to, so nothing touches the file until the smallest encoding is known.
extern "C" void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}

extern "C" void flushNothing(png_structp) {}

// Keeps libpng's message in the state and jumps back to the setjmp in encodePng; libpng requires
// that the error handler not return.
extern "C" void pngFailed(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop an encoding.
extern "C" void pngWarned(png_structp, png_const_charp) {}

// One encoding of the form with these filters and this zlib strategy. libpng reports its errors by
// a long jump back here, so nothing in this frame has a destructor to skip; false and the message
// in `state` when it fails.
bool encodePng(const PngForm& form, const std::vector<png_bytep>& rows, int filters, int strategy, PngWriteState& state) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, pngFailed, pngWarned);
    if (png == nullptr) {
        std::snprintf(state.message, sizeof state.message, "libpng cannot start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // A failed libpng call lands here again with a non-zero setjmp result; the generic message is
    // used only when pngFailed left none.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        if (state.message[0] == '\0') std::snprintf(state.message, sizeof state.message, "libpng cannot start");
        return false;
    }
    png_set_write_fn(png, &state, appendPngBytes, flushNothing);
    // Maximum compression and memory level on every trial; only the filters and the strategy vary
    // between the trials.
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(form.width), static_cast<png_uint_32>(form.height), form.bitDepth,
                 form.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (form.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, form.palette.data(), static_cast<int>(form.palette.size()));
        // tRNS is written only when some palette entry is not opaque, and then holds only the
        // front, non-opaque entries.
        if (!form.paletteAlpha.empty()) {
            png_set_tRNS(png, info, form.paletteAlpha.data(), static_cast<int>(form.paletteAlpha.size()), nullptr);
        }
    }
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The verdict

// The diff picture's colours.
constexpr Rgba kDiffers{255, 0, 0, 255};
// Marks pixels that lie inside one image but not the other when their sizes differ.
constexpr Rgba kOnlyOneCovers{255, 0, 255, 255};
// The outline drawn two pixels around the box of differing pixels.
constexpr Rgba kBoxOutline{255, 220, 0, 255};

std::string sizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

// Every failure comes back as nullopt with a reason in `why`: a missing file, something that is
// not a file, or the message of the HostError readPng throws.
std::optional<Image> readPicture(const std::filesystem::path& file, std::string& why) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        why = "no picture " + file.string();
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(file, error)) {
        why = "cannot read " + file.string() + ": not a file";
        return std::nullopt;
    }
    try {
        return readPng(file);
    } catch (const HostError& fault) {
        why = fault.what();
        return std::nullopt;
    }
}

}  // namespace

// With equal sizes and differences, for example: "3 pixels differ by up to 40 levels, within x 2
// to 5, y 1 to 1 (4x1)".
std::string PixelDifference::text() const {
    if (!sameSize()) {
        return "a drawing of " + sizeText(actualWidth, actualHeight) + " pixels, the picture " + sizeText(expectedWidth, expectedHeight);
    }
    // Even when every pixel passes, the largest difference seen is reported, so a tolerance can be
    // tightened from it.
    if (count == 0) return "no pixel differs by more than the tolerance (up to " + std::to_string(largest) + " levels)";
    return std::to_string(count) + (count == 1 ? " pixel differs" : " pixels differ") + " by up to " + std::to_string(largest) +
           " levels, within x " + std::to_string(left) + " to " + std::to_string(right) + ", y " + std::to_string(top) + " to " +
           std::to_string(bottom) + " (" + sizeText(right - left + 1, bottom - top + 1) + ")";
}

// The largest of the alpha difference and the three premultiplied colour differences, from 0 to
// 255: opaque red against opaque black gives 255, two fully transparent pixels always give 0.
int channelDifference(Rgba expected, Rgba actual) {
    const int alpha = std::abs(expected.a - actual.a);
    const int r = std::abs(overBlack(expected.r, expected.a) - overBlack(actual.r, actual.a));
    const int g = std::abs(overBlack(expected.g, expected.a) - overBlack(actual.g, actual.a));
    const int b = std::abs(overBlack(expected.b, expected.a) - overBlack(actual.b, actual.a));
    return std::max({alpha, r, g, b});
}

// Only the area both images cover is compared; a size mismatch is left to sameSize and text.
PixelDifference compareImages(const Image& expected, const Image& actual, int levels) {
    PixelDifference difference;
    difference.expectedWidth = expected.width();
    difference.expectedHeight = expected.height();
    difference.actualWidth = actual.width();
    difference.actualHeight = actual.height();
    // left and top start past the last column and row so the first differing pixel sets them
    // through min.
    const int width = std::min(expected.width(), actual.width());
    const int height = std::min(expected.height(), actual.height());
    difference.left = width;
    difference.top = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int apart = channelDifference(expected.at(x, y), actual.at(x, y));
            // The largest difference counts every compared pixel, also those within the tolerance.
            difference.largest = std::max(difference.largest, apart);
            if (apart <= levels) continue;
            ++difference.count;
            difference.left = std::min(difference.left, x);
            difference.right = std::max(difference.right, x);
            difference.top = std::min(difference.top, y);
            difference.bottom = std::max(difference.bottom, y);
        }
    }
    // With no differing pixel the box's start is reset from the image size to 0.
    if (difference.count == 0) difference.left = difference.top = 0;
    return difference;
}

Image diffImage(const Image& expected, const Image& actual, int levels) {
    const int width = std::max(expected.width(), actual.width());
    const int height = std::max(expected.height(), actual.height());
    // The canvas covers both images, so the part only one of them covers can be marked.
    Image diff(width, height, {0, 0, 0, 255});
    const PixelDifference difference = compareImages(expected, actual, levels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inExpected = expected.contains(x, y), inActual = actual.contains(x, y);
            if (inExpected != inActual) {
                diff.at(x, y) = kOnlyOneCovers;
            } else if (channelDifference(expected.at(x, y), actual.at(x, y)) > levels) {
                diff.at(x, y) = kDiffers;
            } else {
                // The expected picture over mid grey, as a dim grey: enough to see where things are.
                const Rgba pixel = expected.at(x, y);
                // The weight of mid grey showing through: a fully transparent pixel gets (128 *
                // 255 + 127) / 255 = 128 and an opaque one 0.
                const int behind = (128 * (255 - pixel.a) + 127) / 255;
                const auto shown = [&](std::uint8_t channel) { return overBlack(channel, pixel.a) + behind; };
                // Luminance with weights 0.3, 0.6 and 0.1, then squeezed into 40..120 so marks
                // stand out: opaque white gives 120, a fully transparent pixel 40 + 128 * 80 / 255
                // = 80.
                const int grey = (shown(pixel.r) * 3 + shown(pixel.g) * 6 + shown(pixel.b)) / 10;
                const auto dim = static_cast<std::uint8_t>(40 + grey * 80 / 255);
                diff.at(x, y) = {dim, dim, dim, 255};
            }
        }
    }
    if (difference.count > 0) {
        // Two pixels out from the box, on pixels not marked, so that a lone pixel is found at a glance.
        const int left = difference.left - 2, top = difference.top - 2;
        const int right = difference.right + 2, bottom = difference.bottom + 2;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const bool edge = x == left || x == right || y == top || y == bottom;
                // Only the frame's edge is painted, clipped to the canvas, and red pixels under it
                // are left red; magenta pixels on the edge are painted over.
                if (edge && diff.contains(x, y) && diff.at(x, y) != kDiffers) diff.at(x, y) = kBoxOutline;
            }
        }
    }
    return diff;
}

void writeSmallestPng(const Image& image, const std::filesystem::path& file) {
    // An empty image is refused before libpng, which rejects a zero width or height in the header.
    if (image.width() == 0 || image.height() == 0) throw HostError("cannot write " + file.string() + ": the drawing is empty");
    const PngForm form = chooseForm(image);
    std::vector<png_bytep> rows;
    for (int y = 0; y < form.height; ++y) {
        // Row pointers into the form's pixels, which stay alive and unchanged through all three
        // trials.
        rows.push_back(const_cast<png_bytep>(form.pixels.data()) + form.rowBytes * static_cast<std::size_t>(y));
    }
    // Palette pictures pack best unfiltered; the others as libpng filters each row, with either strategy.
    struct Trial {
        int filters, strategy;
    };
    constexpr Trial kTrials[] = {
        {PNG_FILTER_NONE, Z_DEFAULT_STRATEGY}, {PNG_ALL_FILTERS, Z_DEFAULT_STRATEGY}, {PNG_ALL_FILTERS, Z_FILTERED}};
    std::vector<png_byte> smallest;
    for (const Trial& trial : kTrials) {
        std::vector<png_byte> bytes;
        PngWriteState state;
        state.out = &bytes;
        if (!encodePng(form, rows, trial.filters, trial.strategy, state)) {
            throw HostError("cannot write " + file.string() + ": " + state.message);
        }
        // Only a strictly smaller encoding replaces the kept one, so on a tie the earlier trial
        // wins.
        if (smallest.empty() || bytes.size() < smallest.size()) smallest = std::move(bytes);
    }
    std::error_code error;
    // A failure to create the folder is not reported here; it shows up as the write's failure
    // below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(smallest.data()), static_cast<std::streamsize>(smallest.size()));
    if (!out.flush()) throw HostError("cannot write " + file.string());
}

// Only a picture that reads and matches within the tolerance holds without writing anything; every
// other outcome writes a file.
ImageVerdict checkPicture(const Image& drawn, const ImageExpectation& expectation) {
    ImageVerdict verdict;
    std::string why;
    const std::optional<Image> picture = readPicture(expectation.picture, why);
    std::optional<PixelDifference> difference;
    if (picture) {
        difference = compareImages(*picture, drawn, expectation.tolerance.levels);
        if (difference->within(expectation.tolerance)) {
            verdict.held = true;
            return verdict;
        }
        why = difference->text();
    }
    if (expectation.update) {
        std::error_code error;
        // With a picture that failed to read but exists, `got` keeps the read error; only a
        // missing file gives "there was none". An updated picture always counts as held.
        verdict.got = picture || std::filesystem::exists(expectation.picture, error) ? why : "there was none";
        writeSmallestPng(drawn, expectation.picture);
        verdict.held = true;
        verdict.updated = expectation.picture;
        return verdict;
    }
    // Without update mode the drawing is always written, and the diff only when a picture could be
    // read to compare against.
    writeSmallestPng(drawn, expectation.actual);
    verdict.actualWritten = expectation.actual;
    std::string wrote = "wrote " + expectation.actual.string();
    if (picture) {
        writeSmallestPng(diffImage(*picture, drawn, expectation.tolerance.levels), expectation.diff);
        verdict.diffWritten = expectation.diff;
        wrote += " and " + expectation.diff.string();
    }
    verdict.got = why + "; " + wrote;
    return verdict;
}

ImageChecker gaugeImageChecker() {
    // One renderer for the run, opened at the first picture: scenarios without one need no fonts.
    auto renderer = std::make_shared<std::optional<GaugeRenderer>>();
    return [renderer](PanelHost& host, GaugeInstance& gauge, const ImageExpectation& expectation) {
        if (!*renderer) renderer->emplace();
        return checkPicture((*renderer)->draw(gauge, host.activeSelection()), expectation);
    };
}

}  // namespace gaugehost::render

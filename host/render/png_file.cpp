#include "render/png_file.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/host_error.h"

namespace gaugehost::inline render {
namespace {

// Written for speed: zlib's fastest level and rows left unfiltered. On the bench's drawings (flat
// colour, long runs) this came out both faster and smaller than filtering by the left or upper
// neighbour at that level, and smaller than libpng's default level with its per-row filter choice.
constexpr int kCompressionLevel = Z_BEST_SPEED;
constexpr int kFilters = PNG_FILTER_NONE;

// Where an encoding goes when it is kept in memory, and what libpng said when it failed.
struct PngWriteState {
    std::vector<png_byte>* out = nullptr;
    char message[256] = {};
};

extern "C" void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<PngWriteState*>(png_get_io_ptr(png));
    state->out->insert(state->out->end(), data, data + length);
}

extern "C" void flushNothing(png_structp) {}

extern "C" void pngFailed(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void pngWarned(png_structp, png_const_charp) {}

// 8-bit RGB or RGBA rows to the stream. libpng reports its errors by a long jump back here, so nothing in
// this frame has a destructor to skip; false with the message in `failure` when it fails.
bool writeRows(const Image& image, bool opaque, std::FILE* stream, PngWriteState& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, pngFailed, pngWarned);
    if (png == nullptr) {
        std::snprintf(failure.message, sizeof failure.message, "libpng cannot start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        if (failure.message[0] == '\0') std::snprintf(failure.message, sizeof failure.message, "libpng cannot start");
        return false;
    }
    png_init_io(png, stream);
    png_set_compression_level(png, kCompressionLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // An opaque drawing leaves out its alpha: a quarter less to compress.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height(); ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(&image.at(0, y)));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void writeTo(const Image& image, std::FILE* stream, const std::string& name) {
    if (image.width() == 0 || image.height() == 0) throw HostError("cannot write " + name + ": the drawing is empty");
    PngWriteState failure;
    // Every alpha together, without an early exit, so that the loop vectorizes.
    std::uint8_t alphas = 255;
    for (const Rgba& pixel : image.pixels()) alphas &= pixel.a;
    const bool opaque = alphas == 255;
    if (!writeRows(image, opaque, stream, failure)) throw HostError("cannot write " + name + ": " + failure.message);
    if (std::fflush(stream) != 0) throw HostError("cannot write " + name);
}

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
        if (colours.size() <= 256) colours.emplace(colourKey(pixel), 0);
    }
    const auto width = static_cast<std::size_t>(image.width());
    if (colours.size() <= 256) {
        // Entries that are not opaque first, so that the transparency chunk is as short as can be.
        std::vector<std::uint32_t> keys;
        for (const auto& [key, index] : colours) keys.push_back(key);
        std::stable_partition(keys.begin(), keys.end(), [](std::uint32_t key) { return (key & 0xFF) != 0xFF; });
        for (std::size_t i = 0; i < keys.size(); ++i) {
            colours[keys[i]] = static_cast<int>(i);
            form.palette.push_back({static_cast<png_byte>(keys[i] >> 24), static_cast<png_byte>(keys[i] >> 16),
                                    static_cast<png_byte>(keys[i] >> 8)});
            if ((keys[i] & 0xFF) != 0xFF) form.paletteAlpha.push_back(static_cast<png_byte>(keys[i] & 0xFF));
        }
        form.colourType = PNG_COLOR_TYPE_PALETTE;
        form.bitDepth = keys.size() <= 2 ? 1 : keys.size() <= 4 ? 2 : keys.size() <= 16 ? 4 : 8;
        form.rowBytes = (width * static_cast<std::size_t>(form.bitDepth) + 7) / 8;
        form.pixels.assign(form.rowBytes * static_cast<std::size_t>(image.height()), 0);
        const int perByte = 8 / form.bitDepth;
        for (int y = 0; y < image.height(); ++y) {
            png_byte* row = form.pixels.data() + form.rowBytes * static_cast<std::size_t>(y);
            for (int x = 0; x < image.width(); ++x) {
                const int index = colours[colourKey(image.at(x, y))];
                const int shift = 8 - form.bitDepth * (x % perByte + 1);
                row[x / perByte] = static_cast<png_byte>(row[x / perByte] | index << shift);
            }
        }
        return form;
    }
    form.colourType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
    const std::size_t channels = opaque ? 3 : 4;
    form.rowBytes = width * channels;
    form.pixels.reserve(form.rowBytes * static_cast<std::size_t>(image.height()));
    for (Rgba pixel : image.pixels()) {
        if (pixel.a == 0) pixel = {};
        form.pixels.insert(form.pixels.end(), {pixel.r, pixel.g, pixel.b});
        if (!opaque) form.pixels.push_back(pixel.a);
    }
    return form;
}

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
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        if (state.message[0] == '\0') std::snprintf(state.message, sizeof state.message, "libpng cannot start");
        return false;
    }
    png_set_write_fn(png, &state, appendPngBytes, flushNothing);
    png_set_compression_level(png, Z_BEST_COMPRESSION);
    png_set_compression_mem_level(png, 9);
    png_set_compression_strategy(png, strategy);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(form.width), static_cast<png_uint_32>(form.height), form.bitDepth,
                 form.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    if (form.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, form.palette.data(), static_cast<int>(form.palette.size()));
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

}  // namespace

void writePng(const Image& image, const std::filesystem::path& file) {
    if (image.width() == 0 || image.height() == 0) throw HostError("cannot write " + file.string() + ": the drawing is empty");
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (stream == nullptr) throw HostError("cannot write " + file.string() + ": " + std::strerror(errno));
    try {
        writeTo(image, stream, file.string());
    } catch (...) {
        std::fclose(stream);
        throw;
    }
    if (std::fclose(stream) != 0) throw HostError("cannot write " + file.string());
}

void writePng(const Image& image, std::FILE* stream, const std::string& name) { writeTo(image, stream, name); }

Image readPng(const std::filesystem::path& file) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&description, file.c_str())) {
        throw HostError("cannot read " + file.string() + ": " + description.message);
    }
    description.format = PNG_FORMAT_RGBA;
    // The Image constructor refuses sizes beyond what any drawing needs before anything is decoded.
    Image image;
    try {
        image = Image(static_cast<int>(description.width), static_cast<int>(description.height));
    } catch (...) {
        png_image_free(&description);
        throw;
    }
    if (!png_image_finish_read(&description, nullptr, image.pixels().data(), 0, nullptr)) {
        throw HostError("cannot read " + file.string() + ": " + description.message);
    }
    return image;
}

void writeSmallestPng(const Image& image, const std::filesystem::path& file) {
    if (image.width() == 0 || image.height() == 0) throw HostError("cannot write " + file.string() + ": the drawing is empty");
    const PngForm form = chooseForm(image);
    std::vector<png_bytep> rows;
    for (int y = 0; y < form.height; ++y) {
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
        if (smallest.empty() || bytes.size() < smallest.size()) smallest = std::move(bytes);
    }
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(smallest.data()), static_cast<std::streamsize>(smallest.size()));
    if (!out.flush()) throw HostError("cannot write " + file.string());
}

}  // namespace gaugehost::render

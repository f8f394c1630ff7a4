#include "render/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

#include <string>

#include "base/host_error.h"

namespace gaugehost::render {
namespace {

// Written for speed: zlib's fastest level and rows left unfiltered. On the bench's drawings (flat
// colour, long runs) this came out both faster and smaller than filtering by the left or upper
// neighbour at that level, and smaller than libpng's default level with its per-row filter choice.
constexpr int kCompressionLevel = Z_BEST_SPEED;
constexpr int kFilters = PNG_FILTER_NONE;

struct PngFailure {
    char message[256] = {};
};

extern "C" void pngWriteFailed(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

extern "C" void pngWriteWarned(png_structp, png_const_charp) {}

// 8-bit RGB or RGBA rows to the stream. libpng reports its errors by a long jump back here, so nothing in
// this frame has a destructor to skip; false with the message in `failure` when it fails.
bool writeRows(const Image& image, bool opaque, std::FILE* stream, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, pngWriteFailed, pngWriteWarned);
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
    PngFailure failure;
    // Every alpha together, without an early exit, so that the loop vectorizes.
    std::uint8_t alphas = 255;
    for (const Rgba& pixel : image.pixels()) alphas &= pixel.a;
    const bool opaque = alphas == 255;
    if (!writeRows(image, opaque, stream, failure)) throw HostError("cannot write " + name + ": " + failure.message);
    if (std::fflush(stream) != 0) throw HostError("cannot write " + name);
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

}  // namespace gaugehost::render

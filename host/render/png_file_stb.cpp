#include "render/png_file.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/host_error.h"

// stb's encoder and decoder, built here alone: PNG only, without its own file access (the files are
// read and written below, with paths as Windows takes them) and its messages kept.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace gaugehost::inline render {
namespace {

// Written for speed: stb's least effort and rows left unfiltered, as the build machine writes them
// with libpng. Pictures kept in the tree take its most effort and its choice of filter per row.
constexpr int kFastLevel = 5;  // stb's least: it takes any lower level for this
constexpr int kUnfiltered = 0;
constexpr int kSmallestLevel = 9;
constexpr int kFilterPerRow = -1;

extern "C" void appendBytes(void* context, void* data, int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + length);
}

// The image encoded, RGB where every pixel is opaque (a quarter less to compress), RGBA otherwise.
std::vector<unsigned char> encode(const Image& image, const std::string& name, int level, int filter) {
    if (image.width() == 0 || image.height() == 0) throw HostError("cannot write " + name + ": the drawing is empty");
    std::uint8_t alphas = 255;
    for (const Rgba& pixel : image.pixels()) alphas &= pixel.a;
    std::vector<unsigned char> rgb;
    const void* rows = image.pixels().data();
    int channels = 4;
    if (alphas == 255) {
        rgb.reserve(image.pixels().size() * 3);
        for (const Rgba& pixel : image.pixels()) rgb.insert(rgb.end(), {pixel.r, pixel.g, pixel.b});
        rows = rgb.data();
        channels = 3;
    }
    // The encoder reads its settings from these two globals; the bench writes from one thread.
    stbi_write_png_compression_level = level;
    stbi_write_force_png_filter = filter;
    std::vector<unsigned char> bytes;
    if (stbi_write_png_to_func(appendBytes, &bytes, image.width(), image.height(), channels, rows, image.width() * channels) == 0) {
        throw HostError("cannot write " + name + ": stb cannot encode it");
    }
    return bytes;
}

void writeFile(const std::vector<unsigned char>& bytes, const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    if (!out) throw HostError("cannot write " + file.string() + ": " + std::strerror(errno));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw HostError("cannot write " + file.string());
}

}  // namespace

void writePng(const Image& image, const std::filesystem::path& file) {
    writeFile(encode(image, file.string(), kFastLevel, kUnfiltered), file);
}

void writePng(const Image& image, std::FILE* stream, const std::string& name) {
    const std::vector<unsigned char> bytes = encode(image, name, kFastLevel, kUnfiltered);
    // A Windows stream turns each line feed into two bytes unless it is told it carries bytes.
    _setmode(_fileno(stream), _O_BINARY);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::fflush(stream) != 0) {
        throw HostError("cannot write " + name);
    }
}

void writeSmallestPng(const Image& image, const std::filesystem::path& file) {
    // Nothing shows of a fully transparent pixel: all of them one colour compress best.
    Image cleared = image;
    for (Rgba& pixel : cleared.pixels()) {
        if (pixel.a == 0) pixel = {};
    }
    const std::vector<unsigned char> bytes = encode(cleared, file.string(), kSmallestLevel, kFilterPerRow);
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    writeFile(bytes, file);
}

Image readPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw HostError("cannot read " + file.string() + ": " + std::strerror(errno));
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) throw HostError("cannot read " + file.string());
    const auto length = static_cast<int>(std::min<std::size_t>(bytes.size(), INT32_MAX));
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
        throw HostError("cannot read " + file.string() + ": " + stbi_failure_reason());
    }
    // The Image constructor refuses sizes beyond what any drawing needs before anything is decoded.
    Image image(width, height);
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (pixels == nullptr) throw HostError("cannot read " + file.string() + ": " + stbi_failure_reason());
    std::memcpy(image.pixels().data(), pixels, image.pixels().size() * sizeof(Rgba));
    stbi_image_free(pixels);
    return image;
}

}  // namespace gaugehost::render

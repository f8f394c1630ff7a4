// Writes the plain pictures of the bench fixture module beside it, as the native loader reads them.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "art/bitmap_writer.h"
#include "tests/fixtures/bench_fixture.h"

// Exits with 2 on wrong usage and with 1 on a write failure.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_fixture_pictures <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (auto [id, width, height] : bench_fixture::kPictures) {
        // Every picture is plain mid-grey at the size the fixture lists for its id.
        art::PixelImage image{.width = width, .height = height,
                                     .pixels = std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 0x808080)};
        // Encoded at 8 bits per pixel.
        const auto bytes = art::encodeBmp(image, 8);
        std::ofstream out(folder / art::bitmapFileName(id), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open or write stops the run at once; pictures written before it stay in the
        // folder.
        if (!out) {
            std::fprintf(stderr, "write_fixture_pictures: cannot write into %s\n", folder.string().c_str());
            return 1;
        }
    }
    return 0;
}

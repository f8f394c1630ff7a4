// PNG files of the bench's drawings: through libpng on the build machine (png_file.cpp), through
// Debian's header-only stb on Windows (png_file_stb.cpp), where there is no libpng. libpng stays
// where it is, as it writes the main panel in well under half stb's time.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "render/image.h"

namespace gaugehost::inline render {

// 8-bit RGBA with its transparency, RGB where every pixel is opaque. Throws HostError naming the file when it cannot be written.
void writePng(const Image& image, const std::filesystem::path& file);
// The same to an open stream such as standard output; `name` names it in the error.
void writePng(const Image& image, std::FILE* stream, const std::string& name);
// The image as the smallest lossless PNG this writer finds, for pictures kept in the tree: no alpha
// channel where every pixel is opaque, the strongest compression, and with libpng a palette where
// the image has at most 256 colours. Its folders are made as needed. Throws HostError naming the
// file when it cannot be written.
void writeSmallestPng(const Image& image, const std::filesystem::path& file);
// Any PNG, converted to 8-bit RGBA. Throws HostError naming the file when it cannot be read.
Image readPng(const std::filesystem::path& file);

}  // namespace gaugehost::render

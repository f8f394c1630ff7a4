// An animated WebP read back frame by frame with libwebp's own decoder, each frame whole with the
// time it stops showing: what a browser shows, to hold against the bench's drawings.
#pragma once

#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "render/image.h"

namespace gaugehost::testing_support {

struct DecodedFrame {
    render::Image image;
    int endMs = 0;  // the time the frame stops showing
};

struct DecodedWebp {
    std::vector<DecodedFrame> frames;
    std::uint32_t loopCount = 1;
};

// No frames when the bytes are not an animated WebP.
inline DecodedWebp decodeWebp(std::string_view bytes) {
    WebPData data{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    DecodedWebp decoded;
    if (decoder == nullptr) return decoded;
    WebPAnimInfo info;
    WebPAnimDecoderGetInfo(decoder, &info);
    decoded.loopCount = info.loop_count;
    while (WebPAnimDecoderHasMoreFrames(decoder)) {
        std::uint8_t* pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) break;
        render::Image image(static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height));
        std::copy_n(pixels, image.pixels().size() * 4, reinterpret_cast<std::uint8_t*>(image.pixels().data()));
        decoded.frames.push_back({std::move(image), timestamp});
    }
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

inline DecodedWebp decodeWebp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    return decodeWebp(std::string_view(bytes));
}

// The picture showing in the middle of cycle `cycle` (from 0), at 18 cycles a second.
inline const render::Image& frameOfCycle(const DecodedWebp& decoded, int cycle) {
    const double middle = (cycle + 0.5) * 1000.0 / 18;
    for (const DecodedFrame& frame : decoded.frames) {
        if (frame.endMs > middle) return frame.image;
    }
    return decoded.frames.back().image;
}

}  // namespace gaugehost::testing_support

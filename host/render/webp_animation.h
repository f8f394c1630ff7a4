// An animated picture as animated WebP, through libwebp's WebPAnimEncoder (build machine only):
// lossless, so gauge art keeps every pixel, and each frame is kept as only the rectangle where it
// differs from the one before, so a long recording of a few moving needles stays small.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/image.h"

namespace gaugehost::inline render {

// The simulator's update rate, which a recording plays at when --speed is 1: a frame a cycle.
inline constexpr int kRecordedFramesPerSecond = 18;

class WebpAnimation {
public:
    // Frames of this size; throws HostError when libwebp refuses it.
    WebpAnimation(int width, int height);
    ~WebpAnimation();
    WebpAnimation(const WebpAnimation&) = delete;
    WebpAnimation& operator=(const WebpAnimation&) = delete;

    // A frame shown from `timestampMs` until the next one's; timestamps only grow. A frame equal to
    // the one before may be left out: the one before then shows for longer.
    void add(const Image& frame, int timestampMs);
    // The file's bytes, the last frame shown until `endMs`.
    std::vector<std::uint8_t> finish(int endMs);

private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_, height_;
};

}  // namespace gaugehost::render

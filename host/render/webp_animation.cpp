#include "render/webp_animation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <string>

#include "base/host_error.h"

namespace gaugehost::inline render {

struct WebpAnimation::Encoder {
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config{};
    ~Encoder() {
        if (encoder != nullptr) WebPAnimEncoderDelete(encoder);
    }
};

WebpAnimation::WebpAnimation(int width, int height) : encoder_(std::make_unique<Encoder>()), width_(width), height_(height) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&encoder_->config)) {
        throw HostError("libwebp does not match the version this program was built with");
    }
    // Frames that show what the one before showed, and rectangles that changed, are all a long
    // recording of a panel is made of: no key frames but the first.
    options.kmin = 1 << 29;
    options.kmax = 1 << 30;
    options.anim_params.loop_count = 0;
    encoder_->config.lossless = 1;
    // A fast lossless effort: a minute of a window takes seconds, at a few percent more bytes.
    encoder_->config.method = 1;
    encoder_->config.quality = 50;
    encoder_->encoder = WebPAnimEncoderNew(width, height, &options);
    if (encoder_->encoder == nullptr) {
        throw HostError("cannot make an animated WebP of " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
    }
}

WebpAnimation::~WebpAnimation() = default;

void WebpAnimation::add(const Image& frame, int timestampMs) {
    if (frame.width() != width_ || frame.height() != height_) throw HostError("a frame of another size than the animation");
    WebPPicture picture;
    WebPPictureInit(&picture);
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    const bool imported = WebPPictureImportRGBA(&picture, reinterpret_cast<const std::uint8_t*>(frame.pixels().data()), width_ * 4) != 0;
    const bool added = imported && WebPAnimEncoderAdd(encoder_->encoder, &picture, timestampMs, &encoder_->config) != 0;
    WebPPictureFree(&picture);
    if (!added) throw HostError(std::string("the WebP encoder refused a frame: ") + WebPAnimEncoderGetError(encoder_->encoder));
}

std::vector<std::uint8_t> WebpAnimation::finish(int endMs) {
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAdd(encoder_->encoder, nullptr, endMs, nullptr) || !WebPAnimEncoderAssemble(encoder_->encoder, &data)) {
        throw HostError(std::string("the WebP encoder could not finish: ") + WebPAnimEncoderGetError(encoder_->encoder));
    }
    std::vector<std::uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return bytes;
}

}  // namespace gaugehost::render

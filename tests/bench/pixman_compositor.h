// The peer the benchmarks measure the canvas's compositor against: pixman, the compositor the
// best-known drawing libraries are built on, doing the same work with the same prepared pictures
// at the same places (OVER, premultiplied, bilinear through a turn, the same clip and damage).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "render/compositing.h"

union pixman_image;

namespace benchtest {

class PixmanCompositor : public gaugehost::render::Compositor {
public:
    PixmanCompositor();
    ~PixmanCompositor() override;

    void compose(gaugehost::render::Image& target, const gaugehost::render::Picture& picture, int dx, int dy,
                 const gaugehost::render::Rect& clip) const override;
    void composeSampled(gaugehost::render::Image& target, const gaugehost::render::Picture& source,
                        const gaugehost::render::Affine& toSource, const gaugehost::render::Rect& area,
                        const gaugehost::render::Picture* coverage) const override;
    void composeThrough(gaugehost::render::Image& target, const gaugehost::render::Picture& source, int dx, int dy,
                        const gaugehost::render::Picture& coverage, const gaugehost::render::Rect& clip) const override;
    void copyRegion(gaugehost::render::Image& target, const gaugehost::render::Image& base,
                    const gaugehost::render::Rect& area) const override;

private:
    // pixman's view of pixels held elsewhere, made once for each buffer and size, as a program
    // drawing with pixman keeps its images.
    pixman_image* imageOf(const void* pixels, int width, int height) const;

    struct Release {
        void operator()(pixman_image* image) const;
    };
    mutable std::map<std::tuple<const void*, int, int>, std::unique_ptr<pixman_image, Release>> images_;
};

}  // namespace benchtest

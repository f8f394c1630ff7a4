// The live bench's record button: the session replayed from the start and drawn a frame a cycle.
#include <cmath>
#include <optional>

#include "render/webp_animation.h"
#include "serve/bench_session.h"

namespace gaugehost::serve {
namespace {

// Ten minutes of the simulator's time: a longer session is recorded in parts from the timeline.
constexpr int kMostRecordedFrames = 10 * 60 * render::kRecordedFramesPerSecond;

}  // namespace

std::string BenchSession::recordAnimation(const std::string& section) {
#ifdef _WIN32
    (void)section;
    throw RequestError("the Windows build's bench records no animated pictures: record with the build machine's gaugehost");
#else
    std::lock_guard lock(mutex_);
    if (held_) throw BusyError("the mouse button is held: record once it is let go");
    const std::string shown = section.empty() && !config_.windows.empty() ? config_.windows.front().section : section;
    (void)layoutOf(shown);  // a window the configuration has, or a RequestError
    std::optional<render::Canvas> canvas;
    std::optional<render::WebpAnimation> animation;
    int frames = 0;
    bool tooLong = false;
    const auto timestamp = [](int frame) { return static_cast<int>(std::lround(frame * 1000.0 / render::kRecordedFramesPerSecond)); };
    afterCycle_ = [&] {
        if (frames == kMostRecordedFrames) return static_cast<void>(tooLong = true);
        if (!canvas) {
            const panel::WindowLayout& layout = layoutOf(shown);
            canvas.emplace(panel::windowCanvas(layout, *renderer_, bench_->pictures));
            animation.emplace(layout.width, layout.height);
        }
        const bool changed = !canvas->update(bench_->host.activeSelection()).empty();
        if (frames == 0 || changed) animation->add(canvas->image(), timestamp(frames));
        ++frames;
    };
    if (timeline_) timeline_->setAfterCycle([this](PanelHost&) { afterCycle_(); });
    const auto steps = recording_.steps();
    std::string why;
    std::string failure;
    try {
        if (!loadAndReplay(copies_.running(), steps, why)) failure = why;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    afterCycle_ = {};
    if (timeline_) timeline_->setAfterCycle({});
    changed();
    if (!failure.empty()) {
        // The session as it stood, without the drawing.
        std::string again;
        if (!loadAndReplay(copies_.running(), steps, again)) log("bench", "the session could not be replayed after the recording: " + again, true);
        throw RequestError("the recording failed: " + failure);
    }
    if (tooLong) throw RequestError("the session runs longer than ten minutes: record a part of it from the timeline");
    if (frames == 0 || !animation) throw RequestError("the session has run no update cycle yet: nothing to record");
    const auto bytes = animation->finish(timestamp(frames));
    log("bench", "recorded " + std::to_string(frames) + " cycles of " + shown + " as an animated picture");
    return {bytes.begin(), bytes.end()};
#endif
}

}  // namespace gaugehost::serve

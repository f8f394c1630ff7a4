// The pages' side of the live bench: the open windows drawn as the gauges change, each page's
// stream of what it has not been sent (layout, state, log, changed rectangles), and the pages that
// watch, which a hold lasts no longer than.
#include "serve/bench_session.h"

#include <utility>

namespace gaugehost::serve {

// Expects mutex_ to be held by the caller (drawChanges, state, pixels). It returns at once unless
// changes_ has moved since the last draw. Each open window's canvas is created on first use and
// kept, and only the rectangles it redrew are passed on to frames_. Closed windows are skipped and
// keep their last frame.
void BenchSession::redraw() {
    if (drawnChanges_ == changes_) return;
    drawnChanges_ = changes_;
    for (const auto& layout : bench_->windows) {
        if (!isOpen(*layout.window)) continue;
        const std::string& section = layout.window->section;
        auto canvas = bench_->canvases.find(section);
        if (canvas == bench_->canvases.end()) {
            canvas = bench_->canvases.emplace(section, panel::windowCanvas(layout, *renderer_, bench_->pictures)).first;
        }
        // The rectangles the canvas drew anew travel as they are to each page's stream.
        const auto& drawn = canvas->second.update(bench_->host.activeSelection());
        frames_.update(section, canvas->second.image(), drawn);
    }
    // The drawn time is stamped once per click, at the first redraw after the click's cycle has
    // run.
    if (clickTimes_ && clickTimes_->cycled && !clickTimes_->drawn) clickTimes_->drawn = std::chrono::steady_clock::now();
    // Bumped on every redraw that runs, even one that changed no pixels. This wakes every
    // pageUpdate waiting on framesSignal_.
    ++framesPublished_;
    framesSignal_.notify_all();
    // Runs with mutex_ still held.
    if (drawnReaction_) drawnReaction_();
}

void BenchSession::setDrawnReaction(std::function<void()> reaction) {
    std::lock_guard lock(mutex_);
    drawnReaction_ = std::move(reaction);
}

void BenchSession::drawChanges(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so an undrawn change is drawn at once. If timeout
    // passes with nothing new, nothing is drawn.
    if (changedSignal_.wait_for(lock, timeout, [this] { return changes_ != drawnChanges_; })) redraw();
}

std::optional<std::uint64_t> BenchSession::openPage() {
    std::lock_guard lock(mutex_);
    // Returns nullopt while kMostPages pages are open. Ids only grow, so a closed page's id is
    // never handed out again. The stored time is when the page was last heard from.
    if (pages_.size() == kMostPages) return std::nullopt;
    pages_[nextPage_] = std::chrono::steady_clock::now();
    return nextPage_++;
}

void BenchSession::pageAlive(std::uint64_t page) {
    std::lock_guard lock(mutex_);
    const auto heard = pages_.find(page);
    // Throws for an id that was closed or never opened, which tells the page its stream has ended.
    if (heard == pages_.end()) throw RequestError("that page's stream has ended");
    heard->second = std::chrono::steady_clock::now();
}

void BenchSession::closePage(std::uint64_t page) {
    std::lock_guard lock(mutex_);
    pages_.erase(page);
    // Erasing an unknown id does nothing. A hold belonging to the closing page is released here,
    // so the hold never outlives its page.
    if (held_ && held_->page == page) releaseHold("the page that held the mouse button went away: released");
}

// Takes no lock, so callers must hold mutex_. Slots with no gauge are left out. "width"/"height"
// are the placed size, while "gaugeWidth"/"gaugeHeight" are the gauge's own size. A missing id or
// position is sent as null.
nlohmann::json BenchSession::layoutJson() const {
    nlohmann::json windows = nlohmann::json::array();
    for (const auto& layout : bench_->windows) {
        nlohmann::json gauges = nlohmann::json::array();
        for (const auto& placed : layout.gauges) {
            if (placed.gauge == nullptr) continue;
            gauges.push_back({{"name", placed.name}, {"alias", placed.gauge->alias()}, {"x", placed.x}, {"y", placed.y},
                              {"width", placed.width}, {"height", placed.height}, {"gaugeWidth", placed.gauge->width()},
                              {"gaugeHeight", placed.gauge->height()}});
        }
        const auto& window = *layout.window;
        windows.push_back({{"section", window.section},
                           {"ident", window.ident},
                           {"title", window.title},
                           {"id", window.id ? nlohmann::json(*window.id) : nlohmann::json(nullptr)},
                           {"open", isOpen(window)},
                           {"position", window.position ? nlohmann::json(*window.position) : nlohmann::json(nullptr)},
                           {"width", layout.width},
                           {"height", layout.height},
                           {"gauges", gauges}});
    }
    return windows;
}

nlohmann::json BenchSession::logJson(std::uint64_t after) const {
    nlohmann::json log = nlohmann::json::array();
    for (const auto& entry : log_) {
        // after is the last log id the caller already has, so only newer entries are returned.
        if (entry.id > after) log.push_back({{"id", entry.id}, {"tick", entry.tick}, {"kind", entry.kind}, {"text", entry.text}});
    }
    return log;
}

nlohmann::json BenchSession::state(std::uint64_t logAfter) {
    std::lock_guard lock(mutex_);
    // Redrawn first so the versions attached below match the pixels frames_ now holds.
    redraw();
    nlohmann::json windows = layoutJson();
    for (auto& window : windows) window["version"] = frames_.version(window["section"]);
    return {{"tick", bench_->host.tick()},
            {"paused", paused_},
            {"speed", speed_},
            {"model", model_},
            {"held", held_.has_value()},
            {"config", configFile_.filename().string()},
            {"reloadFailure", reloadFailure_.empty() ? nlohmann::json(nullptr) : nlohmann::json(reloadFailure_)},
            {"windows", windows},
            {"log", logJson(logAfter)}};
}

std::vector<StreamMessage> BenchSession::pageUpdate(PageView& view, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    const auto seen = framesPublished_;
    // Waits up to timeout for a new redraw, then builds messages either way.
    framesSignal_.wait_for(lock, timeout, [&] { return framesPublished_ != seen; });
    std::vector<StreamMessage> messages;
    if (view.layout != layoutVersion_) {
        view.layout = layoutVersion_;
        // After a layout change the sent versions are cleared, so each open window's pixels are
        // sent again from version 0.
        view.versions.clear();
        messages.push_back({false, nlohmann::json{{"kind", "layout"}, {"config", configFile_.filename().string()}, {"windows", layoutJson()}}.dump()});
    }
    nlohmann::json log = logJson(view.logAfter);
    // Advances to the newest log id even when nothing new was sent.
    if (!log_.empty()) view.logAfter = log_.back().id;
    nlohmann::json openWindows = nlohmann::json::object();
    std::vector<std::string> open;
    for (const auto& layout : bench_->windows) {
        const bool isShown = isOpen(*layout.window);
        openWindows[layout.window->section] = isShown;
        if (isShown) open.push_back(layout.window->section);
    }
    const bool held = held_.has_value();
    std::string state = nlohmann::json{{"kind", "state"}, {"tick", bench_->host.tick()}, {"paused", paused_}, {"speed", speed_},
                                       {"model", model_}, {"held", held},
                                       {"heldBy", held && held_->page ? nlohmann::json(*held_->page) : nlohmann::json(nullptr)},
                                       {"heldGauge", held ? nlohmann::json(held_->at.placed->name) : nlohmann::json(nullptr)},
                                       {"reloadFailure", reloadFailure_.empty() ? nlohmann::json(nullptr) : nlohmann::json(reloadFailure_)},
                                       {"open", openWindows}}.dump();
    // The state is compared as serialized text against what this view last got. A state message
    // goes out only when it differs or there are new log entries; log entries always ride inside
    // it.
    if (state != view.state || !log.empty()) {
        view.state = state;
        auto message = nlohmann::json::parse(state);
        message["log"] = std::move(log);
        messages.push_back({false, message.dump()});
    }
    // The first picture after a click says where the click's time went in the session, in ms.
    nlohmann::json clickTimes;
    // The timings are consumed here, once they are complete. If no pixels message goes out in this
    // call, they are dropped.
    if (clickTimes_ && clickTimes_->drawn) {
        const auto since = [&](std::chrono::steady_clock::time_point at) {
            return std::chrono::duration<double, std::milli>(at - clickTimes_->heard).count();
        };
        clickTimes = {{"cycled", since(*clickTimes_->cycled)}, {"drawn", since(*clickTimes_->drawn)},
                      {"composed", since(std::chrono::steady_clock::now())}};
        clickTimes_.reset();
    }
    for (const auto& section : open) {
        const render::Image* image = frames_.image(section);
        const std::uint64_t version = frames_.version(section);
        std::uint64_t& sent = view.versions[section];
        // Skips windows that have no frame yet or whose version this view already has. damageSince
        // gives the rectangles changed since the version last sent.
        if (image == nullptr || version == sent) continue;
        const auto damage = frames_.damageSince(section, sent);
        nlohmann::json rectangles = nlohmann::json::array();
        for (const render::Rect& each : damage) rectangles.push_back({each.left, each.top, each.width(), each.height()});
        nlohmann::json message{{"kind", "pixels"}, {"window", section},          {"version", version},
                               {"width", image->width()}, {"height", image->height()}, {"rectangles", rectangles}};
        // std::exchange leaves null behind, so only the first pixels message carries the click
        // timings.
        if (!clickTimes.is_null()) message["click"] = std::exchange(clickTimes, nullptr);
        messages.push_back(pixelsMessage(message.dump(), rectanglePixels(*image, damage)));
        // This is a reference into view.versions, so the next call sends only newer damage.
        sent = version;
    }
    return messages;
}

std::optional<WindowPixels> BenchSession::pixels(const std::string& section) {
    std::lock_guard lock(mutex_);
    // Redrawn first so the picture is current. nullopt means the section has no drawn frame: it is
    // unknown or has never been drawn while open.
    redraw();
    const render::Image* image = frames_.image(section);
    if (image == nullptr) return std::nullopt;
    return windowPixels(*image, frames_.version(section));
}

}  // namespace gaugehost::serve

#include "runtime/key_event_log.h"

#include <algorithm>

namespace gaugehost::inline runtime {

void KeyEventLog::add(const KeyEvent& event) {
    ++sent_;
    if (!runs_.empty() && runs_.back().event == event) {
        ++runs_.back().count;
        return;
    }
    if (runs_.size() == kMostRuns) {
        dropped_ += runs_.front().count;
        runs_.pop_front();
    }
    runs_.push_back({event, 1});
}

KeyEventsSince KeyEventLog::since(std::uint64_t sent) const {
    KeyEventsSince after;
    if (sent >= sent_) return after;
    // From the newest run back, so that a caller that asks every cycle pays for what is new only.
    std::uint64_t wanted = sent_ - std::max(sent, dropped_);
    after.missed = sent < dropped_ ? dropped_ - sent : 0;
    for (auto run = runs_.rbegin(); run != runs_.rend() && wanted > 0; ++run) {
        const std::uint64_t taken = std::min(run->count, wanted);
        after.runs.push_back({run->event, taken});
        wanted -= taken;
    }
    std::ranges::reverse(after.runs);
    return after;
}

}  // namespace gaugehost::runtime

// The key events the gauges sent, in order, kept as runs: a held button that repeats sends one
// event a cycle for as long as it is held, and a run of one event (same id and parameter) is one
// entry with its count, so an hour's hold costs one entry. At most kMostRuns entries are kept;
// past that the oldest run goes, and its events are counted as dropped, so that whoever asks for
// events no longer kept is told how many it missed rather than shown a shorter list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace gaugehost::inline runtime {

struct KeyEvent {
    std::uint32_t id = 0;
    std::uint32_t parameter = 0;
    bool operator==(const KeyEvent&) const = default;
};

struct KeyEventRun {
    KeyEvent event;
    std::uint64_t count = 0;  // the same event this many times in a row, at least 1
    bool operator==(const KeyEventRun&) const = default;
};

// Events sent after some point: the runs still kept, the first cut to the events after the point,
// and how many of the events after it are no longer kept (they came before every run kept).
struct KeyEventsSince {
    std::vector<KeyEventRun> runs;
    std::uint64_t missed = 0;
};

class KeyEventLog {
public:
    // Runs kept: 16 bytes each, a couple of megabytes at most.
    static constexpr std::size_t kMostRuns = 100000;

    void add(const KeyEvent& event);
    // Every event sent since the start, kept or not: the point to ask `since` from next time.
    std::uint64_t sent() const { return sent_; }
    // Events of the oldest runs, no longer kept.
    std::uint64_t dropped() const { return dropped_; }
    bool empty() const { return sent_ == 0; }
    const std::deque<KeyEventRun>& runs() const { return runs_; }
    // The events sent after the first `sent` of them; work in proportion to the runs returned.
    KeyEventsSince since(std::uint64_t sent) const;

private:
    std::deque<KeyEventRun> runs_;
    std::uint64_t sent_ = 0, dropped_ = 0;
};

}  // namespace gaugehost::runtime

// The key events a host keeps: a held button's repeats are one run however long it is held, the
// runs kept are bounded, and whoever asks for events no longer kept is told how many it missed.
#include <gtest/gtest.h>

#include <vector>

#include "key_events.h"
#include "runtime/key_event_log.h"
#include "support/bench.h"

namespace {

using gaugehost::KeyEvent;
using gaugehost::KeyEventLog;
using gaugehost::KeyEventRun;
namespace key = gauge::key;

class KeyEventLogTest : public benchtest::BenchTest {};

// The ignition key's right area repeats while held: a million cycles of it stay one entry.
TEST_F(KeyEventLogTest, AHeldButtonsMillionRepeatsAreOneEntry) {
    auto& lock = create("VeskarZ3V2", "start");
    host.runCycles(1);
    host.press(lock, 150, 70);
    host.runCycles(1'000'000);
    host.release();
    const KeyEventLog& keys = host.keyEvents();
    ASSERT_EQ(keys.runs().size(), 1u);
    EXPECT_EQ(keys.runs().front(), (KeyEventRun{{key::IGNITION_KEY_RIGHT, 0}, 1'000'001}));
    EXPECT_EQ(keys.sent(), 1'000'001u);
    EXPECT_EQ(keys.dropped(), 0u);
}

TEST_F(KeyEventLogTest, EventsSinceAPointAreCutFromTheRunsKept) {
    KeyEventLog keys;
    const KeyEvent right{key::IGNITION_KEY_RIGHT, 0}, rightOne{key::IGNITION_KEY_RIGHT, 1}, left{key::IGNITION_KEY_LEFT, 0};
    for (const KeyEvent& event : {right, right, right, rightOne, left, left}) keys.add(event);
    ASSERT_EQ(keys.runs().size(), 3u) << "the same id with another parameter is a run of its own";
    const struct {
        std::uint64_t after;
        std::vector<KeyEventRun> runs;
    } cases[] = {
        {0, {{right, 3}, {rightOne, 1}, {left, 2}}},
        {2, {{right, 1}, {rightOne, 1}, {left, 2}}},
        {3, {{rightOne, 1}, {left, 2}}},
        {5, {{left, 1}}},
        {6, {}},
        {99, {}},
    };
    for (const auto& each : cases) {
        const auto since = keys.since(each.after);
        EXPECT_EQ(since.runs, each.runs) << "after " << each.after;
        EXPECT_EQ(since.missed, 0u) << "after " << each.after;
    }
}

// Two events in turn make a new run each time: past the bound the oldest go, and are counted.
TEST_F(KeyEventLogTest, PastTheBoundTheOldestRunsGoAndAreCounted) {
    KeyEventLog keys;
    const KeyEvent right{key::IGNITION_KEY_RIGHT, 0}, left{key::IGNITION_KEY_LEFT, 0};
    keys.add(right);
    keys.add(right);  // the first run holds two events
    for (std::size_t i = 1; i < KeyEventLog::kMostRuns + 10; ++i) keys.add(i % 2 == 1 ? left : right);
    EXPECT_EQ(keys.runs().size(), KeyEventLog::kMostRuns);
    EXPECT_EQ(keys.sent(), KeyEventLog::kMostRuns + 11);
    EXPECT_EQ(keys.dropped(), 11u) << "ten runs, the first of two events";
    const auto all = keys.since(0);
    EXPECT_EQ(all.missed, 11u);
    EXPECT_EQ(all.runs.size(), KeyEventLog::kMostRuns);
    const auto some = keys.since(5);
    EXPECT_EQ(some.missed, 6u);
    EXPECT_EQ(some.runs.size(), KeyEventLog::kMostRuns);
    const auto last = keys.since(keys.sent() - 2);
    EXPECT_EQ(last.missed, 0u);
    EXPECT_EQ(last.runs, (std::vector<KeyEventRun>{{right, 1}, {left, 1}}));
}

}  // namespace

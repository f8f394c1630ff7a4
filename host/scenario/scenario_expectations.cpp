// The scenario expectations: what must come out, one reader per expectation. Each reads the state
// after the last cycle and reports `expected …, got …` when it does not hold.
#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "base/hex_text.h"
#include "key_events.h"
#include "runtime/failure_actions.h"
#include "runtime/frame_names.h"
#include "runtime/value_text.h"
#include "scenario/scenario_steps.h"
#include "scenario/scenario_writing.h"

namespace gaugehost::inline scenario {
namespace {

// Any call that is neither Toggle nor Open reads as "close"; an Open call on window 3, for
// example, gives "open 3".
std::string windowCallText(const WindowCallRecord& call) {
    const char* verb = call.call == WindowCall::Toggle ? "toggle" : call.call == WindowCall::Open ? "open" : "close";
    return std::string(verb) + " " + std::to_string(call.window);
}

// Joins each item's description with ", ", so the items 1 and 2 described by to_string give "1,
// 2". An empty list gives "none", so an expectation of none and a log with nothing in it print the
// same word.
template <class Item, class Describe>
std::string listText(const std::vector<Item>& items, Describe describe) {
    if (items.empty()) return "none";
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : ", ") + describe(item);
    return text;
}

// The records that came since the last expectation on them; from now on they count as checked.
template <class Record>
std::vector<Record> sinceLastCheck(const std::vector<Record>& all, std::size_t& checked) {
    // Copies the records from index `checked` to the end, which needs `checked` to be at most
    // `all.size()`. With 5 records and checked 3, it returns records 3 and 4 and sets checked to
    // 5, so the next call sees only later records.
    std::vector<Record> fresh(all.begin() + static_cast<std::ptrdiff_t>(checked), all.end());
    checked = all.size();
    return fresh;
}

// The NAME INDEX that the expectations on one element start with.
struct ElementAt {
    std::string alias;
    int index;
    std::string text() const { return alias + " element " + std::to_string(index); }
};

ElementAt elementAt(LineReader& in) {
    // The alias is read into a local before the index is read, matching the order NAME INDEX on
    // the line.
    std::string alias = in.alias();
    return {std::move(alias), in.index("an element index")};
}

// `value`, `angle` and `rotation`: one number of an element. A value is any element's callback's;
// an angle is a needle's, a rotation a sprite's.
Step elementNumber(LineReader& in, const Location& at, const std::string& what) {
    // Everything is read from the line here, so a malformed expectation fails while the scenario
    // is read. The returned step only looks things up and compares, using copies of what was read.
    const ElementAt element = elementAt(in);
    in.mark("=");
    const double expected = in.anyReal("a number");
    const double within = in.tolerance();
    in.end();
    return [=](Runner& run) {
        std::optional<double> actual;
        // `what` picks the state type to read. Any word other than angle or rotation (the table
        // sends only value) reads the callback's returned value, which may be empty.
        if (what == "angle") {
            actual = run.element<NeedleState>(element.alias, element.index).angle;
        } else if (what == "rotation") {
            actual = run.element<SpriteState>(element.alias, element.index).rotation;
        } else {
            actual = run.element(element.alias, element.index).returned;
        }
        const std::string subject = what + " of " + element.text();
        // Passes only when there is a value and it is within `within` of the expected number. An
        // element whose callback gave nothing reports "no callback value" instead of a number.
        run.check(actual && holds(*actual, expected, within), at, subject + " " + number(expected),
                  actual ? number(*actual) : "no callback value");
    };
}

// A slider's or strip's two offsets.
template <class State>
std::pair<double, double> offsets(const State& shows) {
    // Works for any state with `x` and `y` members, so one helper serves both SliderState and
    // MovingImageState.
    return {shows.x, shows.y};
}

// `slider` and `strip`: an element's two offsets.
Step elementOffsets(LineReader& in, const Location& at, const std::string& what) {
    const ElementAt element = elementAt(in);
    in.mark("=");
    const double x = in.anyReal("an x offset");
    in.accept(",");
    const double y = in.anyReal("a y offset");
    const double within = in.tolerance();
    in.end();
    return [=](Runner& run) {
        // Any word other than "slider" reads a MovingImageState, so "strip" lands there. Both
        // offsets must hold under the same tolerance, or the whole check fails.
        const auto [ax, ay] = what == "slider" ? offsets(run.element<SliderState>(element.alias, element.index))
                                               : offsets(run.element<MovingImageState>(element.alias, element.index));
        run.check(holds(ax, x, within) && holds(ay, y, within), at,
                  what + " of " + element.text() + " at " + number(x) + ", " + number(y),
                  number(ax) + ", " + number(ay));
    };
}

Step picture(LineReader& in, const Location& at, const std::string&) {
    const ElementAt element = elementAt(in);
    in.mark("=");
    std::optional<int> expected;
    // "none" leaves `expected` empty. Optional equality then passes only when the icon has no
    // picture, and a number passes only when the icon shows exactly that picture.
    if (!in.accept("none")) {
        expected = in.index("a picture index or none");
    }
    in.end();
    return [=](Runner& run) {
        const auto& state = run.element<IconState>(element.alias, element.index);
        auto show = [](std::optional<int> picture) { return picture ? std::to_string(*picture) : std::string("none"); };
        run.check(state.picture == expected, at, "picture " + show(expected) + " on " + element.text(),
                  show(state.picture));
    };
}

Step text(LineReader& in, const Location& at, const std::string&) {
    const ElementAt element = elementAt(in);
    in.mark("=");
    const std::string expected = in.text("the text");
    in.end();
    return [=](Runner& run) {
        const auto& state = run.element<StringState>(element.alias, element.index);
        // An exact comparison with no tolerance.
        run.check(state.text == expected, at, "text " + quotedText(expected) + " on " + element.text(),
                  quotedText(state.text));
    };
}

Step textLength(LineReader& in, const Location& at, const std::string&) {
    const ElementAt element = elementAt(in);
    in.mark("<=");
    const int most = in.index("a length");
    in.end();
    return [=](Runner& run) {
        const auto& state = run.element<StringState>(element.alias, element.index);
        // The length is the string's size(), a count of bytes. With N = 3, "abc" holds, while
        // "abcd" fails and reports its length (4) beside the text.
        run.check(state.text.size() <= static_cast<std::size_t>(most), at,
                  "a text of at most " + std::to_string(most) + " characters on " + element.text(),
                  quotedText(state.text) + " (" + std::to_string(state.text.size()) + ")");
    };
}

// `hidden` (the element's hidden bit) and `drawn` (whether the host draws it now): yes or no.
Step hiddenOrDrawn(LineReader& in, const Location& at, const std::string& what) {
    const ElementAt element = elementAt(in);
    in.mark("=");
    const Token& answer = in.take("yes or no");
    // A quoted "yes" is rejected, so only the bare words count as answers.
    if (answer.quoted || (answer.text != "yes" && answer.text != "no")) in.failAt(answer, "expected yes or no");
    const bool expected = answer.text == "yes";
    in.end();
    const bool drawn = what == "drawn";
    // Both phrases start with a space so they can follow the element text in the expected message.
    // The `got` text skips that space with `+ 1`, so an element expected drawn but not drawn
    // reports "not drawn".
    const char* yes = drawn ? " drawn" : " hidden";
    const char* no = drawn ? " not drawn" : " shown";
    return [=](Runner& run) {
        const auto& state = run.element(element.alias, element.index);
        const bool actual = drawn ? isDrawn(state) : state.hiddenBit;
        std::string got = actual ? yes + 1 : no + 1;
        // For drawn, a failure action other than kNoEffect is added to what was found, so a
        // blanked element shows which action blanked it.
        if (drawn && state.failure != gauge::failure_action::kNoEffect) got += " (" + failureActionName(state.failure) + ")";
        run.check(actual == expected, at, element.text() + (expected ? yes : no), got);
    };
}

Step failed(LineReader& in, const Location& at, const std::string&) {
    in.mark("=");
    // A set, so duplicate keys collapse and order does not matter. The check compares the whole
    // set of failed keys, so an extra failed key fails it as well.
    std::set<std::uint32_t> expected;
    if (!in.accept("none")) {
        while (!in.atEnd()) {
            expected.insert(readFailureKey(in));
            // The comma is optional, so "A B" and "A, B" read the same.
            in.accept(",");
        }
    }
    in.end();
    return [=](Runner& run) {
        auto show = [](const std::set<std::uint32_t>& keys) {
            return listText(std::vector<std::uint32_t>(keys.begin(), keys.end()), failureKeyText);
        };
        run.check(run.host.failedKeys() == expected, at, "failed " + show(expected), show(run.host.failedKeys()));
    };
}

Step keys(LineReader& in, const Location& at, const std::string&) {
    in.mark("=");
    // A run of `times` equal events; kept as one entry, so a long run costs no more than a short one.
    struct ExpectedKeys {
        std::uint32_t id;
        std::optional<std::uint32_t> parameter;  // nullopt: any
        // At least 1, and at most kMostRepeatedKeys when given after "x".
        std::int64_t times;
    };
    std::vector<ExpectedKeys> expected;
    if (!in.accept("none")) {
        while (!in.atEnd()) {
            // Each event starts with any parameter and a count of 1. "(*)" also leaves the
            // parameter open, the same as writing no parentheses.
            ExpectedKeys keys{in.keyEvent(), std::nullopt, 1};
            if (in.accept("(")) {
                if (!in.accept("*")) {
                    keys.parameter = in.bits("a parameter or *");
                }
                in.mark(")");
            }
            // "EVENT(PARAM) x N": the same event N times in a row, as a held button sends it.
            if (in.accept("x")) keys.times = in.whole("a repeat count", 1, kMostRepeatedKeys);
            expected.push_back(keys);
            in.accept(",");
        }
        // A list with nothing in it is refused, so an empty expectation must be written as none.
        if (expected.empty()) in.fail("expected key events or none");
    }
    in.end();
    return [=](Runner& run) {
        const KeyEventLog& log = run.host.keyEvents();
        // The checked mark moves to everything sent before comparing, so the next expect keys sees
        // only later events, whether this one holds or not.
        const KeyEventsSince fresh = log.since(run.keyEventsChecked);
        run.keyEventsChecked = log.sent();
        // Each expected item takes its count from the runs sent, in order; an item may end inside
        // a run or reach over several (of one id, their parameters left open).
        std::size_t next = 0;
        // How many events of run `next` earlier items already took. For runs A(1)x5, B(0)x1 and
        // expected A(*) x 2, A(1) x 3, B(0): the first item takes 2 (taken 2), the second takes 3
        // (taken 5 equals the count, so next becomes 1), and B(0) takes run 1.
        std::uint64_t takenOfNext = 0;
        // If the log dropped any events since the last check, the expectation fails no matter what
        // was expected.
        bool same = fresh.missed == 0;
        for (const ExpectedKeys& keys : expected) {
            // One item may span runs. For example, A(*) x 4 against A(1)x2 then A(2)x2 takes two
            // from each, and the loop stops as soon as a run's id or parameter does not fit.
            for (auto wanted = static_cast<std::uint64_t>(keys.times); same && wanted > 0;) {
                same = next < fresh.runs.size() && fresh.runs[next].event.id == keys.id &&
                       (!keys.parameter || *keys.parameter == fresh.runs[next].event.parameter);
                if (!same) break;
                const std::uint64_t taken = std::min(wanted, fresh.runs[next].count - takenOfNext);
                wanted -= taken;
                takenOfNext += taken;
                if (takenOfNext == fresh.runs[next].count) {
                    ++next;
                    takenOfNext = 0;
                }
            }
        }
        // Every run must be used up completely. Runs A x3 against expected A x2 leave next at 0
        // with 2 taken, so extra or left-over events fail the check.
        same = same && next == fresh.runs.size();
        std::string sent = fresh.runs.empty() ? "none" : keyEventsText(fresh.runs, ", ");
        // The count of dropped events is put in front of what was kept, so the report shows why
        // the sequence cannot match.
        if (fresh.missed > 0) {
            sent = std::to_string(fresh.missed) + " key events no longer kept (at most " + std::to_string(KeyEventLog::kMostRuns) +
                   " runs are), then " + sent;
        }
        run.check(same, at,
                  "key events " + listText(expected, [](const ExpectedKeys& keys) {
                      // Describes each expected item the way it is written: an open parameter as
                      // "*", and a count only when above 1.
                      return keyEventName(keys.id) + "(" + (keys.parameter ? std::to_string(*keys.parameter) : "*") + ")" +
                             (keys.times > 1 ? " x " + std::to_string(keys.times) : "");
                  }),
                  sent);
    };
}

Step windowCalls(LineReader& in, const Location& at, const std::string&) {
    in.mark("=");
    std::vector<WindowCallRecord> expected;
    if (!in.accept("none")) {
        while (!in.atEnd()) {
            const Token& verb = in.take("toggle, open or close");
            WindowCallRecord call;
            if (verb.text == "toggle") call.call = WindowCall::Toggle;
            else if (verb.text == "open") call.call = WindowCall::Open;
            else if (verb.text == "close") call.call = WindowCall::Close;
            else in.failAt(verb, "expected toggle, open or close, found \"" + verb.text + "\"");
            // A verb other than toggle, open or close is refused before the window id is read.
            call.window = in.windowId();
            expected.push_back(call);
            in.accept(",");
        }
    }
    in.end();
    return [=](Runner& run) {
        // Moves windowCallsChecked to the end before comparing, so each call is judged by exactly
        // one expect window-calls.
        const auto fresh = sinceLastCheck(run.host.windowCalls(), run.windowCallsChecked);
        // The host's result of each call is not part of what a scenario states.
        const bool same = std::ranges::equal(fresh, expected, [](const WindowCallRecord& made, const WindowCallRecord& call) {
            return made.call == call.call && made.window == call.window;
        });
        run.check(same, at, "window calls " + listText(expected, windowCallText), listText(fresh, windowCallText));
    };
}

Step openWindows(LineReader& in, const Location& at, const std::string&) {
    in.mark("=");
    // A set compared for equality: order and repeats do not matter, and any extra open window
    // fails the check.
    std::set<std::uint32_t> expected;
    if (!in.accept("none")) {
        while (!in.atEnd()) {
            expected.insert(in.windowId());
            in.accept(",");
        }
    }
    in.end();
    return [=](Runner& run) {
        const auto& open = run.host.openWindows();
        auto show = [](const std::set<std::uint32_t>& windows) {
            return listText(std::vector<std::uint32_t>(windows.begin(), windows.end()),
                            [](std::uint32_t id) { return std::to_string(id); });
        };
        run.check(open == expected, at, "open windows " + show(expected), show(open));
    };
}

Step named(LineReader& in, const Location& at, const std::string&) {
    const std::string name = in.word("a named variable");
    in.mark("=");
    std::optional<double> expected;
    // "missing" leaves `expected` empty. A tolerance is still read after it.
    if (!in.accept("missing")) {
        expected = in.anyReal("a number or missing");
    }
    const double within = in.tolerance();
    in.end();
    return [=](Runner& run) {
        const auto actual = run.host.namedVariable(name);
        // With a number, the variable must exist and lie within the tolerance. With missing, it
        // must not exist at all.
        const bool held = expected ? actual && holds(*actual, *expected, within) : !actual;
        run.check(held, at, "named variable " + name + " " + (expected ? number(*expected) : "missing"),
                  actual ? number(*actual) : "missing");
    };
}

std::string pointText(const std::string& alias, Point point) {
    // The point's coordinates and the alias appended to the tooltip and cursor messages, as in "
    // at 10, 20 of NAME".
    return " at " + std::to_string(point.x) + ", " + std::to_string(point.y) + " of " + alias;
}

Step tooltip(LineReader& in, const Location& at, const std::string&) {
    const auto alias = in.alias();
    const Point point = in.point();
    in.mark("=");
    std::optional<Tooltip> expected;
    if (!in.accept("none")) {
        Tooltip tooltip;
        const Token& token = in.take("a tooltip id or a quoted text");
        // A quoted token is always text, so a quoted "12" is the text 12 and not the id 12. An
        // unquoted token must be a whole number of 0 or more to become an id.
        if (token.quoted) {
            tooltip.text = token.text;
        } else if (auto id = readWholeNumber(token.text); id && *id >= 0) {
            tooltip.id = static_cast<std::uint32_t>(*id);
        } else {
            in.failAt(token, "expected a tooltip id from 0 to 4294967295, a quoted text or none");
        }
        expected = tooltip;
    }
    in.end();
    return [=](Runner& run) {
        const auto actual = run.gauge(alias).mouseMap().tooltipAt(point.x, point.y);
        auto show = [](const std::optional<Tooltip>& tooltip) {
            if (!tooltip) return std::string("none");
            // A tooltip with empty text is shown by its id in hex; otherwise it is shown by its
            // quoted text.
            return tooltip->text.empty() ? hex(tooltip->id) : quotedText(tooltip->text);
        };
        run.check(actual == expected, at, "tooltip " + show(expected) + pointText(alias, point), show(actual));
    };
}

Step cursor(LineReader& in, const Location& at, const std::string&) {
    const auto alias = in.alias();
    const Point point = in.point();
    in.mark("=");
    // Starting from kNone means "none" compares directly against a point that has no cursor.
    int expected = gauge::cursor::kNone;
    if (!in.accept("none")) {
        // Any number in the 32-bit signed range is taken as written.
        expected = static_cast<int>(in.whole("a cursor number or none", std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()));
    }
    in.end();
    return [=](Runner& run) {
        const int actual = run.gauge(alias).mouseMap().cursorAt(point.x, point.y);
        auto show = [](int cursor) { return cursor == gauge::cursor::kNone ? std::string("none") : std::to_string(cursor); };
        run.check(actual == expected, at, "cursor " + show(expected) + pointText(alias, point), show(actual));
    };
}

// One row per expectation: the word, its syntax, its meaning and the reader. Several words share a
// reader (value, angle and rotation share elementNumber), and that reader receives the word as
// `what` to decide what to read.
const StepReader kExpectations[] = {
    {"value", "expect value NAME INDEX = NUMBER [~ TOL]", "the element's callback returned the number", elementNumber},
    {"picture", "expect picture NAME INDEX = N|none", "the icon shows picture N, or none", picture},
    {"angle", "expect angle NAME INDEX = DEG [~ TOL]", "the needle's angle, degrees clockwise from +x", elementNumber},
    {"slider", "expect slider NAME INDEX = X Y [~ TOL]", "the slider's offsets in pixels", elementOffsets},
    {"strip", "expect strip NAME INDEX = X Y [~ TOL]", "how far a moving image's strip is shifted left and up",
     elementOffsets},
    {"rotation", "expect rotation NAME INDEX = DEG [~ TOL]", "the sprite's rotation", elementNumber},
    {"text", "expect text NAME INDEX = \"TEXT\"", "the text written, exactly", text},
    {"text-length", "expect text-length NAME INDEX <= N", "the text has at most N characters", textLength},
    {"hidden", "expect hidden NAME INDEX = yes|no", "the element's hidden bit", hiddenOrDrawn},
    {"drawn", "expect drawn NAME INDEX = yes|no",
     "the host draws the element now: not hidden, not blanked by a failure, an icon with a picture", hiddenOrDrawn},
    {"failed", "expect failed = KEY ...|none", "exactly these failure keys are failed", failed},
    {"keys", "expect keys = EVENT(PARAM) [x N] ...|none", "exactly these key events since the last expect keys", keys},
    {"window-calls", "expect window-calls = toggle|open|close ID ...|none",
     "exactly these panel-window calls since the last expect window-calls", windowCalls},
    {"open-windows", "expect open-windows = ID ...|none", "exactly these windows are open", openWindows},
    {"named", "expect named NAME = NUMBER|missing [~ TOL]", "the named variable holds the number, or does not exist",
     named},
    {"tooltip", "expect tooltip NAME X Y = ID|\"TEXT\"|none", "the tooltip shown at the point", tooltip},
    {"cursor", "expect cursor NAME X Y = N|none", "the cursor shown at the point", cursor},
    {"image", "expect image NAME = FILE.png [~ LEVELS [PIXELS]]",
     "the gauge as render draws it looks like the PNG beside the scenario", readImageExpectation},
};

}  // namespace

// A view over the table, used both for the lookup and for the list of words in errors.
std::span<const StepReader> expectations() { return kExpectations; }

Step readExpectation(LineReader& in, const Location&, const std::string&) {
    // The table's words, listed once, not again for every expectation read.
    static const std::string kWords = wordsOf(expectations());
    static const std::string kWhatToExpect = "what to expect (one of " + kWords + ")";
    // The location is taken before the word, so every message from this expectation points at the
    // expectation's word.
    const Location at = in.here();
    const std::string what = in.word(kWhatToExpect);
    if (const StepReader* reader = readerFor(expectations(), what)) return reader->read(in, at, what);
    // An unknown word is reported at its own column, followed by the full list of known words.
    in.failAt({what, at.column, false}, "unknown expectation \"" + what + "\"; expected one of " + kWords);
}

}  // namespace gaugehost::scenario

// The live bench's handling of what a page sends, without sockets: the routes the server answers
// with (each "METHOD /path?query", its parameters decoded and checked) and the messages of a page's
// stream, on one bench session that lives from one input to the next, as a running bench does.
//
// An input is lines, each one thing a page could send:
//   GET /api/hover?window=Main&x=10&y=20    a request, by method and target
//   WS {"mouse":"press","window":"Main","x":1,"y":2}    a message on the page's stream
//   DRAW                                    the bench draws what changed
//   PAGE                                    the page's stream composes what it has not been sent
// A request is answered (200, or 204 for a gauge's pixels that did not change), or refused with 400,
// 404, 409 or 426 and a message; a message is followed or refused with a RequestError. An answer of
// 500 (an exception no route expected), any other exception, a crash or a hang is a fault.
//
// What the session keeps grows with every input (its log, its recording since the modules were
// loaded), and so would the work of the routes that answer with all of it: each input is a page that
// has seen the log up to the input's start, and the session starts afresh every kInputsPerSession
// inputs, as the page's user may, so that its recording stays short.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <boost/beast/http/verb.hpp>

#include "support/build_paths.h"
#include "fuzz/module_data.h"
#include "runtime/value_text.h"
#include "serve/bench_routes.h"
#include "serve/bench_session.h"

namespace {

namespace http = boost::beast::http;
using gaugehost::serve::Answer;
using gaugehost::serve::BenchSession;
using gaugehost::serve::Request;
using gaugehost::serve::Route;

// Lines an input takes at most: more add no new kind of state, only time.
constexpr int kMostLines = 24;
// A step runs at most this many cycles here: the routes accept a million, which the bench runs in
// slices between other requests, and which would only spend the fuzzer's time.
constexpr int kMostCyclesHere = 32;
// Inputs between two fresh starts of the session: its recording, which the recording and scenario
// routes and the timeline replay whole, holds at most this many inputs' steps. Each start costs the
// open windows' pictures prepared again at the next drawing: every 256 inputs that took a sixth of
// the target's time.
constexpr int kInputsPerSession = 1024;

struct Bench {
    BenchSession session{gaugehost::ModuleFolders{benchtest::kModuleFolder}, benchtest::kPanelConfig, true};
    // The session's copies of the modules, held: loading them again (afresh, a recording, the
    // timeline's return to an earlier step) hands out the ones held, with their coverage counters,
    // and their data as the first load left it.
    fuzzsupport::ModuleData modules{session.copiesFolder().string() + "/"};
    std::map<std::string, Route> routes;
    std::uint64_t page = 0;
    gaugehost::serve::PageView view;
    // The newest log entry when the input began.
    std::uint64_t logSeen = 0;
    int inputs = 0;

    Bench() {
        if (modules.modules() == 0) __builtin_trap();
        session.setLoadCheck([this](const std::filesystem::path&) { modules.restore(); });
        routes = gaugehost::serve::benchRoutes(session, [this] { session.clockTick(); });
        // A step's cycles are bounded here (see kMostCyclesHere); its parameter is still read and
        // checked by the route.
        routes["POST /api/control"] = [control = routes.at("POST /api/control")](const Request& request, Answer& answer) {
            const auto cycles = request.params.find("cycles");
            if (cycles == request.params.end()) return control(request, answer);
            const auto value = gaugehost::readWholeNumber(cycles->second);
            if (!value || *value <= kMostCyclesHere) return control(request, answer);
            Request bounded = request;
            bounded.params["cycles"] = std::to_string(kMostCyclesHere);
            control(bounded, answer);
        };
        // The page asks for the log after what it has seen: an earlier entry, or none named, is
        // taken as the input's start. A `log` the route refuses goes to it as it is.
        routes["GET /api/state"] = [this, state = routes.at("GET /api/state")](const Request& request, Answer& answer) {
            const auto log = request.params.find("log");
            const auto after = log == request.params.end() ? std::optional<std::int64_t>(0) : gaugehost::readWholeNumber(log->second);
            if (!after || *after < 0 || static_cast<std::uint64_t>(*after) >= logSeen) return state(request, answer);
            Request seen = request;
            seen.params["log"] = std::to_string(logSeen);
            state(seen, answer);
        };
        page = session.openPage().value();
        view.page = page;
        // The copies go with the process; a run that crashed leaves them to the next bench, which
        // removes the copies of benches no longer running.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(bench().session.copiesFolder(), ignored);
        });
    }

    static Bench& bench() {
        static Bench* const kept = new Bench;
        return *kept;
    }
};

void follow(Bench& bench, std::string_view line) {
    if (line == "DRAW") return bench.session.drawChanges(std::chrono::milliseconds(0));
    if (line == "PAGE") {
        bench.session.pageUpdate(bench.view, std::chrono::milliseconds(0));
        return;
    }
    if (line.starts_with("WS ")) {
        try {
            gaugehost::serve::followPageMessage(bench.session, bench.page, line.substr(3), [&bench] { bench.session.clockTick(); });
        } catch (const gaugehost::HostError&) {
            // Sent back on the stream as an error message, as the server does.
        }
        return;
    }
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return;
    const std::string_view methodName = line.substr(0, space);
    const http::verb method = http::string_to_verb({methodName.data(), methodName.size()});
    if (method == http::verb::unknown) return;
    const Answer answer = gaugehost::serve::answered(bench.routes, method, line.substr(space + 1));
    switch (answer.status) {
        case 200:
        case 204: return;
        case 400:
        case 404:
        case 409:
        case 426: break;
        default: __builtin_trap();
    }
    if (answer.body.empty()) __builtin_trap();  // a refusal says why
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bench& kept = Bench::bench();
    if (++kept.inputs % kInputsPerSession == 0) kept.session.startAfresh();
    kept.logSeen = kept.session.newestLogId();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int line = 0; line < kMostLines && !input.empty(); ++line) {
        const auto end = std::min(input.find('\n'), input.size());
        follow(kept, input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return 0;
}

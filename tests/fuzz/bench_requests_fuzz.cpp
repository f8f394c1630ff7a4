// The live bench's handling of what a page sends, without sockets: the routes the server answers
// with (each "METHOD /path?query", its parameters decoded and checked) and the messages of a page's
// stream, on one bench session that lives from one input to the next, as a running bench does.
//
// An input is lines, each one thing a page could send:
//   GET /api/hover?window=Main&x=10&y=20    a request, by method and target
//   WS {"mouse":"press","window":"Main","x":1,"y":2}    a message on the page's stream
//   DRAW                                    the bench draws what changed
//   PAGE                                    the page's stream composes what it has not been sent
// A request is answered, or refused with 400, 404, 409 or 426 and a message; a message is followed
// or refused with a RequestError. An answer of 500 (an exception no route expected), any other
// exception, a crash or a hang is a fault.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/beast/http/verb.hpp>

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

struct Bench {
    BenchSession session{gaugehost::ModuleFolders{GAUGE_FUZZ_MODULE_DIR}, GAUGE_FUZZ_PANEL_CONFIG, true};
    std::map<std::string, Route> routes;
    std::uint64_t page = 0;
    gaugehost::serve::PageView view;

    Bench() {
        routes = gaugehost::serve::benchRoutes(session, [this] { session.clockTick(); });
        // Loading the modules afresh loads new copies of them, whose coverage counters the fuzzer
        // would lose when the copies are unloaded: the one request left out. A step's cycles are
        // bounded here (see kMostCyclesHere); its parameter is still read and checked by the route.
        routes["POST /api/control"] = [control = routes.at("POST /api/control")](const Request& request, Answer& answer) {
            const auto action = request.params.find("action");
            if (action != request.params.end() && action->second == "afresh") return;
            const auto cycles = request.params.find("cycles");
            if (cycles == request.params.end()) return control(request, answer);
            const auto value = gaugehost::readWholeNumber(cycles->second);
            if (!value || *value <= kMostCyclesHere) return control(request, answer);
            Request bounded = request;
            bounded.params["cycles"] = std::to_string(kMostCyclesHere);
            control(bounded, answer);
        };
        page = session.openPage().value();
        view.page = page;
    }
};

Bench& bench() {
    static Bench* const kept = new Bench;
    return *kept;
}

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
        case 400:
        case 404:
        case 409:
        case 426: break;
        default: __builtin_trap();
    }
    if (answer.status != 200 && answer.body.empty()) __builtin_trap();  // a refusal says why
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bench& kept = bench();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int line = 0; line < kMostLines && !input.empty(); ++line) {
        const auto end = std::min(input.find('\n'), input.size());
        follow(kept, input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return 0;
}

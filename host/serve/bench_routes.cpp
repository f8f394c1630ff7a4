/*
 * Turns an HTTP method and target into a call on the bench session and an answer. answered looks
 * up "METHOD /path" in the table that benchRoutes builds and decodes the query into a Request with
 * requestOf. It then runs the route, which reads its parameters through parameter, wholeParameter
 * or booleanParameter and fills the Answer. Thrown errors become 409, 400 or 500 plain-text
 * answers. Routes that move the mouse or act on a window call tickNow afterwards, so the
 * simulator's next tick comes at once. followPageMessage does the same for the JSON messages a
 * page sends on its stream.
 */
#include "serve/bench_routes.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <boost/beast/http/verb.hpp>

#include "runtime/value_text.h"
#include "serve/serve_page.h"

namespace gaugehost::serve {
namespace {

namespace http = boost::beast::http;

// Gives the value of one hexadecimal digit in either case, or -1 for any other character; decoded
// treats -1 as a malformed escape.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A name or value of the query: "+" is a space, "%XX" the byte XX.
std::string decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '+') {
            out += ' ';
        } else if (text[at] != '%') {
            out += text[at];
        } else {
            // high is read only when two characters follow the %. For "a%4", at is 1 and 1 + 2 < 3
            // fails, so high is -1. Because low is forced to -1 whenever high is, the single low <
            // 0 check covers a missing or bad first or second digit.
            const int high = at + 2 < text.size() ? hexDigit(text[at + 1]) : -1;
            const int low = high >= 0 ? hexDigit(text[at + 2]) : -1;
            if (low < 0) throw RequestError("the query has a % not followed by two hexadecimal digits");
            // For "%41", high is 4 and low is 1, giving byte 65. The index then skips the two
            // digits, and the loop's ++at moves past them.
            out += static_cast<char>(high * 16 + low);
            at += 2;
        }
    }
    return out;
}

// Splits the query at each & and each pair at its first =. A pair with no = gets an empty value,
// and empty pairs such as the one in "a=1&&b=2" are skipped. emplace does not replace, so a name
// given twice keeps its first value.
Request requestOf(std::string_view query) {
    Request request;
    while (!query.empty()) {
        // find returns npos when there is no &, and min turns that into the query's length, so the
        // last pair runs to the end.
        const auto end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        // end + 1 steps over the &, clamped to the size so the last pair empties the query instead
        // of reaching past its end.
        query.remove_prefix(std::min(end + 1, query.size()));
        if (pair.empty()) continue;
        const auto equals = std::min(pair.find('='), pair.size());
        request.params.emplace(decoded(pair.substr(0, equals)), decoded(pair.substr(std::min(equals + 1, pair.size()))));
    }
    return request;
}

// Returns a reference into the request's map, valid as long as the request is. An absent name
// throws RequestError naming the parameter.
const std::string& parameter(const Request& request, const char* name) {
    const auto found = request.params.find(name);
    if (found == request.params.end()) throw RequestError(std::string("the request lacks ") + name);
    return found->second;
}

// The value is checked against the bounds before it is narrowed to int. A non-number and an
// out-of-range number get the same message, e.g. "x: expected a whole number from -32768 to
// 32768".
int wholeParameter(const Request& request, const char* name, int lowest, int highest) {
    const auto value = readWholeNumber(parameter(request, name));
    if (!value || *value < lowest || *value > highest) {
        throw RequestError(std::string(name) + ": expected a whole number from " + std::to_string(lowest) + " to " +
                           std::to_string(highest));
    }
    return static_cast<int>(*value);
}

// Only these four exact spellings are taken; "True" or "yes" throw.
bool booleanParameter(const Request& request, const char* name) {
    const std::string& value = parameter(request, name);
    if (value == "1" || value == "true") return true;
    if (value == "0" || value == "false") return false;
    throw RequestError(std::string(name) + ": expected 1, 0, true or false");
}

void json(Answer& answer, const nlohmann::json& body) { answer.body = body.dump(); }

}  // namespace

// Sets status, type and body but leaves fields alone, so a route can add headers after calling it,
// as the stream route does.
void text(Answer& answer, unsigned status, std::string body) {
    answer.status = status;
    answer.type = "text/plain; charset=utf-8";
    answer.body = std::move(body);
}

// The route's answer; errors of the page's making are answered 400 with their message.
Answer answered(const std::map<std::string, Route>& routes, http::verb method, std::string_view target, std::string body) {
    Answer answer;
    // question is the index of '?' or the target's length, so the key uses the path alone: "GET
    // /api/hover?x=1" is looked up as "GET /api/hover".
    const auto question = std::min(target.find('?'), target.size());
    const auto route = routes.find(std::string(http::to_string(method)) + " " + std::string(target.substr(0, question)));
    if (route == routes.end()) {
        text(answer, 404, "the bench has no " + std::string(target.substr(0, question)));
        return answer;
    }
    try {
        // The query is parsed inside the try, so a bad % escape is answered like any route error.
        // question + 1 is clamped so that a target without '?' gives an empty query.
        Request request = requestOf(target.substr(std::min(question + 1, target.size())));
        request.body = std::move(body);
        route->second(request, answer);
    } catch (const BusyError& error) {
        // The answer is reset so that headers or a body the route set before throwing do not go
        // out with the error text.
        answer = {};
        text(answer, 409, error.what());
    } catch (const HostError& error) {
        answer = {};
        text(answer, 400, error.what());
    } catch (const std::exception& error) {
        answer = {};
        text(answer, 500, error.what());
    }
    return answer;
}


// An object with an "alive" key marks the page alive, whatever else it holds. Otherwise all four
// mouse fields must be present and typed. parse with exceptions off yields a discarded value for
// malformed JSON, which is_object rejects.
void followPageMessage(BenchSession& session, std::uint64_t page, std::string_view text, const std::function<void()>& tickNow) {
    const auto message = nlohmann::json::parse(text, nullptr, false);
    if (!message.is_object()) throw RequestError("the page's message is not a JSON object");
    if (message.contains("alive")) return session.pageAlive(page);
    const auto field = [&](const char* name) -> const nlohmann::json& {
        if (!message.contains(name)) throw RequestError(std::string("the page's message lacks ") + name);
        return message[name];
    };
    const auto& action = field("mouse");
    const auto& window = field("window");
    const auto& x = field("x");
    const auto& y = field("y");
    if (!action.is_string() || !window.is_string() || !x.is_number_integer() || !y.is_number_integer()) {
        throw RequestError("the page's mouse message is {\"mouse\": text, \"window\": text, \"x\": whole number, \"y\": whole number}");
    }
    const auto point = [](const nlohmann::json& value) {
        // Unlike the HTTP routes, which reject points out of range, the stream clamps them: an x
        // of 100000 becomes 32768. The clamp works on int64, so the narrowing to int cannot
        // overflow.
        return static_cast<int>(std::clamp<std::int64_t>(value.get<std::int64_t>(), -kFarthestPoint, kFarthestPoint));
    };
    session.mouse(window.get<std::string>(), action.get<std::string>(), point(x), point(y), page);
    // The mouse change is followed by an immediate tick, so its effect is drawn without waiting
    // for the regular period.
    tickNow();
}

// Every route captures session by reference, so the session must outlive the returned map. tickNow
// is copied into each route that calls it.
std::map<std::string, Route> benchRoutes(BenchSession& session, std::function<void()> tickNow) {
    std::map<std::string, Route> routes;
    // The page: index.html at "/", its scripts and styles beside it. Only the page's own files run in it.
    for (const PageFile& file : pageFiles()) {
        // index.html is served at "/" and every other page file under "/page/", e.g. app.js at
        // "/page/app.js".
        const std::string path = file.name == "index.html" ? "/" : "/page/" + std::string(file.name);
        routes["GET " + path] = [&file](const Request&, Answer& answer) {
            answer.type = std::string(file.type);
            // The server adds its frame-ancestors-only policy only when an answer has none, so
            // page files carry this fuller policy instead.
            answer.fields.emplace_back("Content-Security-Policy", "default-src 'self'; style-src 'self' 'unsafe-inline'; "
                                                                  "img-src 'self' data: blob:; frame-ancestors 'none'");
            answer.body = file.body;
        };
    }
    routes["GET /api/state"] = [&session](const Request& request, Answer& answer) {
        // log defaults to 0 when absent. A given value must be a non-negative whole number, and it
        // is cast to unsigned only after that check.
        const auto after = request.has("log") ? readWholeNumber(parameter(request, "log")) : std::optional<std::int64_t>(0);
        if (!after || *after < 0) throw RequestError("log: expected a whole number");
        json(answer, session.state(static_cast<std::uint64_t>(*after)));
    };
    routes["GET /api/pixels"] = [&session](const Request& request, Answer& answer) {
        const auto frame = session.pixels(parameter(request, "window"));
        if (!frame) throw RequestError("that window is not drawn");
        answer.type = "application/octet-stream";
        // The body is the raw RGBA bytes, so the frame's width, height and version travel as
        // headers.
        answer.fields = {{"X-Width", std::to_string(frame->width)},
                         {"X-Height", std::to_string(frame->height)},
                         {"X-Version", std::to_string(frame->version)}};
        answer.body = *frame->rgba;
    };
    // The page's stream is a WebSocket (see PageStream); asked for without the upgrade, it says so.
    routes["GET /api/stream"] = [](const Request&, Answer& answer) {
        // A real upgrade request never reaches this route: the connection hands "/api/stream"
        // upgrades to a PageStream before routing.
        text(answer, 426, "the stream is a WebSocket: ask with Upgrade: websocket");
        answer.fields.emplace_back("Upgrade", "websocket");
    };
    routes["GET /api/hover"] = [&session](const Request& request, Answer& answer) {
        json(answer, session.hover(parameter(request, "window"), wholeParameter(request, "x", -kFarthestPoint, kFarthestPoint),
                                    wholeParameter(request, "y", -kFarthestPoint, kFarthestPoint)));
    };
    routes["GET /api/variables"] = [&session](const Request&, Answer& answer) { json(answer, session.variables()); };
    routes["GET /api/variables/description"] = [](const Request&, Answer& answer) { json(answer, BenchSession::variableDescriptions()); };
    routes["GET /api/scenario"] = [&session](const Request&, Answer& answer) {
        answer.type = "text/plain; charset=utf-8";
        answer.fields.emplace_back("Content-Disposition", "attachment; filename=\"bench-session.scn\"");
        answer.body = session.scenario();
    };

    // The timeline: GET its steps; POST action=open with scenario=NAME from its list, or with the
    // scenario's text as the body (name= says whose); seek with at=STEPS; close.
    routes["GET /api/timeline"] = [&session](const Request&, Answer& answer) { json(answer, session.timeline()); };
    routes["POST /api/timeline"] = [&session](const Request& request, Answer& answer) {
        const std::string& action = parameter(request, "action");
        // With scenario= the named file is opened. Otherwise the request body is the scenario
        // text, named uploaded.scn unless name= is given. Every action answers with the timeline
        // as it stands afterwards.
        if (action == "open" && request.has("scenario")) session.openScenarioFile(parameter(request, "scenario"));
        else if (action == "open") session.openTimeline(request.has("name") ? parameter(request, "name") : "uploaded.scn", request.body);
        else if (action == "seek") session.seekTimeline(static_cast<std::size_t>(wholeParameter(request, "at", 0, std::numeric_limits<int>::max())));
        else if (action == "close") session.closeTimeline();
        else throw RequestError("expected open, seek or close");
        json(answer, session.timeline());
    };
    routes["GET /api/timeline/picture"] = [&session](const Request& request, Answer& answer) {
        answer.type = "image/png";
        answer.body = session.timelinePicture(static_cast<std::size_t>(wholeParameter(request, "step", 0, std::numeric_limits<int>::max())),
                                              parameter(request, "which"));
    };
    routes["POST /api/timeline/accept"] = [&session](const Request& request, Answer& answer) {
        const std::string file = session.acceptPicture(static_cast<std::size_t>(wholeParameter(request, "step", 0, std::numeric_limits<int>::max())));
        // The answer carries both the written file's name and the refreshed timeline, so the page
        // needs no second request.
        json(answer, {{"written", file}, {"timeline", session.timeline()}});
    };

    // The record button: window=SECTION or gauge=ALIAS, captions=1, scale=0.1…8, and on the
    // timeline from=STEP, to=STEP.
    routes["POST /api/record"] = [&session](const Request& request, Answer& answer) {
        BenchSession::RecordRequest asked;
        if (request.has("window")) asked.window = parameter(request, "window");
        if (request.has("gauge")) asked.gauge = parameter(request, "gauge");
        if (request.has("captions")) asked.captions = booleanParameter(request, "captions");
        if (request.has("scale")) {
            const auto scale = readReal(parameter(request, "scale"));
            // Writing !(a && b) rather than the inverted comparisons rejects NaN too, since every
            // comparison with NaN is false.
            if (!scale || !(*scale >= 0.1 && *scale <= 8)) throw RequestError("scale: expected a number from 0.1 to 8");
            asked.scale = *scale;
        }
        // Steps here count from 1, while seek and picture steps start at 0.
        if (request.has("from")) asked.fromStep = static_cast<std::size_t>(wholeParameter(request, "from", 1, std::numeric_limits<int>::max()));
        if (request.has("to")) asked.toStep = static_cast<std::size_t>(wholeParameter(request, "to", 1, std::numeric_limits<int>::max()));
        BenchSession::Recording recording = session.recordAnimation(asked);
        answer.body = std::move(recording.bytes);
        answer.type = "image/webp";
        answer.fields.emplace_back("Content-Disposition", "attachment; filename=\"" + recording.fileName + "\"");
        answer.fields.emplace_back("X-File-Name", recording.fileName);
        answer.fields.emplace_back("X-Frames", std::to_string(recording.frames));
    };

    routes["GET /api/failures"] = [&session](const Request&, Answer& answer) { json(answer, session.failures()); };
    routes["POST /api/failure"] = [&session](const Request& request, Answer& answer) {
        session.setFailure(parameter(request, "key"), booleanParameter(request, "failed"));
        json(answer, {{"ok", true}});
    };

    routes["POST /api/mouse"] = [&session, tickNow](const Request& request, Answer& answer) {
        std::optional<std::uint64_t> page;
        // page is optional; when given it must be 1 or more and is passed on to the session
        // alongside the mouse action.
        if (request.has("page")) page = static_cast<std::uint64_t>(wholeParameter(request, "page", 1, std::numeric_limits<int>::max()));
        session.mouse(parameter(request, "window"), parameter(request, "action"), wholeParameter(request, "x", -kFarthestPoint, kFarthestPoint),
                       wholeParameter(request, "y", -kFarthestPoint, kFarthestPoint), page);
        tickNow();
        json(answer, {{"ok", true}});
    };
    routes["POST /api/alive"] = [&session](const Request& request, Answer& answer) {
        session.pageAlive(static_cast<std::uint64_t>(wholeParameter(request, "page", 1, std::numeric_limits<int>::max())));
        json(answer, {{"ok", true}});
    };
    routes["POST /api/control"] = [&session](const Request& request, Answer& answer) {
        const std::string& action = parameter(request, "action");
        if (action == "pause") session.pause(true);
        else if (action == "run") session.pause(false);
        else if (action == "step") session.step(wholeParameter(request, "cycles", 1, kMostCycles));
        else if (action == "speed") session.setSpeed(wholeParameter(request, "speed", 1, kMostSpeed));
        else if (action == "model") session.setModel(booleanParameter(request, "on"));
        else if (action == "afresh") session.startAfresh();
        else throw RequestError("expected pause, run, step, speed, model or afresh");
        json(answer, {{"ok", true}});
    };
    routes["POST /api/window"] = [&session, tickNow](const Request& request, Answer& answer) {
        const auto id = readWholeNumber(parameter(request, "id"));
        // A negative id is rejected before the cast to uint32.
        if (!id || *id < 0) throw RequestError("id: expected a panel window id from 0 to 0xFFFFFFFF");
        session.window(parameter(request, "action"), static_cast<std::uint32_t>(*id));
        tickNow();
        json(answer, {{"ok", true}});
    };
    // The gauge bench: one gauge by its alias, its picture alone, and the mouse on it.
    routes["GET /api/gauge"] = [&session](const Request& request, Answer& answer) { json(answer, session.gauge(parameter(request, "alias"))); };
    routes["GET /api/gauge/pixels"] = [&session](const Request& request, Answer& answer) {
        std::optional<std::uint64_t> since;
        // since is optional. When it is absent, gaugePixels receives nullopt.
        if (request.has("since")) since = static_cast<std::uint64_t>(wholeParameter(request, "since", 0, std::numeric_limits<int>::max()));
        const auto frame = session.gaugePixels(parameter(request, "alias"), since);
        if (!frame) {
            // When gaugePixels returns no frame, the answer is 204 with an empty body and no size
            // headers.
            answer.status = 204;
            return;
        }
        answer.type = "application/octet-stream";
        answer.fields = {{"X-Width", std::to_string(frame->width)}, {"X-Height", std::to_string(frame->height)},
                         {"X-Version", std::to_string(frame->version)}};
        answer.body = *frame->rgba;
    };
    routes["POST /api/gauge/mouse"] = [&session, tickNow](const Request& request, Answer& answer) {
        std::optional<std::uint64_t> page;
        if (request.has("page")) page = static_cast<std::uint64_t>(wholeParameter(request, "page", 1, std::numeric_limits<int>::max()));
        session.gaugeMouse(parameter(request, "alias"), parameter(request, "action"), wholeParameter(request, "x", -kFarthestPoint, kFarthestPoint),
                           wholeParameter(request, "y", -kFarthestPoint, kFarthestPoint), page);
        tickNow();
        json(answer, {{"ok", true}});
    };
    routes["POST /api/set"] = [&session](const Request& request, Answer& answer) {
        // kind defaults to host, so "POST /api/set?name=X&value=1" sets a host variable. gps
        // instead takes type, offset and value.
        const std::string kind = request.has("kind") ? parameter(request, "kind") : "host";
        if (kind == "host") session.setVariable(parameter(request, "name"), parameter(request, "value"));
        else if (kind == "named") session.setNamed(parameter(request, "name"), parameter(request, "value"));
        else if (kind == "gps") session.setGpsField(parameter(request, "type"), parameter(request, "offset"), parameter(request, "value"));
        else throw RequestError("kind: expected host, named or gps");
        json(answer, {{"ok", true}});
    };
    return routes;
}

}  // namespace gaugehost::serve

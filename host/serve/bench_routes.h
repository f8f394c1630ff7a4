// The live bench's routes: each "METHOD /path" with what it does to the session, and how a request
// is read (its query's parameters, decoded and checked) and answered (400 with the message for a
// request the bench cannot follow, 409 for one it cannot follow now).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/beast/http/verb.hpp>

#include "serve/bench_session.h"

namespace gaugehost::serve {

// Window points reach as far as the largest window the bench draws, and a little beyond for drags.
inline constexpr int kFarthestPoint = 4 * 8192;

// A request as the routes see it: its query's parameters, decoded; the first of a name counts.
struct Request {
    std::map<std::string, std::string> params;
    std::string body;
    bool has(const char* name) const { return params.contains(name); }
};

struct Answer {
    unsigned status = 200;
    std::string type = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;
};

using Route = std::function<void(const Request&, Answer&)>;

void text(Answer& answer, unsigned status, std::string body);

// Every route, by "METHOD /path"; `tickNow` runs the clock's next tick at once.
std::map<std::string, Route> benchRoutes(BenchSession& session, std::function<void()> tickNow);

// Follows what page `page` sent on its stream: {"mouse":"press|hold|move|release","window":…,"x":…,"y":…}
// or {"alive":true}. Throws RequestError for a message the bench cannot follow.
void followPageMessage(BenchSession& session, std::uint64_t page, std::string_view text, const std::function<void()>& tickNow);

// The route's answer to a request for `target` (path and query).
Answer answered(const std::map<std::string, Route>& routes, boost::beast::http::verb method, std::string_view target,
               std::string body = {});

}  // namespace gaugehost::serve

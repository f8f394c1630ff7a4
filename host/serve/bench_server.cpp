#include "serve/bench_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <set>

#include <sys/socket.h>

#include "runtime/value_text.h"
#include "serve/serve_page.h"

namespace gaugehost::serve {
namespace {

// The simulator's update rate.
constexpr int kTicksPerSecond = 18;
constexpr auto kCyclePeriod = std::chrono::microseconds(1000000 / kTicksPerSecond);
// How long a page's stream waits for news before it says it is still there; a page gone away is
// noticed at the next message.
constexpr auto kHeartbeat = std::chrono::milliseconds(500);
// How long one read or write on a connection may wait, and an idle kept-alive connection stay.
constexpr int kSocketSeconds = 2;

std::string parameter(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) throw RequestError(std::string("the request lacks ") + name);
    return request.get_param_value(name);
}

int wholeParameter(const httplib::Request& request, const char* name, int lowest, int highest) {
    const auto value = readWholeNumber(parameter(request, name));
    if (!value || *value < lowest || *value > highest) {
        throw RequestError(std::string(name) + ": expected a whole number from " + std::to_string(lowest) + " to " +
                           std::to_string(highest));
    }
    return static_cast<int>(*value);
}

bool booleanParameter(const httplib::Request& request, const char* name) {
    const std::string value = parameter(request, name);
    if (value == "1" || value == "true") return true;
    if (value == "0" || value == "false") return false;
    throw RequestError(std::string(name) + ": expected 1, 0, true or false");
}

// Window points reach as far as the largest window the bench draws, and a little beyond for drags.
constexpr int kFarthestPoint = 4 * 8192;

void json(httplib::Response& response, const nlohmann::json& body) {
    response.set_content(body.dump(), "application/json");
}

// A route's handler whose errors of the page's making are answered 400 with their message.
template <class Handle>
httplib::Server::Handler guarded(Handle handle) {
    return [handle](const httplib::Request& request, httplib::Response& response) {
        try {
            handle(request, response);
        } catch (const HostError& error) {
            response.status = 400;
            response.set_content(error.what(), "text/plain");
        }
    };
}

}  // namespace

BenchServer::BenchServer(BenchSession& session) : session_(session), server_(std::make_unique<httplib::Server>()) { routes(); }

BenchServer::~BenchServer() { stop(); }

int BenchServer::bind(const std::string& address, int port) {
    address_ = address;
    port_ = port == 0 ? server_->bind_to_any_port(address) : (server_->bind_to_port(address, port) ? port : -1);
    if (port_ <= 0) {
        throw HostError("cannot listen on " + address + " port " + std::to_string(port) +
                        ": another program (another gaugehost serve?) listens there, or the address is not this machine's; "
                        "choose another with --port");
    }
    return port_;
}

void BenchServer::run() {
    running_ = true;
    clock_ = std::thread([this] { clock(); });
    drawing_ = std::thread([this] { draw(); });
    server_->listen_after_bind();
    stop();
    if (clock_.joinable()) clock_.join();
    if (drawing_.joinable()) drawing_.join();
}

void BenchServer::stop() {
    {
        std::lock_guard lock(clockMutex_);
        running_ = false;
    }
    clockSignal_.notify_all();
    server_->stop();
}

void BenchServer::tickNow() {
    {
        std::lock_guard lock(clockMutex_);
        tickNow_ = true;
    }
    clockSignal_.notify_all();
}

void BenchServer::clock() {
    const auto tick = [&] {
        session_.clockTick();
        session_.reloadChangedModules();
    };
    auto next = std::chrono::steady_clock::now() + kCyclePeriod;
    while (true) {
        std::unique_lock lock(clockMutex_);
        const bool asked = clockSignal_.wait_until(lock, next, [this] { return tickNow_ || !running_; });
        if (!running_) return;
        tickNow_ = false;
        lock.unlock();
        if (asked) {
            // The tick next due runs now, unless one already ran ahead of its time: clicks bring
            // a tick forward but never add one, so the rate holds however fast the user clicks.
            if (next - std::chrono::steady_clock::now() <= kCyclePeriod) {
                tick();
                next += kCyclePeriod;
            }
            continue;
        }
        // Every tick that fell due runs: a drawing that held the session delays ticks but loses
        // none. A machine too slow for the rate gives up what is more than a second behind.
        for (int due = 0; due < kTicksPerSecond && next <= std::chrono::steady_clock::now(); ++due) {
            tick();
            next += kCyclePeriod;
        }
        next = std::max(next, std::chrono::steady_clock::now() - std::chrono::seconds(1));
    }
}

void BenchServer::draw() {
    while (running_) session_.drawChanges(kHeartbeat);
}

void BenchServer::routes() {
    auto& server = *server_;
    server.set_payload_max_length(kMostRequestBytes);
    // Only SO_REUSEADDR: a port left waiting by a bench that ended is taken again, one that another
    // program listens on is refused rather than shared.
    server.set_socket_options([](int socket) {
        int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Each answer leaves at once rather than waiting for the client's acknowledgement of the last.
    server.set_tcp_nodelay(true);
    server.set_read_timeout(kSocketSeconds, 0);
    server.set_write_timeout(kSocketSeconds, 0);
    server.set_keep_alive_timeout(kSocketSeconds);
    server.set_keep_alive_max_count(1000);
    server.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    // Only requests addressed to this bench by a name that means this machine: a page elsewhere
    // whose name was rebound to 127.0.0.1 still sends its own name as Host, and its own Origin.
    server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        std::size_t headerBytes = 0;
        for (const auto& [name, value] : request.headers) headerBytes += name.size() + value.size() + 4;
        if (request.headers.size() > kMostHeaders || headerBytes > kMostHeaderBytes) {
            response.status = 431;
            response.set_header("Connection", "close");
            response.set_content("at most " + std::to_string(kMostHeaders) + " header lines of " + std::to_string(kMostHeaderBytes) +
                                 " bytes together", "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A body whose length is not said beforehand could grow past any limit while it is read.
        if (request.has_header("Transfer-Encoding")) {
            response.status = 413;
            response.set_header("Connection", "close");
            response.set_content("a body must state its length (Content-Length), at most " + std::to_string(kMostRequestBytes) + " bytes",
                                 "text/plain");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string port = std::to_string(port_);
        std::set<std::string> hosts{"127.0.0.1:" + port, "localhost:" + port, "[::1]:" + port};
        hosts.insert((address_.find(':') != std::string::npos ? "[" + address_ + "]" : address_) + ":" + port);
        const std::string host = request.get_header_value("Host");
        const bool ownHost = hosts.contains(host);
        const bool ownOrigin = !request.has_header("Origin") || request.get_header_value("Origin") == "http://" + host;
        if (ownHost && ownOrigin) return httplib::Server::HandlerResponse::Unhandled;
        response.status = 403;
        response.set_content("this bench answers only requests addressed to " + *hosts.begin() + " from its own page", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
        response.set_header("X-Content-Type-Options", "nosniff");
        response.set_header("Cache-Control", "no-store");
        // No other site may show the bench in a frame and lure clicks onto it.
        response.set_header("X-Frame-Options", "DENY");
        if (!response.has_header("Content-Security-Policy")) response.set_header("Content-Security-Policy", "frame-ancestors 'none'");
    });

    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Security-Policy", "default-src 'self'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                                                       "img-src 'self' data:; frame-ancestors 'none'");
        response.set_content(std::string(kServePage), "text/html; charset=utf-8");
    });
    server.Get("/api/state", guarded([this](const httplib::Request& request, httplib::Response& response) {
        const auto after = request.has_param("log") ? readWholeNumber(request.get_param_value("log")) : std::optional<std::int64_t>(0);
        if (!after || *after < 0) throw RequestError("log: expected a whole number");
        json(response, session_.state(static_cast<std::uint64_t>(*after)));
    }));
    server.Get("/api/pixels", guarded([this](const httplib::Request& request, httplib::Response& response) {
        const auto frame = session_.pixels(parameter(request, "window"));
        if (!frame) throw RequestError("that window is not drawn");
        response.set_header("X-Width", std::to_string(frame->width));
        response.set_header("X-Height", std::to_string(frame->height));
        response.set_header("X-Version", std::to_string(frame->version));
        response.set_content(*frame->rgba, "application/octet-stream");
    }));
    // The page's stream: messages of a JSON text and its bytes, each led by its two lengths as
    // four bytes little-endian, sent right after each drawing that changed what the page shows.
    server.Get("/api/stream", [this](const httplib::Request&, httplib::Response& response) {
        const auto page = session_.openPage();
        if (!page) {
            response.status = 503;
            response.set_content("at most " + std::to_string(kMostPages) + " pages watch the bench at once", "text/plain");
            return;
        }
        auto view = std::make_shared<PageView>();
        view->page = *page;
        response.set_chunked_content_provider(
            "application/octet-stream",
            [this, view](std::size_t, httplib::DataSink& sink) {
                std::string messages;
                if (view->layout == 0) messages = streamMessage(nlohmann::json{{"kind", "hello"}, {"page", view->page}}.dump(), "");
                messages += session_.pageUpdate(*view, kHeartbeat);
                if (messages.empty()) messages = streamMessage(R"({"kind":"beat"})", "");
                return running_ && sink.write(messages.data(), messages.size());
            },
            [this, page = *page](bool) { session_.closePage(page); });
    });
    server.Get("/api/hover", guarded([this](const httplib::Request& request, httplib::Response& response) {
        json(response, session_.hover(parameter(request, "window"), wholeParameter(request, "x", -kFarthestPoint, kFarthestPoint),
                                      wholeParameter(request, "y", -kFarthestPoint, kFarthestPoint)));
    }));
    server.Get("/api/variables", guarded([this](const httplib::Request&, httplib::Response& response) { json(response, session_.variables()); }));
    server.Get("/api/variables/description",
               guarded([](const httplib::Request&, httplib::Response& response) { json(response, BenchSession::variableDescriptions()); }));
    server.Get("/api/scenario", guarded([this](const httplib::Request&, httplib::Response& response) {
        response.set_header("Content-Disposition", "attachment; filename=\"bench-session.scn\"");
        response.set_content(session_.scenario(), "text/plain; charset=utf-8");
    }));

    server.Get("/api/failures", guarded([this](const httplib::Request&, httplib::Response& response) { json(response, session_.failures()); }));
    server.Post("/api/failure", guarded([this](const httplib::Request& request, httplib::Response& response) {
        session_.setFailure(parameter(request, "key"), parameter(request, "failed") == "1");
        json(response, {{"ok", true}});
    }));

    server.Post("/api/mouse", guarded([this](const httplib::Request& request, httplib::Response& response) {
        std::optional<std::uint64_t> page;
        if (request.has_param("page")) page = static_cast<std::uint64_t>(wholeParameter(request, "page", 1, std::numeric_limits<int>::max()));
        session_.mouse(parameter(request, "window"), parameter(request, "action"),
                       wholeParameter(request, "x", -kFarthestPoint, kFarthestPoint),
                       wholeParameter(request, "y", -kFarthestPoint, kFarthestPoint), page);
        tickNow();
        json(response, {{"ok", true}});
    }));
    server.Post("/api/alive", guarded([this](const httplib::Request& request, httplib::Response& response) {
        session_.pageAlive(static_cast<std::uint64_t>(wholeParameter(request, "page", 1, std::numeric_limits<int>::max())));
        json(response, {{"ok", true}});
    }));
    server.Post("/api/control", guarded([this](const httplib::Request& request, httplib::Response& response) {
        const std::string action = parameter(request, "action");
        if (action == "pause") session_.pause(true);
        else if (action == "run") session_.pause(false);
        else if (action == "step") session_.step(wholeParameter(request, "cycles", 1, kMostCycles));
        else if (action == "speed") session_.setSpeed(wholeParameter(request, "speed", 1, kMostSpeed));
        else if (action == "model") session_.setModel(booleanParameter(request, "on"));
        else throw RequestError("expected pause, run, step, speed or model");
        json(response, {{"ok", true}});
    }));
    server.Post("/api/window", guarded([this](const httplib::Request& request, httplib::Response& response) {
        const auto id = readWholeNumber(parameter(request, "id"));
        if (!id || *id < 0) throw RequestError("id: expected a panel window id from 0 to 0xFFFFFFFF");
        session_.window(parameter(request, "action"), static_cast<std::uint32_t>(*id));
        tickNow();
        json(response, {{"ok", true}});
    }));
    server.Post("/api/set", guarded([this](const httplib::Request& request, httplib::Response& response) {
        const std::string kind = request.has_param("kind") ? request.get_param_value("kind") : "host";
        if (kind == "host") session_.setVariable(parameter(request, "name"), parameter(request, "value"));
        else if (kind == "named") session_.setNamed(parameter(request, "name"), parameter(request, "value"));
        else if (kind == "gps") session_.setGpsField(parameter(request, "type"), parameter(request, "offset"), parameter(request, "value"));
        else throw RequestError("kind: expected host, named or gps");
        json(response, {{"ok", true}});
    }));
}

}  // namespace gaugehost::serve

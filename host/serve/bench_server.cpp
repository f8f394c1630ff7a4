#include "serve/bench_server.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "runtime/value_text.h"
#include "serve/bench_routes.h"
#include "serve/serve_platform.h"

namespace gaugehost::serve {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// The simulator's update rate.
constexpr int kTicksPerSecond = 18;
constexpr auto kCyclePeriod = std::chrono::microseconds(1000000 / kTicksPerSecond);
// How long a page's stream waits for a drawing before it looks again whether the page is still there.
constexpr auto kHeartbeat = std::chrono::milliseconds(500);
// Threads running the routes: a long step holds one while the others answer.
constexpr int kRouteThreads = 4;
// A page's stream is pinged when it has been silent for half this, and ends when it stays silent.
constexpr auto kPageIdle = std::chrono::seconds(10);
// The page sends nothing on its stream but the WebSocket's own pongs and close.
constexpr std::size_t kMostPageMessageBytes = 1024;
// How long the bench waits before it accepts again when accepting failed (no descriptors left).
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

std::string headerLimitText() {
    return "at most " + std::to_string(kMostHeaders) + " header lines of " + std::to_string(kMostHeaderBytes) + " bytes together";
}

// What forbids other sites to show the bench in a frame and lure clicks onto it, on every answer.
template <class Fields>
void forbidFraming(Fields& fields) {
    fields.set("X-Content-Type-Options", "nosniff");
    fields.set(http::field::cache_control, "no-store");
    fields.set("X-Frame-Options", "DENY");
    if (fields.find("Content-Security-Policy") == fields.end()) {
        fields.set("Content-Security-Policy", "frame-ancestors 'none'");
    }
}

}  // namespace

// An I/O context whose pending work can be let go before it is destroyed (see ~BenchServer).
struct IoContext : net::io_context {
    using net::io_context::io_context;
    using net::io_context::shutdown;
};

struct BenchServer::Network {
    IoContext io{1};
    tcp::acceptor acceptor{io};
    net::steady_timer acceptPause{io};
    // The Host values that address this bench: its own address and this machine's names, with its port.
    std::set<std::string> hosts;
    std::map<std::string, Route> routes;  // by "METHOD /path"
    // The pages' streams, told of each drawing.
    std::mutex streamsMutex;
    std::vector<std::weak_ptr<PageStream>> streams;
    // Last, so that their threads end before what their work refers to goes.
    net::thread_pool routeThreads{kRouteThreads};
};

// A page's stream: the layout, state and log as text messages, each drawing's changed rectangles as
// a binary message. Told of a drawing, it has what the page has not been sent composed on a route
// thread, then writes it; news that comes while it composes or writes is composed once the last
// message has gone, so a page that reads slowly receives fewer drawings, each with the damage of
// those it missed, and never a queue of them. No thread waits for a page. The page sends its mouse
// presses, moves and releases, and that it is there, as text messages of its own.
class BenchServer::PageStream : public std::enable_shared_from_this<PageStream> {
public:
    PageStream(BenchServer& server, beast::tcp_stream stream)
        : server_(server), socket_(std::move(stream)), follows_(net::make_strand(server.network_->routeThreads)) {}

    // `page` is the session's page, or nullopt when the session has as many as it takes: then the
    // stream is closed at once with a reason the page shows.
    void start(const http::request<http::string_body>& request, std::optional<std::uint64_t> page) {
        page_ = page;
        beast::get_lowest_layer(socket_).expires_never();  // the WebSocket's own timeouts from here on
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = kRequestDeadline;
        timeouts.idle_timeout = kPageIdle;
        timeouts.keep_alive_pings = true;
        socket_.set_option(timeouts);
        socket_.set_option(websocket::stream_base::decorator([](websocket::response_type& response) { forbidFraming(response); }));
        socket_.read_message_max(kMostPageMessageBytes);
        // Each message goes out as one frame, in one write, rather than in pieces of a few KiB.
        socket_.auto_fragment(false);
        socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
            if (error) return self->finish();
            if (!self->page_) {
                const std::string why = "at most " + std::to_string(kMostPages) + " pages watch the bench at once";
                return self->socket_.async_close({websocket::close_code::try_again_later, why}, [self](beast::error_code) {});
            }
            self->view_.page = *self->page_;
            {
                std::lock_guard lock(self->server_.network_->streamsMutex);
                auto& streams = self->server_.network_->streams;
                std::erase_if(streams, [](const auto& stream) { return stream.expired(); });
                streams.push_back(self);
            }
            self->messages_.push_back({false, nlohmann::json{{"kind", "hello"}, {"page", *self->page_}, {"repeatDelay", kRepeatDelay.count()}}.dump()});
            self->news_ = true;
            self->read();
            self->write();
        });
    }

    // A drawing was made: on the stream's own executor, what the page lacks is composed.
    void tell() {
        net::post(socket_.get_executor(), [self = shared_from_this()] {
            self->news_ = true;
            if (!self->writing_ && !self->composing_) self->compose();
        });
    }

private:
    // What the page sends: its mouse and that it is there. A message the bench cannot follow is
    // answered with an error message; the stream goes on.
    void read() {
        socket_.async_read(incoming_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->finish();
            std::string text = beast::buffers_to_string(self->incoming_.data());
            self->incoming_.clear();
            net::post(self->follows_, [self, text = std::move(text)] { self->follow(text); });
            self->read();
        });
    }

    // On a route thread, one message after another.
    void follow(const std::string& text) {
        try {
            followPageMessage(server_.session_, *page_, text, [this] { server_.tickNow(); });
        } catch (const HostError& error) {
            net::post(socket_.get_executor(), [self = shared_from_this(), why = std::string(error.what())] {
                self->messages_.push_back({false, nlohmann::json{{"kind", "error"}, {"text", why}}.dump()});
                if (!self->writing_) self->write();
            });
        }
    }

    void write() {
        if (ended_) return;
        if (messages_.empty()) {
            writing_ = false;
            if (news_ && !composing_) compose();
            return;
        }
        writing_ = true;
        socket_.binary(messages_.front().binary);
        socket_.async_write(net::buffer(messages_.front().bytes), [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->finish();
            self->messages_.pop_front();
            self->write();
        });
    }

    // What the page has not been sent, composed on a route thread and written on the stream's executor.
    void compose() {
        news_ = false;
        composing_ = true;
        net::post(server_.network_->routeThreads, [self = shared_from_this()] {
            auto messages = self->server_.session_.pageUpdate(self->view_, std::chrono::milliseconds(0));
            net::post(self->socket_.get_executor(), [self, messages = std::move(messages)]() mutable {
                self->composing_ = false;
                for (auto& message : messages) self->messages_.push_back(std::move(message));
                if (!self->writing_) self->write();
            });
        });
    }

    void finish() {
        if (ended_.exchange(true)) return;
        beast::error_code ignored;
        beast::get_lowest_layer(socket_).socket().close(ignored);
        if (!page_) return;
        net::post(server_.network_->routeThreads, [&session = server_.session_, page = *page_] { session.closePage(page); });
    }

    BenchServer& server_;
    websocket::stream<beast::tcp_stream> socket_;
    beast::flat_buffer incoming_;
    net::strand<net::thread_pool::executor_type> follows_;  // the page's messages followed in order
    std::optional<std::uint64_t> page_;
    PageView view_;  // touched by one composing at a time
    // The rest on the stream's executor only.
    std::deque<StreamMessage> messages_;
    bool writing_ = false, composing_ = false, news_ = false;
    std::atomic<bool> ended_{false};
};

// One client's connection: requests read one after another, each within the deadline and bounds,
// answered in one write, until the client or an error closes it or it becomes a page's stream.
class BenchServer::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(BenchServer& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}

    void start() {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readHead(); });
    }

private:
    void readHead() {
        parser_.emplace();
        parser_->header_limit(kMostHeaderBytes);
        parser_->body_limit(kMostRequestBytes);
        stream_.expires_after(kRequestDeadline);
        http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->failed(error);
            self->checkHead();
        });
    }

    void checkHead() {
        const auto& head = parser_->get();
        if (static_cast<std::size_t>(std::distance(head.begin(), head.end())) > kMostHeaders) return refuse(431, headerLimitText());
        // A body whose length is not said beforehand could grow past any limit while it is read.
        if (head.find(http::field::transfer_encoding) != head.end()) {
            return refuse(413, "a body must state its length (Content-Length), at most " + std::to_string(kMostRequestBytes) + " bytes");
        }
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error) return self->failed(error);
            self->route();
        });
    }

    void failed(beast::error_code error) {
        if (error == http::error::header_limit) return refuse(431, headerLimitText());
        if (error == http::error::body_limit) return refuse(413, "a body may hold at most " + std::to_string(kMostRequestBytes) + " bytes");
        const bool malformed = error.category() == http::make_error_code(http::error::bad_target).category() &&
                               error != http::error::end_of_stream && error != http::error::partial_message;
        if (malformed) return refuse(400, "a malformed request: " + error.message());
        close();  // the client closed it, or let the deadline pass
    }

    // Only requests addressed to this bench by a name that means this machine: a page elsewhere
    // whose name was rebound to 127.0.0.1 still sends its own name as Host, and its own Origin.
    bool addressedToThisBench(const http::request<http::string_body>& request) const {
        const std::string host(request[http::field::host]);
        const auto origin = request.find(http::field::origin);
        return server_.network_->hosts.contains(host) && (origin == request.end() || origin->value() == "http://" + host);
    }

    void route() {
        auto request = parser_->release();
        if (!addressedToThisBench(request)) {
            Answer answer;
            text(answer, 403, "this bench answers only requests addressed to " + *server_.network_->hosts.begin() + " from its own page");
            return send(std::move(answer), request.keep_alive(), request.version());
        }
        const std::string target(request.target());
        if (websocket::is_upgrade(request) && target == "/api/stream") return upgrade(std::move(request));
        net::post(server_.network_->routeThreads, [self = shared_from_this(), method = request.method(), target, keepAlive = request.keep_alive(),
                                                   version = request.version(), body = std::move(request.body())]() mutable {
            Answer answer = answered(self->server_.network_->routes, method, target, std::move(body));
            net::post(self->stream_.get_executor(), [self, answer = std::move(answer), keepAlive, version]() mutable {
                self->send(std::move(answer), keepAlive, version);
            });
        });
    }

    void upgrade(http::request<http::string_body> request) {
        net::post(server_.network_->routeThreads, [self = shared_from_this(), request = std::move(request)]() mutable {
            const auto page = self->server_.session_.openPage();
            net::post(self->stream_.get_executor(), [self, request = std::move(request), page] {
                std::make_shared<PageStream>(self->server_, std::move(self->stream_))->start(request, page);
            });
        });
    }

    void send(Answer answer, bool keepAlive, unsigned version) {
        response_ = {};
        response_.version(version);
        response_.result(answer.status);
        response_.set(http::field::content_type, answer.type);
        for (auto& [name, value] : answer.fields) response_.set(name, value);
        forbidFraming(response_);
        response_.body() = std::move(answer.body);
        response_.keep_alive(keepAlive);
        response_.prepare_payload();
        stream_.expires_after(kRequestDeadline);  // a client that does not take its answer is let go too
        http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code error, std::size_t) {
            if (error || !self->response_.keep_alive()) return self->close();
            self->readHead();
        });
    }

    // Answers and closes: what the request still holds is not read.
    void refuse(unsigned status, std::string why) {
        Answer answer;
        text(answer, status, std::move(why));
        send(std::move(answer), false, parser_->get().version());
    }

    void close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    BenchServer& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
};

BenchServer::BenchServer(BenchSession& session) : session_(session), network_(std::make_unique<Network>()) {
    network_->routes = benchRoutes(session_, [this] { tickNow(); });
    session_.setDrawnReaction([this] {
        std::lock_guard lock(network_->streamsMutex);
        for (const auto& each : network_->streams) {
            if (const auto stream = each.lock()) stream->tell();
        }
    });
}

BenchServer::~BenchServer() {
    session_.setDrawnReaction({});
    stop();
    network_->routeThreads.join();
    // A stream still closing when the bench stops is held by the I/O context's pending work and
    // follows on a strand of the route threads: that work goes now, while the route threads' pool
    // is there, not when the I/O context is destroyed after it.
    network_->io.shutdown();
}

int BenchServer::bind(const std::string& address, int port) {
    auto& acceptor = network_->acceptor;
    beast::error_code error;
    tcp::resolver resolver(network_->io);
    const auto found = resolver.resolve(address, std::to_string(port), tcp::resolver::numeric_service | tcp::resolver::passive, error);
    if (!error && found.empty()) error = net::error::host_not_found;
    const tcp::endpoint endpoint = error ? tcp::endpoint() : found.begin()->endpoint();
    if (!error) acceptor.open(endpoint.protocol(), error);
    if (!error) listenAlone(acceptor, error);
    if (!error) acceptor.bind(endpoint, error);
    if (!error) acceptor.listen(net::socket_base::max_listen_connections, error);
    if (error) {
        beast::error_code ignored;
        acceptor.close(ignored);
        throw HostError("cannot listen on " + address + " port " + std::to_string(port) + " (" + error.message() +
                        "): another program (another gaugehost serve?) listens there, or the address is not this machine's; "
                        "choose another with --port");
    }
    const std::string own = std::to_string(acceptor.local_endpoint().port());
    network_->hosts = {"127.0.0.1:" + own, "localhost:" + own, "[::1]:" + own};
    network_->hosts.insert((address.find(':') != std::string::npos ? "[" + address + "]" : address) + ":" + own);
    // Pictures are written from the page only where no other machine can reach it.
    session_.setPicturesWritable(endpoint.address().is_loopback());
    return acceptor.local_endpoint().port();
}

void BenchServer::accept() {
    network_->acceptor.async_accept(net::make_strand(network_->io), [this](beast::error_code error, tcp::socket socket) {
        if (error == net::error::operation_aborted) return;
        if (error) {
            network_->acceptPause.expires_after(kAcceptPause);
            network_->acceptPause.async_wait([this](beast::error_code) { accept(); });
            return;
        }
        // Each answer leaves at once rather than waiting for the client's acknowledgement of the last.
        socket.set_option(tcp::no_delay(true), error);
        std::make_shared<Connection>(*this, std::move(socket))->start();
        accept();
    });
}

void BenchServer::run() {
    running_ = true;
    // Ctrl-C (on Windows the console's too) and SIGTERM end the bench as stop() does, so that the
    // session goes in order and takes its private copies of the modules with it.
    net::signal_set signals(network_->io, SIGINT, SIGTERM);
    signals.async_wait([this](beast::error_code error, int signal) {
        if (error) return;
        std::cerr << "gaugehost serve: " << (signal == SIGINT ? "interrupted" : "asked to end") << ": stopping" << std::endl;
        stop();
    });
    clock_ = std::thread([this] { clock(); });
    drawing_ = std::thread([this] { draw(); });
    accept();
    network_->io.run();
    stop();
    if (clock_.joinable()) clock_.join();
    if (drawing_.joinable()) drawing_.join();
    network_->routeThreads.join();
}

void BenchServer::stop() {
    {
        std::lock_guard lock(clockMutex_);
        running_ = false;
    }
    clockSignal_.notify_all();
    network_->io.stop();
    network_->routeThreads.stop();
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

}  // namespace gaugehost::serve

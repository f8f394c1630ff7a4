// The live bench over HTTP: the page, the routes it drives the session with, and its stream, a
// WebSocket. It answers only requests addressed to itself (Host and Origin its own), so a web page
// elsewhere can neither read nor drive the bench, and it bounds what it reads and for how long.
//
// Connections are read and written asynchronously on one I/O thread, so a client that sends slowly
// holds no thread; the routes, the pages' mouse and the composing of what each page's stream sends
// run on a few threads of their own, since a long step holds its request for a while. No thread
// waits for a page: the session tells each stream of a drawing. SIGINT and SIGTERM end run() as
// stop() does.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "scenario/scenario.h"
#include "serve/bench_session.h"

namespace gaugehost::serve {

// The most bytes a request body may hold: the page sends short values, and a scenario file it
// loads into the timeline, which a scenario run reads at most kLargestScenarioFile of.
inline constexpr std::size_t kMostRequestBytes = kLargestScenarioFile;
// The most header lines a request may carry, and their bytes together.
inline constexpr std::size_t kMostHeaders = 64;
inline constexpr std::size_t kMostHeaderBytes = 16384;
// How long a request may take to arrive, head and body, from the first byte awaited; a connection
// that has not sent a whole request by then is closed, and so is a kept-alive one left idle as long.
inline constexpr auto kRequestDeadline = std::chrono::seconds(5);

class BenchServer {
public:
    explicit BenchServer(BenchSession& session);
    ~BenchServer();
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    // Binds the address; port 0 takes any free port. Returns the port; throws HostError when the
    // address cannot be bound, a port another program listens on included.
    int bind(const std::string& address, int port);
    // Serves, runs the 18 Hz clock and draws what changed, until stop().
    void run();
    void stop();

private:
    struct Network;
    class Connection;
    class PageStream;

    void accept();
    void clock();
    void draw();
    // Runs the clock's next tick now, so that what the user did shows at once.
    void tickNow();

    BenchSession& session_;
    std::unique_ptr<Network> network_;
    std::atomic<bool> running_{false};
    std::thread clock_, drawing_;
    std::mutex clockMutex_;
    std::condition_variable clockSignal_;
    bool tickNow_ = false;
};

}  // namespace gaugehost::serve

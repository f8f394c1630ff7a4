// The live bench's HTTP interface, driven with a client on Boost.Beast: the state, clicks,
// holds, drags, settings and steps, the checks on where a request comes from and what it holds,
// and the session saved as a scenario that `gaugehost run` replays with the same result.
#include <gtest/gtest.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <thread>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "modules/radio_stack/com1_nav1_layout.h"
#include "loader/module_library.h"
#include "serve/bench_server.h"
#include "serve/module_watch.h"
#include "serve/window_frames.h"
#include "support/bench.h"
#include "support/window_point.h"

namespace {

using gaugehost::serve::BenchServer;
using gaugehost::serve::BenchSession;
using nlohmann::json;
namespace http = boost::beast::http;

using Params = std::vector<std::pair<std::string, std::string>>;
using Headers = std::vector<std::pair<std::string, std::string>>;

// What the bench answered to one request.
struct Reply {
    // The status code as a number, such as 200, 400 or 431; the tests compare this and never the
    // reason text.
    int status = 0;
    std::string body;
    // Copies of the answer's header fields; Beast looks them up by name without regard to case, so
    // "content-type" and "Content-Type" find the same field.
    http::fields fields;
    // A header the answer lacks reads as the empty string, so a test's find on it gives npos
    // instead of throwing.
    std::string get_header_value(const std::string& name) const { return std::string(fields[name]); }
};

// A request's query, each name and value %-encoded.
std::string queryOf(const Params& params) {
    // Example: {{"name", "a b"}, {"value", "1"}} becomes "name=a%20b&value=1": the space, byte
    // 0x20, gives the digits at 2 and 0 of the table.
    std::string query;
    for (const auto& [name, value] : params) {
        // The '&' goes between pairs only, never before the first.
        if (!query.empty()) query += '&';
        // The name and then the value pass through the same encoding; the pointer comparison below
        // tells which of the two was just written.
        for (const std::string* text : {&name, &value}) {
            for (const unsigned char c : *text) {
                // Letters, digits and "-_.~" pass as they are. Every other byte, each byte of a
                // multi-byte UTF-8 character included, becomes %XX in upper-case hex;
                // "/etc/passwd", for example, becomes "%2Fetc%2Fpasswd".
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') query += static_cast<char>(c);
                else query += "%" + std::string(1, "0123456789ABCDEF"[c >> 4]) + "0123456789ABCDEF"[c & 15];
            }
            // The '=' follows the name only, so an empty value still sends "name=".
            if (text == &name) query += '=';
        }
    }
    // No parameters give an empty query, and post then sends the path with a bare "?".
    return query;
}

// One request on a connection of its own; nullopt, and the test failed, when the bench did not answer.
class BenchClient {
public:
    // Only the port is kept. Each request makes its connection anew, so tests that send from
    // several threads at once never share a socket.
    explicit BenchClient(int port) : port_(port) {}
    // A GET carries no body and no content type; any extra headers are sent as given.
    std::optional<Reply> Get(const std::string& target, const Headers& headers = {}) { return send(http::verb::get, target, "", "", headers); }
    // A POST has no way to add headers; its parameters normally travel in the query, and a body is
    // given only by the tests that check the size limit.
    std::optional<Reply> Post(const std::string& target, const std::string& body = "", const std::string& type = "") {
        return send(http::verb::post, target, body, type, {});
    }

private:
    // A fresh io_context and socket are made for each call and dropped at its end, so nothing is
    // left open between requests. The 11 asks for HTTP/1.1.
    std::optional<Reply> send(http::verb method, const std::string& target, const std::string& body, const std::string& type,
                              const Headers& headers) {
        boost::asio::io_context io;
        boost::asio::ip::tcp::socket socket(io);
        boost::beast::error_code error;
        // The bench listens on the loopback address only; a refused connection is reported through
        // failed and yields nullopt.
        socket.connect({boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port_)}, error);
        if (error) return failed(target, "connect", error);
        http::request<http::string_body> request(method, target, 11);
        // The default Host names the bench's own address and port. A Host in the caller's headers
        // replaces it instead of adding a second one, which the Host check test depends on.
        request.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
        for (const auto& [name, value] : headers) {
            if (boost::beast::iequals(name, "Host")) request.set(http::field::host, value);
            else request.insert(name, value);
        }
        // A content type is sent only when one is given.
        if (!type.empty()) request.set(http::field::content_type, type);
        request.body() = body;
        // Fills in the length header to match the body, so the bench is never left waiting for
        // bytes that will not come.
        request.prepare_payload();
        http::write(socket, request, error);
        // A server that refuses a request from its head answers and closes before the body is
        // all written: its answer is read all the same.
        const boost::beast::error_code writeError = error;
        boost::beast::flat_buffer buffer;
        http::response_parser<http::string_body> parser;
        // Lifted so that a large answer, such as a window's pixels, is read whole and is not cut
        // off by the parser's default body limit.
        parser.body_limit(std::numeric_limits<std::uint64_t>::max());
        http::read(socket, buffer, parser, error);
        // When the write failed, its error is the one reported, because it explains why the read
        // failed as well; a write error followed by an answer that reads whole is not a failure.
        if (error) return failed(target, writeError ? "write" : "read", writeError ? writeError : error);
        auto response = parser.release();
        // Only the status and the body are moved out; the headers are copied one at a time just
        // below.
        Reply reply{static_cast<int>(response.result_int()), std::move(response.body()), {}};
        for (const auto& field : response) reply.fields.insert(field.name_string(), field.value());
        return reply;
    }

    // ADD_FAILURE marks the test failed but lets it run on, so a caller sees nullopt and not an
    // exception.
    static std::optional<Reply> failed(const std::string& target, const char* what, const boost::beast::error_code& error) {
        ADD_FAILURE() << target << ": " << what << ": " << error.message();
        return std::nullopt;
    }

    int port_;
};

// A copy of the build's modules of the test's own: the reload test changes a module file's time,
// which must not reload the benches of other tests running beside it.
const std::filesystem::path& moduleCopy() {
    // The lambda runs once per process, on the first call, and C++ makes that first initialisation
    // thread-safe; every later call returns the same path.
    static const std::filesystem::path copy = [] {
        // The process number in the folder name keeps two test processes on one machine from
        // sharing or removing each other's copy.
        const auto folder = std::filesystem::temp_directory_path() / ("serve_test_modules_" + std::to_string(::getpid()));
        // Whatever an earlier process with the same number left there is cleared, so the copy
        // holds only what the module folder holds now.
        std::filesystem::remove_all(folder);
        // The whole tree is copied from the folder that GAUGE_MODULE_PATH names, pictures and
        // subfolders included.
        std::filesystem::copy(benchtest::requiredEnvironment("GAUGE_MODULE_PATH"), folder, std::filesystem::copy_options::recursive);
        return folder;
    }();
    return copy;
}

// A list of folders that holds only the test's copy, so the bench never loads modules from the
// build folder itself.
gaugehost::ModuleFolders moduleFolders() { return {moduleCopy()}; }

class ServeTest : public ::testing::Test {
protected:
    // One session and one server serve every ServeTest test, so each test begins with whatever the
    // tests before it left behind. That is why SetUp pauses the clock and why the reload tests
    // start afresh. The server binds port 0 and keeps the number it returns, which every client
    // then uses.
    static void SetUpTestSuite() {
        session_ = new BenchSession(moduleFolders(), benchtest::sourceFile("modules/panel.cfg"), true);
        server_ = new BenchServer(*session_);
        port_ = server_->bind("127.0.0.1", 0);
        // The server runs on a thread of its own, so the test body's blocking requests get their
        // answers.
        thread_ = new std::thread([] { server_->run(); });
    }
    // Teardown runs in reverse order: the server is stopped and its thread joined before the
    // server is deleted, and the server goes before the session it was built on. The module copy
    // is removed last.
    static void TearDownTestSuite() {
        server_->stop();
        thread_->join();
        delete thread_;
        delete server_;
        delete session_;
        std::filesystem::remove_all(moduleCopy());
    }

    void SetUp() override {
        // The clock stands still: every cycle is a step the test asks for.
        ASSERT_EQ(post("/api/control", {{"action", "pause"}})->status, 200);
    }

    // A client made anew per call; it holds nothing but the port.
    static BenchClient client() { return BenchClient(port_); }
    // Every parameter goes in the query and the body stays empty; the caller checks the status.
    static std::optional<Reply> post(const std::string& path, const Params& params) { return client().Post(path + "?" + queryOf(params)); }
    // Records a failure on any status but 200 and then parses the body anyway; a body that is not
    // JSON throws from json::parse.
    static json get(const std::string& path) {
        auto result = client().Get(path.c_str());
        EXPECT_EQ(result->status, 200) << result->body;
        return json::parse(result->body);
    }
    // The session started afresh on the modules made anew, the clock standing still.
    static void startAfresh() {
        ASSERT_EQ(post("/api/control", {{"action", "afresh"}})->status, 200);
        ASSERT_EQ(post("/api/control", {{"action", "pause"}})->status, 200);
    }
    // The clock is paused, so exactly this many cycles run before the answer comes.
    static void step(int cycles) {
        ASSERT_EQ(post("/api/control", {{"action", "step"}, {"cycles", std::to_string(cycles)}})->status, 200);
    }

    // The window point is worked out from the current state on each call, so a gauge's place is
    // never carried over from an earlier state.
    static WindowPoint pointOf(const std::string& window, const std::string& gauge, int x, int y) {
        return windowPointOf(get("/api/state"), window, gauge, x, y);
    }
    // Sends no page parameter, so these presses belong to no page's stream and are not ended when
    // a page goes silent.
    static void mouse(const char* action, const WindowPoint& at) {
        const auto result = post("/api/mouse", {{"window", at.window}, {"action", action}, {"x", std::to_string(at.x)}, {"y", std::to_string(at.y)}});
        ASSERT_EQ(result->status, 200) << result->body;
    }

    // The log's texts of one kind after the entry `after`.
    static std::vector<std::string> logged(const std::string& kind, std::uint64_t after) {
        // Texts only, in the log's order, from the entries after `after` whose kind matches; the
        // bench picks the entries by the log parameter of the state request.
        std::vector<std::string> texts;
        const json state = get("/api/state?log=" + std::to_string(after));
        for (const auto& entry : state["log"]) {
            if (entry["kind"] == kind) texts.push_back(entry["text"]);
        }
        return texts;
    }
    // Zero when the log is empty. Passed as `after` to logged, it selects only the entries that
    // come later.
    static std::uint64_t lastLogId() {
        const auto log = get("/api/state")["log"];
        return log.empty() ? 0 : log.back()["id"].get<std::uint64_t>();
    }
    // Searches the host list by name and returns the given field, "value" by default or "shown";
    // the field must be a JSON string, or the conversion to std::string throws.
    static std::string variable(const std::string& name, const char* field = "value") {
        const json all = get("/api/variables");
        for (const auto& each : all["host"]) {
            if (each["name"] == name) return each[field];
        }
        // An unknown name fails the test and returns an empty string, which no later comparison
        // will take for a real value.
        ADD_FAILURE() << "no variable " << name;
        return {};
    }

    // A connection of the test's own to the bench, written and read as it comes.
    class RawConnection {
    public:
        // A bare socket with no HTTP library in between, so a test can send half a request head, a
        // body with no end or a WebSocket handshake, and read the bytes exactly as they arrive.
        RawConnection() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(port_));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // A failed connect only clears connected_; the tests assert on it before they send
            // anything.
            connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
        ~RawConnection() { ::close(socket_); }
        // Copying is forbidden because the destructor closes the descriptor; two copies would
        // close it twice.
        RawConnection(const RawConnection&) = delete;
        RawConnection& operator=(const RawConnection&) = delete;
        bool connected() const { return connected_; }
        // MSG_NOSIGNAL makes a send on a connection the bench has closed return an error and not
        // raise SIGPIPE, which would end the test process. Only a send that writes the whole text
        // in one call counts as true.
        bool send(const std::string& text) { return ::send(socket_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()); }
        // Reads until the text has come or the bench closes the connection.
        std::string readUntil(const std::string& text) {
            std::string read;
            char buffer[4096];
            // Stops at the first recv that returns zero (the bench closed) or an error, so the
            // result may lack the text; callers check for it themselves.
            while (read.find(text) == std::string::npos) {
                const auto got = ::recv(socket_, buffer, sizeof buffer, 0);
                if (got <= 0) break;
                read.append(buffer, static_cast<std::size_t>(got));
            }
            return read;
        }
        // What the bench sends within `wait`: nullopt when nothing came, empty when it closed the connection.
        std::optional<std::string> readWithin(std::chrono::milliseconds wait) {
            // A poll that times out or fails gives nullopt, which tells "nothing yet" apart from a
            // closed connection.
            pollfd readable{socket_, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(wait.count())) <= 0) return std::nullopt;
            char buffer[4096];
            const auto got = ::recv(socket_, buffer, sizeof buffer, 0);
            // A recv of zero or less means the bench closed or reset the connection, and that
            // comes back as the empty string.
            return got <= 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(got));
        }

    private:
        int socket_;
        bool connected_ = false;
    };
    // Names the bench's own address, which the Host check requires of each raw request.
    static std::string hostHeader() { return "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n"; }
    // The request that opens a page's stream, a WebSocket; the bench's messages to it are unmasked,
    // so its JSON texts can be read as they come.
    static std::string streamRequest() {
        // A WebSocket opening handshake with a fixed key. The bench answers with its 101 status
        // and then a first JSON message that carries the page's number.
        return "GET /api/stream HTTP/1.1\r\n" + hostHeader() +
               "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
               "Sec-WebSocket-Version: 13\r\n\r\n";
    }

    // Inline statics shared by the whole suite, set in SetUpTestSuite and released in
    // TearDownTestSuite.
    static inline BenchSession* session_ = nullptr;
    static inline BenchServer* server_ = nullptr;
    static inline std::thread* thread_ = nullptr;
    static inline int port_ = 0;
};

// The name the state gives the radio gauge that the click, hold and reload tests find their points
// on.
constexpr const char* kComRadio = "VeskarZ3VRadios!RadioCom1Nav1Z3V";

// The window of the state with this ident.
json windowWithIdent(const json& state, const std::string& ident) {
    // Returns the first window whose ident matches; when none does, it fails the test and returns
    // a null json.
    for (const json& window : state["windows"]) {
        if (window["ident"] == ident) return window;
    }
    ADD_FAILURE() << "no window " << ident;
    return {};
}

// There are 31 windows: 29 from the panel and two virtual-cockpit surfaces.
TEST_F(ServeTest, StateListsEveryWindowWithItsGaugesAndDrawsTheOpenOnes) {
    const json state = get("/api/state");
    ASSERT_EQ(state["windows"].size(), 31u) << "29 panel windows and two virtual-cockpit surfaces";
    const json& main = state["windows"][0];
    // The main window comes first in the list, with ident "0"; its section name for the pixel
    // request is "Window00".
    EXPECT_EQ(main["ident"], "0");
    EXPECT_TRUE(main["open"]);
    // A version of at least 1 means the open main window has been drawn at least once.
    EXPECT_GE(main["version"].get<int>(), 1);
    EXPECT_FALSE(windowWithIdent(state, "1011")["open"]) << "the gear window starts closed";

    const auto pixels = client().Get("/api/pixels?window=Window00");
    ASSERT_EQ(pixels->status, 200);
    // Four bytes a pixel, so a window 100 wide and 70 high answers with 28,000 bytes.
    EXPECT_EQ(pixels->body.size(), main["width"].get<std::size_t>() * main["height"].get<std::size_t>() * 4)
        << "RGBA, a row after another";
    // A section that names no window is refused as a bad request and not as not found.
    EXPECT_EQ(client().Get("/api/pixels?window=Window99")->status, 400);
}

TEST_F(ServeTest, RefusesRequestsNotAddressedToItself) {
    // The bench's own address and port, as the client's default Host header gives it.
    const std::string own = "127.0.0.1:" + std::to_string(port_);
    struct Case {
        std::string host, origin;
        int status;
    };
    // Each case sends a Host and, if it has one, an Origin. The bench's own address, "localhost"
    // on its port, or an Origin naming the bench itself are answered; a foreign host name on the
    // same port, a foreign Origin and the literal Origin "null" are refused.
    const Case cases[] = {
        {own, "", 200},
        {"localhost:" + std::to_string(port_), "", 200},
        {own, "http://" + own, 200},
        {"attacker.example:" + std::to_string(port_), "", 403},  // a name rebound to this machine
        {own, "http://attacker.example", 403},
        {own, "null", 403},
    };
    for (const Case& each : cases) {
        Headers headers{{"Host", each.host}};
        // An empty origin in a case means no Origin header is sent at all, which is how a page of
        // the bench's own asks.
        if (!each.origin.empty()) headers.emplace_back("Origin", each.origin);
        EXPECT_EQ(client().Get("/api/state", headers)->status, each.status) << each.host << " " << each.origin;
    }
    // One byte over the bench's limit on a request; the answer is 413 whatever the body holds.
    const std::string large(gaugehost::serve::kMostRequestBytes + 1, 'x');
    EXPECT_EQ(client().Post("/api/set", large, "text/plain")->status, 413);
}

TEST_F(ServeTest, ValuesFromThePageAreCheckedAsTheScenarioReaderChecksThem) {
    // Each entry pairs the parameters with a piece of the error text, so the test passes however
    // the rest of the message is worded. The entries cover a word where a number belongs, a
    // misspelt variable (the answer names the real one), a frequency written the wrong way, a
    // named variable with a space, a NaN, a GPS offset and a size past their limits, and a kind
    // the bench does not know.
    const std::vector<std::pair<Params, std::string>> refused = {
        {{{"name", "INDICATED_AIRSPEED"}, {"value", "fast"}}, "expected"},
        {{{"name", "INDICATED_AIRSPED"}, {"value", "1"}}, "INDICATED_AIRSPEED"},
        {{{"name", "COM1_ACTIVE_FREQUENCY"}, {"value", "122.5"}}, "expected"},
        {{{"kind", "named"}, {"name", "a b"}, {"value", "1"}}, "named variable"},
        {{{"kind", "named"}, {"name", "VC_Click"}, {"value", "nan"}}, "expected a number"},
        {{{"kind", "gps"}, {"type", "u32"}, {"offset", "510"}, {"value", "1"}}, "offset"},
        {{{"kind", "gps"}, {"type", "u32"}, {"offset", "0"}, {"value", "513"}}, "size field would say 513 bytes"},
        {{{"kind", "file"}, {"name", "/etc/passwd"}, {"value", "1"}}, "kind"},
    };
    for (const auto& [params, message] : refused) {
        const auto result = post("/api/set", params);
        EXPECT_EQ(result->status, 400);
        EXPECT_NE(result->body.find(message), std::string::npos) << result->body;
    }
    // Zero cycles and a speed of 1000 are both refused with 400 before anything runs.
    EXPECT_EQ(post("/api/control", {{"action", "step"}, {"cycles", "0"}})->status, 400);
    EXPECT_EQ(post("/api/control", {{"action", "speed"}, {"speed", "1000"}})->status, 400);
}

// Every route reads a boolean alike: the model's switch and the failures'.
TEST_F(ServeTest, BooleansAreOneZeroTrueOrFalseAndNothingElse) {
    // Key 20 in the failure list is the ELECTRICAL failure, as
    // FailuresAreListedToggledLoggedAndSaved checks by name.
    const auto electricalFailed = [] {
        for (const json& each : get("/api/failures")) {
            if (each["key"] == 20) return each["failed"].get<bool>();
        }
        ADD_FAILURE() << "no ELECTRICAL failure";
        return false;
    };
    // Each text sets both the model switch and the ELECTRICAL failure and reads them back. The
    // last pair, "1", leaves the model on and ELECTRICAL failed, which the checks after the
    // refusals rely on.
    const std::pair<const char*, bool> accepted[] = {{"false", false}, {"true", true}, {"0", false}, {"1", true}};
    for (const auto& [text, on] : accepted) {
        ASSERT_EQ(post("/api/control", {{"action", "model"}, {"on", text}})->status, 200) << text;
        EXPECT_EQ(get("/api/state")["model"], on) << text;
        ASSERT_EQ(post("/api/failure", {{"key", "ELECTRICAL"}, {"failed", text}})->status, 200) << text;
        EXPECT_EQ(electricalFailed(), on) << text;
    }
    // Refusals include a mere change of case ("TRUE") and the empty value, so a route that read
    // any non-empty value as true would fail here.
    for (const char* text : {"yes", "on", "TRUE", "", "2"}) {
        for (const auto& [path, name] : {std::pair{"/api/control", "on"}, std::pair{"/api/failure", "failed"}}) {
            Params params{{name, text}};
            // The model route needs action=model and the failure route needs key=ELECTRICAL next
            // to the boolean; only the boolean is wrong.
            params.emplace_back(std::string(path) == "/api/control" ? "action" : "key", std::string(path) == "/api/control" ? "model" : "ELECTRICAL");
            const auto result = post(path, params);
            EXPECT_EQ(result->status, 400) << path << " " << text;
            EXPECT_NE(result->body.find("expected 1, 0, true or false"), std::string::npos) << result->body;
        }
    }
    // Still as the last accepted "1" left them, showing that none of the ten refused requests
    // changed anything.
    EXPECT_EQ(get("/api/state")["model"], true) << "a refused value changes nothing";
    EXPECT_TRUE(electricalFailed()) << "a refused value changes nothing";
    // Repaired so that the next test on the shared session starts with no failure.
    ASSERT_EQ(post("/api/failure", {{"key", "ELECTRICAL"}, {"failed", "0"}})->status, 200);
}

TEST_F(ServeTest, AnswersCarryTheHeadersThatForbidFramingThePage) {
    // Checked on the page and on an API answer alike, so both kinds of route carry the headers.
    for (const char* path : {"/", "/api/state"}) {
        const auto result = client().Get(path);
        ASSERT_EQ(result->status, 200);
        EXPECT_EQ(result->get_header_value("X-Frame-Options"), "DENY") << path;
        EXPECT_NE(result->get_header_value("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos) << path;
    }
}

TEST_F(ServeTest, ServesThePageAndEveryFileItNames) {
    const auto index = client().Get("/");
    ASSERT_EQ(index->status, 200);
    EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
    // Every script and style the page names is served, with the type a browser runs it as; no inline script may run.
    const std::regex named(R"re((?:src|href)="(/page/[^"]+)")re");
    std::set<std::string> paths;
    for (auto match = std::sregex_iterator(index->body.begin(), index->body.end(), named); match != std::sregex_iterator(); ++match)
        paths.insert((*match)[1]);
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        const auto file = client().Get(path);
        ASSERT_EQ(file->status, 200) << path;
        // Any file that does not end in .js is expected to be a stylesheet.
        const std::string type = path.ends_with(".js") ? "text/javascript; charset=utf-8" : "text/css; charset=utf-8";
        EXPECT_EQ(file->get_header_value("Content-Type"), type) << path;
        EXPECT_FALSE(file->body.empty()) << path;
    }
    // The page's policy must not allow inline scripts, so every script the page runs comes from
    // the files fetched above.
    EXPECT_EQ(index->get_header_value("Content-Security-Policy").find("script-src 'unsafe-inline'"), std::string::npos);
    // An unknown file under /page/ answers 404, not the page.
    EXPECT_EQ(client().Get("/page/nothing.js")->status, 404);
}

TEST_F(ServeTest, RefusesHeaderFloodsAndBodiesWithoutAStatedLength) {
    Headers many;
    // One header more than kMostHeaders, each small, so the count alone trips the limit.
    for (std::size_t i = 0; i <= gaugehost::serve::kMostHeaders; ++i) many.emplace_back("X-Filler-" + std::to_string(i), "1");
    EXPECT_EQ(client().Get("/api/state", many)->status, 431);
    // Only five headers, but about 17,000 bytes of values, so their size and not their count trips
    // the limit.
    const Headers large{{"X-Filler", std::string(4000, 'x')}, {"X-More", std::string(4000, 'x')},
                                 {"X-Still", std::string(4000, 'x')}, {"X-Last", std::string(4000, 'x')},
                                 {"X-Over", std::string(1000, 'x')}};
    EXPECT_EQ(client().Get("/api/state", large)->status, 431);

    // A chunked body, which a length check alone would let grow past the limit: refused on its
    // headers, before the body is read.
    RawConnection connection;
    ASSERT_TRUE(connection.connected());
    // Chunk size 1000 is hex for 4096, the length of the x's that follow. No final zero chunk is
    // sent, so the body never ends and the answer can come only from the head.
    connection.send("POST /api/set?name=INDICATED_AIRSPEED&value=1 HTTP/1.1\r\n" + hostHeader() +
                    "Transfer-Encoding: chunked\r\nContent-Type: text/plain\r\n\r\n1000\r\n" + std::string(4096, 'x') + "\r\n");
    // Reads up to the blank line that ends the answer's head; the status line comes first.
    const std::string answer = connection.readUntil("\r\n\r\n");
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer;
    // The airspeed must not have taken the value the refused request carried.
    EXPECT_NE(variable("INDICATED_AIRSPEED"), "1") << "the refused request did nothing";
}

TEST_F(ServeTest, SlowClientsDoNotHoldUpOthers) {
    // More clients than a thread each could serve, each sending its request a byte a second,
    // slowly enough to keep a connection that waits for each byte a while, and never finishing.
    std::vector<std::unique_ptr<RawConnection>> slow;
    // Forty half-sent request lines, each left open; a server with one thread per connection and
    // fewer threads than this would have none left for the request below.
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawConnection>());
        ASSERT_TRUE(slow.back()->connected());
        slow.back()->send("GET /api/state HTTP/1.1\r\n");
    }
    std::atomic<bool> answered = false, trickling = true;
    // Sends one byte on every slow connection about once a second, for at most ten rounds of ten
    // 100 ms sleeps (about 10 s), and stops early once the main request is answered.
    std::thread trickle([&] {
        for (int i = 0; i < 10 && !answered; ++i) {
            for (auto& connection : slow) connection->send("X");
            for (int wait = 0; wait < 10 && !answered; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        trickling = false;
    });
    const auto result = client().Get("/api/state");
    // Read before answered is set: true means the answer came while the slow clients were still
    // trickling.
    const bool whileTrickling = trickling;
    answered = true;
    // Joined before any ASSERT can return from the test, so the thread never outlives the vector
    // and flags it uses.
    trickle.join();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_TRUE(whileTrickling) << "answered only once the slow clients had stopped";
}

TEST_F(ServeTest, ARequestHeadNotCompletedInTimeLosesItsConnection) {
    // A header line a byte every half second: each byte comes soon, the head never.
    RawConnection connection;
    ASSERT_TRUE(connection.connected());
    ASSERT_TRUE(connection.send("GET /api/state HTTP/1.1\r\n" + hostHeader() + "X-Slow: "));
    std::optional<std::string> read;
    // At most 30 waits of 500 ms, about 15 s. A byte is sent only after a wait in which nothing
    // came, so the bench always sees fresh bytes and the connection never goes idle.
    for (int i = 0; i < 30 && !read; ++i) {
        read = connection.readWithin(std::chrono::milliseconds(500));
        if (!read) connection.send("x");
    }
    ASSERT_TRUE(read) << "the connection outlived " << 30 * 500 / 1000 << " s of trickling";
    // An empty read means the bench closed the connection without sending a status line.
    EXPECT_EQ(*read, "") << "closed, not answered";
}

TEST_F(ServeTest, AHeaderFloodIsRefusedOnceItPassesTheLimit) {
    // 100,000 tiny header lines, a batch at a time while the bench has not answered: it answers
    // once the head passes its limit, long before the flood would end.
    constexpr int kLines = 100000, kBatch = 500;
    RawConnection connection;
    ASSERT_TRUE(connection.connected());
    ASSERT_TRUE(connection.send("GET /api/state HTTP/1.1\r\n" + hostHeader()));
    std::string batch;
    // One batch is 500 lines of "a:1\r\n", 2,500 bytes; 200 batches make the whole flood.
    for (int i = 0; i < kBatch; ++i) batch += "a:1\r\n";
    int sent = 0;
    std::optional<std::string> answer;
    while (sent < kLines && !(answer = connection.readWithin(std::chrono::milliseconds(50))) && connection.send(batch)) sent += kBatch;
    // With no answer yet, the head is ended so that the bench answers now, and the test reads what
    // it says.
    if (!answer) {
        connection.send("\r\n");
        answer = connection.readUntil("\r\n\r\n");
    }
    EXPECT_TRUE(answer->starts_with("HTTP/1.1 431")) << *answer;
    // Fewer lines sent than the whole flood shows the bench answered as soon as the limit was
    // passed.
    EXPECT_LT(sent, kLines) << "answered only once the whole flood had come";
}

TEST_F(ServeTest, ALongStepLetsOtherRequestsThrough) {
    std::atomic<bool> stepping = true;
    // The tick before the step, so the loop below can tell when the long step has begun.
    const auto tick = get("/api/state")["tick"].get<std::uint64_t>();
    // The step runs on its own thread; its request answers only when all 40,000 cycles are done.
    std::thread step([] { ServeTest::step(40000); });
    // Clears stepping once the step's request has been answered, so stepping still being true
    // after the request below shows that the request did not wait for the step.
    std::thread done([&] {
        step.join();
        stepping = false;
    });
    // Once the step has begun, a request is answered while it goes on.
    for (int i = 0; i < 1000 && get("/api/state")["tick"].get<std::uint64_t>() == tick; ++i) std::this_thread::yield();
    const auto answer = client().Get("/api/variables");
    const bool duringStep = stepping;
    done.join();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_TRUE(duringStep) << "the request waited for the whole step";
}

// Steps asked for together run one at a time; the others are refused at once, so that they never
// hold every route's thread while a state request waits.
TEST_F(ServeTest, StepsRunOneAtATimeAndNeverStarveTheOtherRoutes) {
    std::atomic<int> running = 0;
    // Sized before the threads start, so each thread writes only its own slot and nothing is
    // reallocated under them.
    std::vector<int> statuses(4);
    std::vector<std::string> bodies(4);
    std::vector<std::thread> steps;
    for (int i = 0; i < 4; ++i) {
        steps.emplace_back([&, i] {
            // The counter stays above zero from before each step request until its answer arrives,
            // so running > 0 after the state request means a step had not yet been answered.
            ++running;
            const auto answer = post("/api/control", {{"action", "step"}, {"cycles", "40000"}});
            statuses[i] = answer ? answer->status : 0;
            bodies[i] = answer ? answer->body : "";
            --running;
        });
    }
    const auto tick = get("/api/state")["tick"].get<std::uint64_t>();
    for (int i = 0; i < 1000 && get("/api/state")["tick"].get<std::uint64_t>() == tick; ++i) std::this_thread::yield();
    const auto state = client().Get("/api/state");
    const bool duringSteps = running > 0;
    for (auto& each : steps) each.join();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->status, 200);
    EXPECT_TRUE(duringSteps) << "the state request waited for the steps";
    // Exactly one step is run and the other three are refused with 409 at once instead of queueing
    // behind it.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 1);
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 409), 3);
    for (int i = 0; i < 4; ++i) {
        if (statuses[i] == 409) {
            EXPECT_NE(bodies[i].find("steps run one at a time"), std::string::npos) << bodies[i];
        }
    }
}

TEST_F(ServeTest, ASecondBenchOnABusyPortIsRefused) {
    // A second server on the same session; its bind on the port already in use must throw.
    BenchServer second(*session_);
    try {
        second.bind("127.0.0.1", port_);
        ADD_FAILURE() << "bound a port another bench listens on";
    } catch (const gaugehost::HostError& error) {
        // The error names the port it could not take.
        EXPECT_NE(std::string(error.what()).find("port " + std::to_string(port_)), std::string::npos) << error.what();
    }
    // The executable is run on the same port with its output thrown away; std::system returns a
    // wait status, which the macros below decode.
    const std::string command = benchtest::requiredEnvironment("GAUGEHOST_EXECUTABLE") + " serve " + benchtest::sourceFile("modules/panel.cfg").string() + " --port " +
                                std::to_string(port_) + " > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Exit status 1 is the failure the busy port must cause.
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST_F(ServeTest, InvalidBcdValuesAreSettableAndShownAsWhatTheyAre) {
    // Saved so the last step puts the shared session back as it was.
    const std::string active = variable("COM1_ACTIVE_FREQUENCY");
    // 0x12AB holds the hex digits A and B, which no BCD frequency has; the bench stores the value
    // anyway and its shown text says what it is.
    ASSERT_EQ(post("/api/set", {{"name", "COM1_ACTIVE_FREQUENCY"}, {"value", "0x12AB"}})->status, 200);
    EXPECT_EQ(variable("COM1_ACTIVE_FREQUENCY", "shown"), "0x12AB — not a BCD frequency");
    ASSERT_EQ(post("/api/set", {{"name", "TRANSPONDER_CODE"}, {"value", "0x12F0"}})->status, 200);
    EXPECT_EQ(variable("TRANSPONDER_CODE", "shown"), "0x12F0 — not a BCD code");
    // 0x1050 is valid BCD, shown as 110.50 MHz.
    ASSERT_EQ(post("/api/set", {{"name", "COM1_ACTIVE_FREQUENCY"}, {"value", "0x1050"}})->status, 200);
    EXPECT_EQ(variable("COM1_ACTIVE_FREQUENCY", "shown"), "110.50 MHz");
    ASSERT_EQ(post("/api/set", {{"name", "COM1_ACTIVE_FREQUENCY"}, {"value", active}})->status, 200);
}

// The description, asked once, names an enumeration's values and a real value's range; each value
// is then shown by its name, or as lying outside, and is set all the same.
TEST_F(ServeTest, ValuesAreShownByTheirNamesOrAsOutsideTheirRange) {
    // Names and ranges come only from this description route; the list route below must not repeat
    // them.
    const json described = get("/api/variables/description");
    // Returns a null json and fails the test when the name is not described.
    const auto describedAs = [&](const std::string& name) {
        for (const auto& each : described["host"]) {
            if (each["name"] == name) return each;
        }
        ADD_FAILURE() << "no description of " << name;
        return json();
    };
    const json selector = describedAs("FUEL_TANK_SELECTOR_POSITION");
    EXPECT_EQ(selector["form"], "enumeration");
    ASSERT_EQ(selector["names"].size(), 4u);
    EXPECT_EQ(selector["names"][3], (json{{"value", 3}, {"name", "handle right"}}));
    EXPECT_FALSE(selector.contains("range"));
    // Lowest 0 and highest 16383, the range that the throttle value 20000 below falls outside of.
    EXPECT_EQ(describedAs("THROTTLE_LEVER_POSITION")["range"], (json{{"lowest", 0.0}, {"highest", 16383.0}}));
    EXPECT_FALSE(describedAs("COM1_ACTIVE_FREQUENCY").contains("range"));
    const json listed = get("/api/variables");
    for (const auto& each : listed["host"]) {
        EXPECT_FALSE(each.contains("names") || each.contains("range") || each.contains("form")) << each << ": described once only";
    }

    // Each case sets a value and checks the text the list shows and whether the value is flagged
    // as outside. Named values show their name after the number, and values out of range, off the
    // list, or not valid BCD say so; a plain value in range shows the bare number.
    const struct {
        const char* name;
        const char* value;
        const char* shown;
        bool outside;
    } cases[] = {
        {"FUEL_TANK_SELECTOR_POSITION", "3", "3 — handle right", false},
        {"FUEL_TANK_SELECTOR_POSITION", "7", "7 — not one of the named values", true},
        {"IGNITION_KEY_POSITION", "4", "4 — START", false},
        {"THROTTLE_LEVER_POSITION", "8000", "8000", false},
        {"THROTTLE_LEVER_POSITION", "20000", "20000 — above the range 0 to 16383", true},
        {"ALTIMETER_SETTING", "27.5", "27.5 — below the range 28.1 to 31", true},
        {"PANEL_LIGHT_SWITCH", "2", "2 — not 0 or 1", true},
        {"COM1_ACTIVE_FREQUENCY", "0x12AB", "0x12AB — not a BCD frequency", true},
        {"COM1_ACTIVE_FREQUENCY", "0x1050", "110.50 MHz", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.name) + " " + each.value);
        // Saved and set back at the end of each case, so no case leaves a value the next one or a
        // later test depends on.
        const std::string before = variable(each.name);
        ASSERT_EQ(post("/api/set", {{"name", each.name}, {"value", each.value}})->status, 200);
        const json now = get("/api/variables");
        for (const auto& shown : now["host"]) {
            if (shown["name"] != each.name) continue;
            EXPECT_EQ(shown["shown"], each.shown);
            EXPECT_EQ(shown["outside"], each.outside);
        }
        ASSERT_EQ(post("/api/set", {{"name", each.name}, {"value", before}})->status, 200);
    }
}

// The rectangles a canvas drew anew reach a page as they are, clipped to the window, with their
// pixels; a page with no picture, far behind, or of another size receives the whole window.
TEST(WindowFramesTest, APageReceivesTheDrawnRectanglesOrTheWholeWindowWhenFarBehind) {
    using gaugehost::render::Rect;
    using gaugehost::serve::WindowFrames;
    // The image is 100 by 70; the rectangles below are given as left, top, right and bottom, with
    // the right and bottom edges excluded.
    constexpr int kWidth = 100, kHeight = 70;
    gaugehost::render::Image image(kWidth, kHeight);
    WindowFrames frames;
    // The first update draws the whole window and makes version 1.
    EXPECT_TRUE(frames.update("W", image, {{0, 0, kWidth, kHeight}}));
    EXPECT_FALSE(frames.update("W", image, {})) << "nothing drawn anew is no new version";
    image.at(98, 40) = {1, 2, 3, 4};
    // The first rectangle reaches column 104, past the 100 columns of the image; the second is one
    // row 11 pixels wide.
    ASSERT_TRUE(frames.update("W", image, {{96, 32, 104, 64}, {0, 40, 11, 41}}));
    // Asks what changed since version 1, that is the update just made.
    const auto damage = frames.damageSince("W", 1);
    EXPECT_EQ(damage, (std::vector<Rect>{{96, 32, 100, 64}, {0, 40, 11, 41}})) << "the first clipped to the window";
    const std::string bytes = gaugehost::serve::rectanglePixels(*frames.image("W"), damage);
    // Clipped, the first rectangle is 4 wide and 32 high, 128 pixels, and the second is 11 pixels:
    // 139 pixels of 4 bytes each, 556 bytes, rectangle after rectangle.
    ASSERT_EQ(bytes.size(), (4u * 32 + 11) * 4);
    // The pixel set at (98, 40) lies in the first rectangle at row 40 − 32 = 8 and column 98 − 96
    // = 2; with rows 4 pixels wide, its bytes begin at (8 × 4 + 2) × 4 = 136.
    EXPECT_EQ(bytes.substr((8 * 4 + 2) * 4, 4), std::string("\x01\x02\x03\x04", 4)) << "row 8, column 2 of the first";
    EXPECT_TRUE(frames.damageSince("W", 2).empty()) << "a page with the latest";

    // Twenty more versions, each drawing one small square, leave a page at version 0 or 1 too far
    // behind to be sent rectangles.
    for (int version = 0; version < 20; ++version) frames.update("W", image, {{5, 5, 6, 6}});
    for (std::uint64_t version : {0u, 1u}) EXPECT_EQ(frames.damageSince("W", version), (std::vector<Rect>{{0, 0, kWidth, kHeight}})) << version;
    // Even with nothing drawn anew, a change of size is a new version, and the page gets the whole
    // picture at the new width.
    const gaugehost::render::Image wider(kWidth + 20, kHeight);
    const auto before = frames.version("W");
    EXPECT_TRUE(frames.update("W", wider, {}));
    EXPECT_EQ(frames.damageSince("W", before), (std::vector<Rect>{{0, 0, kWidth + 20, kHeight}}));
}

TEST_F(ServeTest, ClickOnTheComTransferButtonSwapsTheFrequencies) {
    namespace layout = radio_stack::com1_nav1_layout;
    // Read before the click, to check afterwards that the two were swapped.
    const std::string active = variable("COM1_ACTIVE_FREQUENCY"), standby = variable("COM1_STANDBY_FREQUENCY");
    const auto before = lastLogId();
    // The middle of the transfer button in the gauge's own coordinates, turned into a point in the
    // main window.
    const auto button = pointOf("Window00", kComRadio, layout::kComTransfer.x + layout::kComTransfer.width / 2,
                                layout::kComTransfer.y + layout::kComTransfer.height / 2);
    // The hover must find the radio gauge at that point and a hand cursor, showing the click lands
    // on the button.
    const json hover = get("/api/hover?window=Window00&x=" + std::to_string(button.x) + "&y=" + std::to_string(button.y));
    EXPECT_EQ(hover["gauge"], kComRadio);
    EXPECT_EQ(hover["cursorName"], "hand");
    mouse("press", button);
    mouse("release", button);
    // One cycle lets the radio act on the click before the log and the variables are read.
    step(1);
    EXPECT_EQ(logged("key", before), std::vector<std::string>{"COM1_SWAP(1)"});
    EXPECT_EQ(variable("COM1_ACTIVE_FREQUENCY"), standby);
    EXPECT_EQ(variable("COM1_STANDBY_FREQUENCY"), active);
}

// A press on an area that repeats is one click however long the bench takes between its press and
// release, and runs once a cycle from the "hold" that says it was held past the repeat delay; each is
// recorded as what it was.
TEST_F(ServeTest, APressOnARepeatingAreaIsOneClickUntilHeld) {
    // COM whole megahertz up, under the COM standby window.
    const auto knob = pointOf("Window00", kComRadio, 110 + 25, 60 + 10);
    const json hover = get("/api/hover?window=Window00&x=" + std::to_string(knob.x) + "&y=" + std::to_string(knob.y));
    ASSERT_TRUE(hover.contains("tooltip")) << hover.dump();
    EXPECT_EQ(hover["tooltip"]["name"], "COM1_TUNING") << "the tooltip by its name";
    // Each case states whether a hold is sent, how many key events the log must show, and the text
    // the saved scenario must contain.
    const struct {
        bool held;
        std::size_t keys;
        const char* recorded;
    } presses[] = {
        {false, 1, "\nclick RadioCom1Nav1Z3V.Window00 135 69\ncycle 5\n"},
        {true, 6, "\nclick RadioCom1Nav1Z3V.Window00 135 69\npress RadioCom1Nav1Z3V.Window00 135 69\nhold 4\nrelease\ncycle 1\n"},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.held);
        const auto before = lastLogId();
        mouse("press", knob);
        // Longer than the repeat delay: the bench's clock does not make a hold of a slow release.
        std::this_thread::sleep_for(gaugehost::serve::kRepeatDelay + std::chrono::milliseconds(50));
        // Only the hold action starts the repeat; the sleep above by itself does not.
        if (press.held) mouse("hold", knob);
        step(4);
        mouse("release", knob);
        step(1);
        EXPECT_EQ(logged("key", before), std::vector<std::string>(press.keys, "COM1_WHOLE_MHZ_UP(0)"));
        // The scenario is read after each case, and the text checked is the part the case just
        // added.
        const std::string saved = client().Get("/api/scenario")->body;
        EXPECT_NE(saved.find(press.recorded), std::string::npos) << saved;
    }
}

TEST_F(ServeTest, DragOnALeverSendsItsKeyEvents) {
    // The throttle knob of PanelC, dragged up.
    const auto before = lastLogId();
    // A press on PanelC's throttle knob at gauge point (80, 300); the moves then go up by 10
    // pixels each.
    mouse("press", pointOf("Window00", "VeskarZ3V4!PanelC", 80, 300));
    for (int y : {290, 280, 270}) mouse("move", pointOf("Window00", "VeskarZ3V4!PanelC", 80, y));
    mouse("release", pointOf("Window00", "VeskarZ3V4!PanelC", 80, 270));
    step(1);
    const auto keys = logged("key", before);
    ASSERT_FALSE(keys.empty());
    // At least one key event, and every one of them is a throttle increase; the exact count is not
    // checked.
    for (const auto& key : keys) EXPECT_TRUE(key.starts_with("THROTTLE_INCREASE")) << key;
}

TEST_F(ServeTest, UserOpensAWindowAndSetsVariablesAndTheLogSaysSo) {
    const auto before = lastLogId();
    // Window 1011 is the gear window, which starts closed.
    ASSERT_EQ(post("/api/window", {{"action", "open"}, {"id", "1011"}})->status, 200);
    ASSERT_EQ(post("/api/set", {{"name", "INDICATED_AIRSPEED"}, {"value", "95"}})->status, 200);
    ASSERT_EQ(post("/api/set", {{"kind", "named"}, {"name", "VC_Click"}, {"value", "1"}})->status, 200);
    // A GPS field written as an f64 at byte offset 128; the value is read back below as text.
    ASSERT_EQ(post("/api/set", {{"kind", "gps"}, {"type", "f64"}, {"offset", "128"}, {"value", "111120"}})->status, 200);
    step(2);
    EXPECT_TRUE(windowWithIdent(get("/api/state"), "1011")["open"]);
    EXPECT_EQ(variable("INDICATED_AIRSPEED"), "95");
    const json all = get("/api/variables");
    // The GPS list shows the value it was set to, without a decimal point.
    EXPECT_EQ(all["gps"][4]["value"], "111120");
    // One bench entry for each of the four requests above: the window open and the three settings.
    EXPECT_EQ(logged("bench", before).size(), 4u);
    // The window log is kept for windows that gauges open or close; the page's own open does not
    // enter it.
    EXPECT_TRUE(logged("window", before).empty()) << "the user's window change is not a gauge's call";
}

// Before the saved session, which then replays a failure and its repair too.
TEST_F(ServeTest, FailuresAreListedToggledLoggedAndSaved) {
    const json listed = get("/api/failures");
    json electrical;
    for (const json& each : listed) {
        // Every failure the list shows has a name.
        EXPECT_NE(each["name"], "") << each["key"] << " has no name";
        if (each["key"] == 20) electrical = each;
    }
    ASSERT_TRUE(electrical.is_object()) << listed.dump();
    EXPECT_EQ(electrical["name"], "ELECTRICAL");
    EXPECT_FALSE(electrical["failed"].get<bool>());
    // The gauges that carry the failure; the radio and the gear gauge are two of them.
    const auto& carriers = electrical["gauges"];
    EXPECT_NE(std::find(carriers.begin(), carriers.end(), "RadioCom1Nav1Z3V"), carriers.end()) << carriers.dump();
    EXPECT_NE(std::find(carriers.begin(), carriers.end(), "GearPos"), carriers.end()) << carriers.dump();

    const auto before = lastLogId();
    // The key is matched whatever its case, so "electrical" fails ELECTRICAL.
    ASSERT_EQ(post("/api/failure", {{"key", "electrical"}, {"failed", "1"}})->status, 200);
    step(1);
    // Only key 20 is failed; every other failure stays repaired.
    for (const json& each : get("/api/failures")) EXPECT_EQ(each["failed"].get<bool>(), each["key"] == 20) << each["key"];
    // A misspelt key is refused, and the answer suggests the nearest name.
    const auto refused = post("/api/failure", {{"key", "ELECTRCAL"}, {"failed", "1"}});
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("did you mean ELECTRICAL"), std::string::npos) << refused->body;
    // The saved scenario holds the fail line and an expect line that checks the failure on replay.
    const std::string failedNow = client().Get("/api/scenario")->body;
    EXPECT_NE(failedNow.find("\nfail ELECTRICAL\n"), std::string::npos) << failedNow;
    EXPECT_NE(failedNow.find("\nexpect failed = ELECTRICAL\n"), std::string::npos) << failedNow;

    // Repaired by number this time; the log below shows both the failure and the repair by name
    // and key.
    ASSERT_EQ(post("/api/failure", {{"key", "20"}, {"failed", "0"}})->status, 200);
    step(1);
    EXPECT_EQ(logged("failure", before), (std::vector<std::string>{"failed ELECTRICAL (key 20)", "repaired ELECTRICAL (key 20)"}));
    const std::string repaired = client().Get("/api/scenario")->body;
    EXPECT_NE(repaired.find("\nrepair ELECTRICAL\n"), std::string::npos) << repaired;
    EXPECT_NE(repaired.find("\nexpect failed = none\n"), std::string::npos) << repaired;
}

// A knob held for thousands of cycles is saved as one `hold` line and one run of key events.
TEST_F(ServeTest, SessionSavedAsScenarioReplaysWithTheSameResult) {
    // The gauge point (175, 70), over the knob that tunes the COM fraction; it is pressed and then
    // held.
    mouse("press", pointOf("Window00", kComRadio, 110 + 65, 60 + 10));  // COM fraction up, held
    mouse("hold", pointOf("Window00", kComRadio, 110 + 65, 60 + 10));
    // 3000 cycles are held; the saved session must keep them as one hold line and not 3000 lines.
    step(3000);
    mouse("release", pointOf("Window00", kComRadio, 110 + 65, 60 + 10));
    step(7);
    const auto saved = client().Get("/api/scenario");
    ASSERT_EQ(saved->status, 200);
    // The scenario answer comes as a file to download.
    EXPECT_NE(saved->get_header_value("Content-Disposition").find("attachment"), std::string::npos);
    const std::string& text = saved->body;
    // The lines the scenario must contain: the model switch, the gauge's alias, the click, press
    // and hold, a count of key events as one run, and expect lines for the text and the open
    // windows.
    for (const char* line : {"model on\n", "gauge RadioCom1Nav1Z3V.Window00 = VeskarZ3VRadios!RadioCom1Nav1Z3V\n",
                             "click RadioCom1Nav1Z3V.Window00 175 69\npress RadioCom1Nav1Z3V.Window00 175 69\n", "\nhold 3000\nrelease\ncycle 7\n",
                             "expect keys =", "(0) x 3002", "expect text RadioCom1Nav1Z3V.Window00 ", "expect open-windows = 0 "}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }

    // The port is in the name, and no two benches listen on the same port at once, so two test
    // processes never write the same file.
    const auto file = std::filesystem::temp_directory_path() / ("serve_test_" + std::to_string(port_) + ".scn");
    std::ofstream(file) << text;
    // The replay's output is written to a file, so a failing run's output shows in the test's
    // message.
    const std::string command = benchtest::requiredEnvironment("GAUGEHOST_EXECUTABLE") + " run " + file.string() + " > " + file.string() + ".out 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream outputFile(file.string() + ".out");
    const std::string output((std::istreambuf_iterator<char>(outputFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << output;
    // The run's summary must report no failed expectations.
    EXPECT_NE(output.find(" 0 failed"), std::string::npos) << output;
    std::filesystem::remove(file);
    std::filesystem::remove(file.string() + ".out");
}

TEST_F(ServeTest, ClicksOnAClosedWindowAreRefused) {
    // The gear window's section name, read before the window is closed.
    const std::string gear = windowWithIdent(get("/api/state"), "1011")["section"];
    ASSERT_EQ(post("/api/window", {{"action", "close"}, {"id", "1011"}})->status, 200);
    // A press on a closed window is refused with 400, and the answer says the window is closed.
    const auto result = post("/api/mouse", {{"window", gear}, {"action", "press"}, {"x", "10"}, {"y", "10"}});
    EXPECT_EQ(result->status, 400);
    EXPECT_NE(result->body.find("closed"), std::string::npos) << result->body;
}

// The gauge bench reaches a gauge of a closed window: its picture alone, what it reads, and a click
// on it by its own pixels, which runs its mouse function and notes what that looked up.
TEST_F(ServeTest, TheGaugeBenchDrawsClicksAndDescribesAGaugeOfAClosedWindow) {
    ASSERT_EQ(post("/api/window", {{"action", "close"}, {"id", "1011"}})->status, 200);
    // The first gauge the gear window lists; its alias reaches it through the gauge routes even
    // though its window is closed.
    const std::string alias = windowWithIdent(get("/api/state"), "1011")["gauges"][0]["alias"];
    step(1);
    const json before = get("/api/gauge?alias=" + alias);
    EXPECT_EQ(before["name"], "VeskarZ3V5!GearPos");
    // Maps each variable the gauge reads to its source flag; the map's [] gives false for a name
    // the gauge does not list.
    auto reads = [](const json& gauge) {
        std::map<std::string, bool> names;
        for (const auto& variable : gauge["variables"]) names[variable["name"]] = variable["source"];
        return names;
    };
    EXPECT_EQ(reads(before)["GEAR_HANDLE_POSITION"], true);
    EXPECT_EQ(reads(before)["GEAR_EXTENSION"], true);

    const auto picture = client().Get("/api/gauge/pixels?alias=" + alias);
    ASSERT_EQ(picture->status, 200);
    // The gauge's own picture, four bytes a pixel, at the width and height the gauge route
    // reports.
    EXPECT_EQ(picture->body.size(), std::size_t{4} * before["width"].get<std::size_t>() * before["height"].get<std::size_t>());
    // The version header from the picture answer, sent back as since, makes the bench answer 204
    // when nothing has changed.
    EXPECT_EQ(client().Get("/api/gauge/pixels?alias=" + alias + "&since=" + picture->get_header_value("X-Version"))->status, 204)
        << "nothing changed since";

    const auto logBefore = lastLogId();
    for (const char* action : {"press", "release"}) {
        // A press and a release at the gauge's own point (360, 80), on the lever.
        const auto result = post("/api/gauge/mouse", {{"alias", alias}, {"action", action}, {"x", "360"}, {"y", "80"}});
        ASSERT_EQ(result->status, 200) << result->body;
    }
    step(1);
    EXPECT_EQ(logged("key", logBefore).front(), "GEAR_UP(1)");
    // After the click the gauge lists GEAR_LEVER_COMPANION with a false source.
    EXPECT_EQ(reads(get("/api/gauge?alias=" + alias))["GEAR_LEVER_COMPANION"], false) << "looked up by the lever's function";

    // Window99 does not exist, so the alias is refused and the answer names it.
    const auto unknown = client().Get("/api/gauge?alias=Window99.gauge00");
    EXPECT_EQ(unknown->status, 400);
    EXPECT_NE(unknown->body.find("places no gauge Window99.gauge00"), std::string::npos) << unknown->body;
}

TEST_F(ServeTest, TheNamedVariablesThePageMakesAreBounded) {
    // Makes exactly the largest number of named variables the page may create, each under a new
    // name.
    for (std::size_t i = 0; i < gaugehost::serve::kMostPageNamedVariables; ++i) {
        ASSERT_EQ(post("/api/set", {{"kind", "named"}, {"name", "made" + std::to_string(i)}, {"value", "1"}})->status, 200);
    }
    // One more new name is refused.
    const auto refused = post("/api/set", {{"kind", "named"}, {"name", "oneMore"}, {"value", "1"}});
    EXPECT_EQ(refused->status, 400);
    EXPECT_NE(refused->body.find("named variables"), std::string::npos) << refused->body;
    // Setting a name made before still works after the limit, since it makes nothing new.
    EXPECT_EQ(post("/api/set", {{"kind", "named"}, {"name", "made0"}, {"value", "2"}})->status, 200) << "one made already";
}

TEST_F(ServeTest, AHoldEndsWhenThePageThatStartedItStopsAnswering) {
    // A stream that is opened and never read again, so the bench hears nothing more from this
    // page.
    RawConnection stream;  // open, and never read again
    ASSERT_TRUE(stream.connected());
    stream.send(streamRequest());
    const std::string hello = stream.readUntil("\"page\":");
    const auto at = hello.find("\"page\":");
    ASSERT_NE(at, std::string::npos) << hello;
    // The number after "page": begins 7 characters into the match; stoull reads the digits and
    // stops at the first character that is not one.
    const std::string page = std::to_string(std::stoull(hello.substr(at + 7)));
    const auto knob = pointOf("Window00", kComRadio, 110 + 25, 60 + 10);
    const auto before = lastLogId();
    ASSERT_EQ(post("/api/mouse", {{"window", knob.window}, {"action", "press"}, {"x", std::to_string(knob.x)},
                                  {"y", std::to_string(knob.y)}, {"page", page}})->status, 200);
    // One alive message counts as an answer; once they stop, the bench must end the hold.
    EXPECT_EQ(post("/api/alive", {{"page", page}})->status, 200);
    EXPECT_TRUE(get("/api/state")["held"]);
    bool released = false;
    // Polls the held flag for up to 200 × 50 ms, about 10 s.
    for (int i = 0; i < 200 && !released; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = get("/api/state")["held"] == false;
    }
    ASSERT_TRUE(released) << "the hold outlived its silent page";
    const auto said = logged("bench", before);
    // The bench's log says why the hold ended.
    EXPECT_NE(std::find_if(said.begin(), said.end(), [](const std::string& text) { return text.find("stopped answering") != std::string::npos; }),
              said.end());
    // A page number the bench never gave out is refused.
    EXPECT_EQ(post("/api/alive", {{"page", "999999"}})->status, 400) << "no such page";
}

TEST_F(ServeTest, AHoldEndsWhenThePageThatStartedItGoesAway) {
    std::uint64_t page = 0, gone = 0;
    {
        RawConnection stream;
        ASSERT_TRUE(stream.connected());
        stream.send(streamRequest());
        const std::string hello = stream.readUntil("\"page\":");
        const auto at = hello.find("\"page\":");
        ASSERT_NE(at, std::string::npos) << hello;
        page = std::stoull(hello.substr(at + 7));
        const auto knob = pointOf("Window00", kComRadio, 110 + 25, 60 + 10);
        const auto before = lastLogId();
        ASSERT_EQ(post("/api/mouse", {{"window", knob.window}, {"action", "press"}, {"x", std::to_string(knob.x)},
                                      {"y", std::to_string(knob.y)}, {"page", std::to_string(page)}})->status, 200);
        // A hold, so the knob repeats each cycle while its page is there.
        ASSERT_EQ(post("/api/mouse", {{"window", knob.window}, {"action", "hold"}, {"x", std::to_string(knob.x)},
                                      {"y", std::to_string(knob.y)}, {"page", std::to_string(page)}})->status, 200);
        step(2);
        EXPECT_GE(logged("key", before).size(), 2u) << "held while its page is there";
        // The log's last entry before the page goes, so the reason searched for below must come
        // after it.
        gone = lastLogId();
    }
    // The stream notices the page gone at its next message, a heartbeat at the latest.
    bool released = false;
    // Polls for up to 100 × 50 ms, about 5 s, until the hold is gone.
    for (int i = 0; i < 100 && !released; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        released = get("/api/state")["held"] == false;
    }
    ASSERT_TRUE(released);
    const auto before = lastLogId();
    step(3);
    // The released knob sends nothing more in three cycles.
    EXPECT_TRUE(logged("key", before).empty()) << "no repeats after the page went away";
    const auto said = logged("bench", gone);
    EXPECT_NE(std::find_if(said.begin(), said.end(), [](const std::string& text) { return text.find("went away") != std::string::npos; }),
              said.end());
    // The page's number is refused once its stream has ended, so no press can be tied to it again.
    EXPECT_EQ(post("/api/mouse", {{"window", "Window00"}, {"action", "press"}, {"x", "1"}, {"y", "1"}, {"page", std::to_string(page)}})->status,
              400)
        << "a page whose stream ended holds nothing";
}

TEST_F(ServeTest, APageBeyondTheMostIsToldWhyItHasNoStream) {
    // Every stream is kept open in the vector until the test ends, so all kMostPages of them count
    // at once.
    std::vector<std::unique_ptr<RawConnection>> pages;
    for (std::size_t i = 0; i < gaugehost::serve::kMostPages; ++i) {
        pages.push_back(std::make_unique<RawConnection>());
        ASSERT_TRUE(pages.back()->send(streamRequest()));
        const std::string hello = pages.back()->readUntil("\"page\":");
        ASSERT_NE(hello.find("\"page\":"), std::string::npos) << hello;
    }
    RawConnection oneMore;
    ASSERT_TRUE(oneMore.send(streamRequest()));
    // Reads until the refusal's reason, or until the bench closes the connection.
    const std::string refused = oneMore.readUntil("watch the bench at once");
    // The upgrade itself succeeds; the refusal comes as the WebSocket's close, which can carry a
    // reason that a plain HTTP error could not give the page.
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 101")) << refused;
    EXPECT_NE(refused.find("at most " + std::to_string(gaugehost::serve::kMostPages) + " pages watch the bench at once"), std::string::npos)
        << "the WebSocket's close gives the reason: " << refused;
    // The refused stream is given no page number.
    EXPECT_EQ(refused.find("\"page\":"), std::string::npos);
}

// Last: a rebuilt module is loaded with the session replayed on it, so that the panel stands as the
// user left it; the page's button starts afresh.
TEST_F(ServeTest, ARebuiltModuleIsReloadedInTheStateTheUserLeftAndStartsAfreshWhenAsked) {
    // A session of the test's own, whatever the tests before it in this shard left: the replay is of
    // what it does here, not of the long steps of others.
    startAfresh();
    // The same fraction knob as the saved-session test, clicked once this time.
    const auto fraction = pointOf("Window00", kComRadio, 110 + 65, 60 + 10);
    mouse("press", fraction);
    mouse("release", fraction);
    ASSERT_EQ(post("/api/window", {{"action", "open"}, {"id", "1011"}})->status, 200);
    ASSERT_EQ(post("/api/set", {{"name", "INDICATED_AIRSPEED"}, {"value", "87"}})->status, 200);
    step(5);
    // The state and the scenario before the reload, compared with those after.
    const json left = get("/api/state");
    const std::string saved = client().Get("/api/scenario")->body;
    // Nothing has changed on disk yet, so a look loads nothing.
    EXPECT_FALSE(session_->reloadChangedModules()) << "nothing changed yet";

    // The gear gauge's module in the test's own copy of the modules.
    const auto module = gaugehost::findModuleFile(moduleFolders(), "VeskarZ3V5");
    ASSERT_TRUE(module);
    const auto before = lastLogId();  // before the change: the clock may take it up at once
    const auto built = std::filesystem::last_write_time(*module);
    // The file's time is moved one second on; its bytes are left as they were.
    std::filesystem::last_write_time(*module, built + std::chrono::seconds(1));
    // A change is loaded once the file holds still from one look to the next; the clock looks too.
    for (int look = 0; look < 3 && logged("bench", before).empty(); ++look) session_->reloadChangedModules();
    const auto said = logged("bench", before);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("the session replayed on the new modules"), std::string::npos) << said[0];
    const json reloaded = get("/api/state");
    // The replay brings the session back to the same tick, with the gear window open and the
    // airspeed as set.
    EXPECT_EQ(reloaded["tick"], left["tick"]);
    EXPECT_TRUE(windowWithIdent(reloaded, "1011")["open"]);
    EXPECT_TRUE(reloaded["reloadFailure"].is_null());
    EXPECT_EQ(variable("INDICATED_AIRSPEED"), "87");
    // Key events that the replay sends again are not logged as new.
    EXPECT_TRUE(logged("key", before).empty()) << "the replay's key events are the session's past, not news";
    // The scenario saved after the reload is the one saved before it.
    EXPECT_EQ(client().Get("/api/scenario")->body, saved) << "the same steps, and the gauges show the same";

    // Afresh drops the session: the tick goes back to 0 and the scenario loses its click.
    ASSERT_EQ(post("/api/control", {{"action", "afresh"}})->status, 200);
    const auto afresh = logged("bench", before);
    // Two bench entries since the change: the reload, and then the fresh start.
    ASSERT_EQ(afresh.size(), 2u);
    EXPECT_NE(afresh[1].find("started afresh"), std::string::npos) << afresh[1];
    EXPECT_EQ(get("/api/state")["tick"], 0);
    EXPECT_EQ(client().Get("/api/scenario")->body.find("\nclick "), std::string::npos);
}

}  // namespace

namespace {

// After the reload test: the files are rewritten in place, as `cp` and linkers do.
TEST_F(ServeTest, AModuleRewrittenInPlaceNeitherStopsTheBenchNorEmptiesIt) {
    // Each case starts on a fresh session, whatever the reload test before it left.
    startAfresh();
    // The radio's module, whose bytes are kept here and written back at the end.
    const auto module = gaugehost::findModuleFile(moduleFolders(), "VeskarZ3VRadios");
    ASSERT_TRUE(module);
    std::string good;
    {
        std::ifstream file(*module, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Rewrites the file in place and moves its time two seconds on, so the change is seen even
    // when the write lands within the grain of the file system's clock.
    const auto rewrite = [&](const std::string& bytes) {
        std::ofstream(*module, std::ios::binary | std::ios::trunc) << bytes;
        std::filesystem::last_write_time(*module, std::filesystem::last_write_time(*module) + std::chrono::seconds(2));
    };
    // Up to three looks, and returns the first bench entry after `after`, or an empty string when
    // nothing was said.
    const auto reloaded = [&](std::uint64_t after) {
        for (int look = 0; look < 3 && logged("bench", after).empty(); ++look) session_->reloadChangedModules();
        const auto said = logged("bench", after);
        return said.empty() ? std::string() : said[0];
    };

    // Emptied, as `cp` leaves it before it writes: the loaded panel keeps running, and the empty
    // file, which cannot be loaded, is said so.
    auto before = lastLogId();
    // The empty file that a copy leaves before it writes.
    rewrite("");
    // Steps run while the file is empty: the radio's code keeps running from what was loaded
    // before.
    step(2);  // the radios' callbacks run, whatever became of the file
    const std::string failed = reloaded(before);
    EXPECT_NE(failed.find("could not be loaded"), std::string::npos) << failed;
    EXPECT_NE(failed.find("the next change is tried"), std::string::npos) << failed;
    step(2);
    const json state = get("/api/state");
    EXPECT_GE(state["windows"][0]["version"].get<int>(), 1);
    // Two states read one after the other list the same gauges in the main window.
    EXPECT_EQ(state["windows"][0]["gauges"].size(), get("/api/state")["windows"][0]["gauges"].size());
    EXPECT_FALSE(state["windows"][0]["gauges"].empty()) << "the panel is not emptied";

    // The whole file again: loaded.
    before = lastLogId();
    // The module's own bytes again, loaded at the next look that finds them unchanged.
    rewrite(good);
    const std::string loaded = reloaded(before);
    EXPECT_NE(loaded.find("the panel was reloaded"), std::string::npos) << loaded;
    // The main window is still drawn after the reload.
    EXPECT_EQ(client().Get("/api/pixels?window=Window00")->status, 200);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// Truncates before writing, so the file holds exactly these bytes, however much was there before.
void writeBytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

// A file that is missing or cannot be opened reads as an empty string, which is what the serve
// command test relies on while it waits for the output file to appear.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the test's own, gone with the test.
struct ScratchFolder {
    // The process number in the name keeps test processes apart, and anything left there by an
    // earlier run is removed first.
    explicit ScratchFolder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // The folder and all it holds go when the object goes, even when an ASSERT ends the test
    // early.
    ~ScratchFolder() { fs::remove_all(path); }
    fs::path path;
};

// The extension that module files carry, used to make and name module paths below.
const std::string kModuleExtension = gaugehost::ModuleLibrary::kFileExtension;

// Each way of watching reports what changed at the first look after it, whatever the time between.
TEST(ModuleWatch, EachLookReportsTheModuleFilesAndPicturesChangedSinceTheLast) {
    // Two ways of watching the module folders, one notified of changes and one comparing at each
    // look; both must report the same changes at the same looks.
    const struct {
        const char* name;
        std::unique_ptr<gaugehost::serve::ModuleWatch> (*make)(const gaugehost::ModuleFolders&);
    } ways[] = {{"notified", gaugehost::serve::watchModules}, {"compared", gaugehost::serve::pollModules}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ScratchFolder folder(std::string("module_watch_") + way.name);
        const fs::path module = folder.path / ("Panel" + kModuleExtension), pictures = folder.path / "Panel.bitmaps";
        writeBytes(module, "first");
        fs::create_directories(pictures);
        writeBytes(pictures / "0x100.bmp", "picture");
        const auto watch = way.make({folder.path});
        using Changes = std::set<fs::path>;
        // The files that were there when the watch began are not reported as changes.
        EXPECT_EQ(watch->changes(), Changes{});

        writeBytes(module, "the whole module");
        EXPECT_EQ(watch->changes(), Changes{module});
        EXPECT_EQ(watch->changes(), Changes{}) << "reported once";
        writeBytes(pictures / "0x100.bmp", "another picture");
        EXPECT_EQ(watch->changes(), Changes{pictures / "0x100.bmp"});
        writeBytes(folder.path / "notes.txt", "not a module");
        // A file that is neither a module nor a picture is not reported.
        EXPECT_EQ(watch->changes(), Changes{});

        // A module's picture folder made after the watch began is watched too.
        const fs::path later = folder.path / "Later.bitmaps";
        fs::create_directories(later);
        // Takes in whatever making the new folder produced, so the next look reports only the
        // picture written into it.
        watch->changes();
        writeBytes(later / "0x200.bmp", "picture");
        EXPECT_EQ(watch->changes(), Changes{later / "0x200.bmp"});

        // A removed module is reported too, by its path.
        fs::remove(module);
        EXPECT_EQ(watch->changes(), Changes{module});
    }
}

// A file rewritten to the same size with its time put back, as `cp -p` of a same-size build does:
// no comparison of times and sizes can see it, the notification does.
TEST(ModuleWatch, ARewriteThatKeepsTimeAndSizeIsNotified) {
    ScratchFolder folder("module_watch_same");
    const fs::path module = folder.path / ("Panel" + kModuleExtension);
    // "version 1" and "version 2" are both nine bytes long, so size does not tell the two apart.
    writeBytes(module, "version 1");
    const auto time = fs::last_write_time(module);
    const auto watch = gaugehost::serve::watchModules({folder.path});
    writeBytes(module, "version 2");
    // The time set back to what it was before the second write.
    fs::last_write_time(module, time);
    EXPECT_EQ(watch->changes(), std::set<fs::path>{module});
}

// A session of its own on a copy of the modules, looked at only by the test.
class BenchReload : public ::testing::Test {
protected:
    // Each test gets a session of its own on a fresh copy of the modules, so what one test does to
    // the files or the session never reaches another.
    BenchReload() : modules_("bench_reload") {
        // Removed so that the recursive copy makes the folder anew from the source.
        fs::remove_all(modules_.path);
        fs::copy(benchtest::requiredEnvironment("GAUGE_MODULE_PATH"), modules_.path, fs::copy_options::recursive);
        session_ = std::make_unique<BenchSession>(gaugehost::ModuleFolders{modules_.path},
                                                  benchtest::sourceFile("modules/panel.cfg"), true);
        module_ = modules_.path / ("VeskarZ3V5" + kModuleExtension);
        // The module's bytes as built, for the tests that cut it short or write it back.
        good_ = readBytes(module_);
    }

    // What the session said of its modules after the log entry `after`.
    std::vector<std::string> said(std::uint64_t after) {
        std::vector<std::string> texts;
        // The session's state is read directly, with no HTTP request.
        const json state = session_->state(after);
        for (const auto& entry : state["log"]) {
            if (entry["kind"] == "bench") texts.push_back(entry["text"]);
        }
        return texts;
    }
    std::uint64_t lastLogId() {
        const auto log = session_->state(0)["log"];
        return log.empty() ? 0 : log.back()["id"].get<std::uint64_t>();
    }
    std::size_t gaugeCount() {
        std::size_t count = 0;
        const json state = session_->state(0);
        for (const auto& window : state["windows"]) count += window["gauges"].size();
        return count;
    }

    // The module file looks changed; every look up to the one that loads it.
    void touchModule() {
        // Each call moves the time one second further than the last did (one, then two, then
        // three), so the time never returns to one the watch has already seen.
        fs::last_write_time(module_, fs::last_write_time(module_) + std::chrono::seconds(++touched_));
    }
    void reloadFully() {
        // Looks until a look reloads, at most four times; a change loads only at a look that finds
        // the file unchanged since the look before.
        for (int look = 0; look < 4 && !session_->reloadChangedModules(); ++look) {
        }
    }
    // The one numbered copy the session runs.
    fs::path runningCopy() {
        // The session's folder of copies; it must hold exactly one, the copy running now.
        std::vector<fs::path> copies(fs::directory_iterator(session_->copiesFolder()), fs::directory_iterator());
        EXPECT_EQ(copies.size(), 1u);
        return copies.empty() ? fs::path() : copies.front();
    }

    ScratchFolder modules_;
    int touched_ = 0;
    std::unique_ptr<BenchSession> session_;
    fs::path module_;
    std::string good_;
};

// A linker's first step leaves part of the file; the next, the whole. Only the whole is loaded.
TEST_F(BenchReload, AHalfWrittenModuleFollowedByTheWholeLoadsTheWhole) {
    const auto before = lastLogId();
    const std::size_t gauges = gaugeCount();
    // The whole sequence of looks: unchanged, the half file, the whole file, then a look that
    // finds it still.
    EXPECT_FALSE(session_->reloadChangedModules()) << "nothing changed";
    // Half of the module: a look that sees this change does not load it.
    writeBytes(module_, good_.substr(0, good_.size() / 2));
    EXPECT_FALSE(session_->reloadChangedModules()) << "not at the look that sees the change";
    writeBytes(module_, good_);
    // Written again since the last look, so this look still waits.
    EXPECT_FALSE(session_->reloadChangedModules()) << "written again since the last look";
    EXPECT_TRUE(session_->reloadChangedModules()) << "held still since the last look";
    EXPECT_EQ(said(before), std::vector<std::string>{"VeskarZ3V5" + kModuleExtension +
                                                     " changed: the panel was reloaded and the session replayed on the new modules"});
    // After the reload the panel has as many gauges as before.
    EXPECT_EQ(gaugeCount(), gauges);
    EXPECT_FALSE(session_->reloadChangedModules()) << "nothing since";
}

// Replayed on the rebuilt modules, the session resumes where it stood: the gauges' writes as they
// are made again are its past, and the log says only that the panel was reloaded.
TEST_F(BenchReload, AReplayedSessionDoesNotLogTheGaugesStartUpAgain) {
    // Counts the entries of kind "named" after `after`: the gauges' writes of named variables.
    const auto namedLogged = [&](std::uint64_t after) {
        const json log = session_->state(after)["log"];
        return std::ranges::count_if(log, [](const json& entry) { return entry["kind"] == "named"; });
    };
    // The gauges wrote named variables when they started, so the count is above zero.
    ASSERT_GT(namedLogged(0), 0) << "the gauges' writes as they were first made";
    session_->setVariable("INDICATED_AIRSPEED", "101");
    const auto before = lastLogId();
    touchModule();
    reloadFully();
    ASSERT_FALSE(said(before).empty()) << "the panel was reloaded";
    // After the reload those writes happen again, but none of them is logged.
    EXPECT_EQ(namedLogged(before), 0);
}

// `cp` over the loaded module: first a broken file, which cannot be loaded and leaves the running
// panel as it was, then the module's own, which loads.
TEST_F(BenchReload, AModuleCopiedOverTheLoadedOneIsLoadedOrRefusedWithTheReason) {
    const std::size_t gauges = gaugeCount();
    // Copies with the real cp command, which writes into the file that is already there.
    const auto copyOver = [&](const fs::path& from) {
        ASSERT_EQ(std::system(("cp '" + from.string() + "' '" + module_.string() + "'").c_str()), 0);
    };
    // Up to three looks, and returns the first bench entry after `after`, or an empty string.
    const auto look = [&](std::uint64_t after) {
        for (int look = 0; look < 3 && said(after).empty(); ++look) session_->reloadChangedModules();
        const auto texts = said(after);
        return texts.empty() ? std::string() : texts[0];
    };
    // A broken file and a saved copy of the good module, both beside the module in the test's
    // folder.
    const fs::path broken = modules_.path / "VeskarZ3V5.broken", saved = modules_.path / "VeskarZ3V5.saved";
    writeBytes(broken, "not a module");
    writeBytes(saved, good_);

    auto before = lastLogId();
    copyOver(broken);
    const std::string refused = look(before);
    EXPECT_NE(refused.find("VeskarZ3V5" + kModuleExtension + " changed and could not be loaded: "), std::string::npos) << refused;
    // The message names the user's file and not the path of the bench's private copy.
    EXPECT_EQ(refused.find(session_->copiesFolder().string()), std::string::npos) << "the user's file, not the bench's copy: " << refused;
    // The reload failure is kept in the state until a reload loads.
    EXPECT_EQ(session_->state(0)["reloadFailure"], refused) << "shown until a reload loads";
    EXPECT_NE(refused.find("the next change is tried"), std::string::npos) << refused;
    // The running panel is left as it was.
    EXPECT_EQ(gaugeCount(), gauges) << "the running panel stays";

    before = lastLogId();
    copyOver(saved);
    const std::string loaded = look(before);
    EXPECT_NE(loaded.find("the panel was reloaded"), std::string::npos) << loaded;
    EXPECT_EQ(gaugeCount(), gauges);
    // Cleared once the good copy has loaded.
    EXPECT_TRUE(session_->state(0)["reloadFailure"].is_null());
}

// A reload that fails and whose fallback fails too (no descriptors left, say) neither escapes nor
// takes the bench down: it says so, runs with no panel, and loads the next change.
TEST_F(BenchReload, AFallbackThatFailsTooIsSaidAndTheNextChangeLoads) {
    const std::size_t gauges = gaugeCount();
    // Every load, the fallback's included, throws, as a process with no descriptors left would.
    session_->setLoadCheck([](const fs::path&) { throw gaugehost::HostError("no file descriptors left"); });
    auto before = lastLogId();
    touchModule();
    // Neither failure escapes the look; both go into one message.
    EXPECT_NO_THROW(reloadFully());
    const auto texts = said(before);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("could not be loaded: no file descriptors left"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("could not be loaded again either (no file descriptors left): no panel runs until the next change loads"),
              std::string::npos) << texts[0];
    // With both loads failed, no gauges run.
    EXPECT_EQ(gaugeCount(), 0u);
    EXPECT_FALSE(session_->state(0)["reloadFailure"].is_null());

    // An empty check lets loads through again.
    session_->setLoadCheck({});
    before = lastLogId();
    touchModule();
    // The next change loads with the session replayed.
    reloadFully();
    ASSERT_EQ(said(before).size(), 1u);
    EXPECT_NE(said(before)[0].find("the panel was reloaded"), std::string::npos) << said(before)[0];
    EXPECT_EQ(gaugeCount(), gauges);
}

// A new copy that does not load leaves the copy that ran to load again, with the session on it.
TEST_F(BenchReload, ANewCopyThatFailsFallsBackToTheLastWithTheSession) {
    // A setting and three cycles, so the fallback has a session to replay.
    session_->setVariable("INDICATED_AIRSPEED", "101");
    session_->step(3);
    const auto tick = session_->state(0)["tick"];
    const fs::path running = runningCopy();
    // Only the copy already running may load; every new copy throws.
    session_->setLoadCheck([running](const fs::path& copy) {
        if (copy != running) throw gaugehost::HostError("a test refuses " + copy.filename().string());
    });
    const auto before = lastLogId();
    touchModule();
    reloadFully();
    const auto texts = said(before);
    ASSERT_EQ(texts.size(), 1u);
    // The fallback reloads the last copy and replays the session on it.
    EXPECT_NE(texts[0].find("the modules loaded last run again, the session replayed on them"), std::string::npos) << texts[0];
    EXPECT_EQ(session_->state(0)["tick"], tick);
    // The session is kept whole: the set and the three cycles are still in the scenario.
    EXPECT_NE(session_->scenario().find("\nset INDICATED_AIRSPEED 101\ncycle 3\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(running)) << "the copy that runs stays";
    // The refused new copy is removed, so only the running one remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(session_->copiesFolder()), fs::directory_iterator()), 1) << "the failed copy is gone";
}

// A rebuild that loads but has lost what the session clicked (here the whole module is gone) cannot
// replay it: the new modules start afresh, the user is told why, and putting the module back loads it.
TEST_F(BenchReload, ASessionThatCannotBeReplayedOnTheNewModulesStartsAfreshAndSaysWhy) {
    // The number of gauges with the module there, compared after it goes and again after it
    // returns.
    const std::size_t gauges = gaugeCount();
    // A press and release on the gear lever of the main panel, a gauge of the module about to go.
    std::string section;
    json lever;
    const json state = session_->state(0);
    for (const auto& window : state["windows"]) {
        for (const auto& gauge : window["gauges"]) {
            // The comma operator assigns both the section and the lever from the gear gauge of the
            // first open window that has one.
            if (window["open"] == true && gauge["name"] == "VeskarZ3V5!GearPos") section = window["section"], lever = gauge;
        }
        // Stops at the first window where the gear lever was found.
        if (!section.empty()) break;
    }
    ASSERT_FALSE(section.empty());
    // The middle of the lever in window coordinates.
    const int x = lever["x"].get<int>() + lever["width"].get<int>() / 2, y = lever["y"].get<int>() + lever["height"].get<int>() / 2;
    session_->setVariable("INDICATED_AIRSPEED", "101");
    session_->mouse(section, "press", x, y, std::nullopt);
    session_->mouse(section, "release", x, y, std::nullopt);
    // The click entered the session, so a replay needs the module.
    ASSERT_NE(session_->scenario().find("VeskarZ3V5"), std::string::npos) << "the session clicked the lever";

    const fs::path moved = modules_.path / "VeskarZ3V5.saved";
    // The module is moved aside, so the rebuild has lost the gauge the session clicked.
    fs::rename(module_, moved);
    auto before = lastLogId();
    EXPECT_NO_THROW(reloadFully());
    auto texts = said(before);
    ASSERT_FALSE(texts.empty());
    // The message that the session could not be replayed is looked for among what the reload said.
    const auto afresh = std::ranges::find_if(texts, [](const std::string& text) { return text.find("could not be replayed") != std::string::npos; });
    ASSERT_NE(afresh, texts.end()) << texts[0];
    EXPECT_NE(afresh->find("they started afresh"), std::string::npos) << *afresh;
    // The message names the gauge alias the lost module placed.
    EXPECT_NE(afresh->find("Window00.gauge39"), std::string::npos) << "names the gauge it lost: " << *afresh;
    EXPECT_EQ(afresh->find(session_->copiesFolder().string()), std::string::npos) << "the user's files, not the bench's copy: " << *afresh;
    EXPECT_LT(gaugeCount(), gauges) << "the module's gauges are gone with it";
    // The fresh start drops the whole old session, its setting included.
    EXPECT_EQ(session_->scenario().find("INDICATED_AIRSPEED 101"), std::string::npos) << "afresh: the old session is not kept half-replayed";

    // The module put back loads at the next change with all its gauges.
    fs::rename(moved, module_);
    before = lastLogId();
    reloadFully();
    texts = said(before);
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("the panel was reloaded"), std::string::npos) << texts.back();
    EXPECT_EQ(gaugeCount(), gauges);
}

// What stands in place of a module file or a picture and is not a file fails the reload by its name,
// before anything is switched: the running panel, its copy and its gauges stay.
TEST_F(BenchReload, WhatIsNotAFileFailsTheReloadByNameAndLeavesThePanelRunning) {
    // The gauge count and the running copy, both of which must stay through every case.
    const std::size_t gauges = gaugeCount();
    const fs::path running = runningCopy();
    // Another module, VeskarZ3V7, and its picture folder; the cases replace its file or add
    // entries among its pictures.
    const fs::path module = modules_.path / ("VeskarZ3V7" + kModuleExtension), pictures = modules_.path / "VeskarZ3V7.bitmaps";
    fs::create_directories(pictures);
    const fs::path moved = modules_.path / "VeskarZ3V7.saved";
    // Each case makes something that is not a plain file, names the text the reload must give, and
    // undoes what it made before the next case.
    const struct {
        const char* what;
        std::function<void()> make, undo;
        std::string said;
    } cases[] = {
        {"a FIFO in place of the module", [&] { fs::rename(module, moved); ASSERT_EQ(::mkfifo(module.c_str(), 0600), 0); },
         [&] { fs::remove(module); fs::rename(moved, module); }, "VeskarZ3V7" + kModuleExtension + " is a FIFO, not a file"},
        {"a link to /dev/zero in place of the module", [&] { fs::rename(module, moved); fs::create_symlink("/dev/zero", module); },
         [&] { fs::remove(module); fs::rename(moved, module); }, "VeskarZ3V7" + kModuleExtension + " is a link to a device, not to a file"},
        {"a FIFO among the pictures", [&] { ASSERT_EQ(::mkfifo((pictures / "0x9999.bmp").c_str(), 0600), 0); },
         [&] { fs::remove(pictures / "0x9999.bmp"); }, "VeskarZ3V7.bitmaps/0x9999.bmp is a FIFO, not a file"},
        {"a dangling link among the pictures", [&] { fs::create_symlink(modules_.path / "gone.bmp", pictures / "0x9998.bmp"); },
         [&] { fs::remove(pictures / "0x9998.bmp"); }, "VeskarZ3V7.bitmaps/0x9998.bmp is a link to nothing, not to a file"},
    };
    // touchModule changes the time of VeskarZ3V5 so that a look happens; the failure reported is
    // the one found in VeskarZ3V7.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        each.make();
        const auto before = lastLogId();
        touchModule();
        EXPECT_NO_THROW(reloadFully());
        const auto texts = said(before);
        ASSERT_EQ(texts.size(), 1u);
        // The message names the path that is not a file and says what it is.
        EXPECT_NE(texts[0].find("changed and could not be loaded: " + each.said), std::string::npos) << texts[0];
        EXPECT_NE(texts[0].find("the modules loaded last run on as they were"), std::string::npos) << texts[0];
        EXPECT_EQ(gaugeCount(), gauges);
        EXPECT_TRUE(fs::exists(running / ("VeskarZ3V7" + kModuleExtension))) << "the running copy stays whole";
        // The copies folder holds only the running copy: the failed copy is not left half made.
        EXPECT_EQ(std::distance(fs::directory_iterator(session_->copiesFolder()), fs::directory_iterator()), 1) << "no half-made copy is left";
        // Put back before the next case, so each case has only its own problem.
        each.undo();
    }
    // With every case undone, a change loads normally.
    const auto before = lastLogId();
    touchModule();
    reloadFully();
    ASSERT_EQ(said(before).size(), 1u);
    EXPECT_NE(said(before)[0].find("the panel was reloaded"), std::string::npos) << said(before)[0];
    EXPECT_EQ(gaugeCount(), gauges);
}

// SIGTERM ends `gaugehost serve` in order, its private copies of the modules going with it; and a
// bench that starts removes the copies of benches that no longer run.
TEST(ServeCommand, EndsOnSigtermLeavingNoCopiesAndRemovesThoseOfEndedBenches) {
    ScratchFolder temporary("serve_signal");
    // The copies of a bench whose process has ended: a process number past the largest the system
    // gives, which no process can have (an ended child's number may be given again meanwhile).
    const long ended = std::stol(readBytes("/proc/sys/kernel/pid_max")) + 1;
    // A folder of copies named as a serve bench names its own, for the bench started below to find
    // and remove.
    const fs::path stale = temporary.path / ("gaugehost-serve-" + std::to_string(ended) + "-1");
    fs::create_directories(stale / "1");
    writeBytes(stale / "1" / ("VeskarZ3V5" + kModuleExtension), "a copy");
    // Counts the folders in the temporary folder whose names start as the bench's copies do; a
    // bool adds 0 or 1.
    const auto copies = [&] {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(temporary.path)) count += entry.path().filename().string().starts_with("gaugehost-serve-");
        return count;
    };

    const fs::path output = temporary.path / "output.txt";
    // TMPDIR points the bench's copies at the scratch folder. exec makes the shell become the
    // bench, so the forked process is the bench itself and SIGTERM reaches it and not a shell.
    const std::string command = "TMPDIR='" + temporary.path.string() + "' exec '" + benchtest::requiredEnvironment("GAUGEHOST_EXECUTABLE") +
                                "' --module-dir '" + benchtest::requiredEnvironment("GAUGE_MODULE_PATH") + "' serve '" +
                                benchtest::sourceFile("modules/panel.cfg").string() + "' --port 0 > '" + output.string() + "' 2>&1";
    const pid_t bench = ::fork();
    // The child runs the command through /bin/sh; if execl returns, it failed, and _exit(127) ends
    // the child without running the parent's cleanup.
    if (bench == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits for up to 600 × 50 ms, about 30 s, until the bench has written its address.
    for (int wait = 0; wait < 600 && readBytes(output).find("http://") == std::string::npos; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_NE(readBytes(output).find("http://"), std::string::npos) << readBytes(output);
    EXPECT_FALSE(fs::exists(stale)) << "the copies of an ended bench are removed at start";
    // Once started, only the bench's own copy folder remains.
    EXPECT_EQ(copies(), 1) << "the bench's own";

    ::kill(bench, SIGTERM);
    int status = 0;
    // Waits for the bench itself; an exit status of 0 shows SIGTERM ended it in order.
    ASSERT_EQ(::waitpid(bench, &status, 0), bench);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readBytes(output);
    // Its own copy is gone with it.
    EXPECT_EQ(copies(), 0) << readBytes(output);
}

}  // namespace

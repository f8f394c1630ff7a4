// The live bench on POSIX: getpid, kill with signal 0, and SO_REUSEADDR, which takes again a port
// left waiting by a bench that ended yet refuses one another program listens on.
#include "serve/serve_platform.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace gaugehost::serve {

long processId() { return ::getpid(); }

bool processRuns(long process) { return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM; }

void listenAlone(boost::asio::ip::tcp::acceptor& acceptor, boost::system::error_code& error) {
    acceptor.set_option(boost::asio::ip::tcp::acceptor::reuse_address(true), error);
}

}  // namespace gaugehost::serve

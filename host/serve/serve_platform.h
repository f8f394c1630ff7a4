// What the live bench asks of its platform, one file a platform chosen by the build:
// serve_platform_posix.cpp and serve_platform_win32.cpp.
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

namespace gaugehost::serve {

// This program's process number.
long processId();
// Whether a process of that number runs now (one this user may not look at counts as running).
bool processRuns(long process);

// The one socket rule that differs by system: the acceptor takes again a port left waiting by a
// bench that ended, yet refuses one another program listens on.
void listenAlone(boost::asio::ip::tcp::acceptor& acceptor, boost::system::error_code& error);

}  // namespace gaugehost::serve

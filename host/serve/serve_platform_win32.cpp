// The live bench on Windows: the C runtime's process number, OpenProcess for whether one runs, and
// SO_EXCLUSIVEADDRUSE, since Windows's SO_REUSEADDR would share a port another program listens on.
#include "serve/serve_platform.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <process.h>
#include <windows.h>

namespace gaugehost::serve {

long processId() { return _getpid(); }

bool processRuns(long process) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool runs = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
    CloseHandle(handle);
    return runs;
}

void listenAlone(boost::asio::ip::tcp::acceptor& acceptor, boost::system::error_code& error) {
    using tcp = boost::asio::ip::tcp;
    struct ExclusiveAddressUse {
        int on = 1;
        int level(const tcp&) const { return SOL_SOCKET; }
        int name(const tcp&) const { return SO_EXCLUSIVEADDRUSE; }
        const void* data(const tcp&) const { return &on; }
        std::size_t size(const tcp&) const { return sizeof on; }
    };
    acceptor.set_option(ExclusiveAddressUse{}, error);
}

}  // namespace gaugehost::serve

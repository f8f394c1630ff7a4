// The gaugehost program's platform on Windows.
#include "cli/program_platform.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace gaugehost::inline cli {

// A length of MAX_PATH means the name was cut short, so that and a failure both give the empty
// path.
std::filesystem::path executableFolder() {
    wchar_t file[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, file, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return {};
    return std::filesystem::path(file).parent_path();
}

// Turns off the system's boxes for critical errors, general faults and unopenable files.
void endOnFaultsWithoutDialogs() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX); }

}  // namespace gaugehost::cli

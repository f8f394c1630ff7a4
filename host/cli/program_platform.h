// What the gaugehost program asks of its platform, one file a platform (program_platform_posix.cpp,
// program_platform_win32.cpp), chosen by the build.
#pragma once

#include <filesystem>

namespace gaugehost::inline cli {

// The folder this program lies in; empty when the system cannot say.
std::filesystem::path executableFolder();

// What separates the folders of a path list such as GAUGE_MODULE_PATH.
#if defined(_WIN32)
inline constexpr char kPathListSeparator = ';';
#else
inline constexpr char kPathListSeparator = ':';
#endif

// A module that faults while it is loaded or run ends this program with its exception code: no
// error box and no debugger waits for a person who is not there. Nothing to do where faults never
// ask a person.
void endOnFaultsWithoutDialogs();

}  // namespace gaugehost::cli

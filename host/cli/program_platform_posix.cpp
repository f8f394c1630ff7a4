// The gaugehost program's platform on the build machine.
#include "cli/program_platform.h"

namespace gaugehost::inline cli {

std::filesystem::path executableFolder() {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

void endOnFaultsWithoutDialogs() {}

}  // namespace gaugehost::cli

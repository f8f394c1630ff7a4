// The scenario reader and runner on any text: every fault is a report line, never a crash.
#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "support/build_paths.h"
#include "fuzz/module_data.h"
#include "scenario/scenario.h"
#include "support/every_gauge.h"

namespace {

std::optional<fuzzsupport::ModuleData> moduleData;

}  // namespace

// Each scenario unloads the modules it loaded, which would unmap their coverage counters under the
// fuzzer: held here they stay mapped, and their data, as loading leaves it, is put back before each
// run, so every scenario starts from fresh module data as after a new load.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const std::string& module : benchtest::moduleNames(benchtest::kModuleList)) {
        const std::string file = std::string(benchtest::kModuleFolder) + "/" + module + ".so";
        if (dlopen(file.c_str(), RTLD_NOW | RTLD_NODELETE) == nullptr) __builtin_trap();
    }
    moduleData.emplace(std::string(benchtest::kModuleFolder) + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const gaugehost::ScenarioOptions options{.moduleFolders = {benchtest::kModuleFolder}, .snapshot = {}};
    moduleData->restore();
    std::ostringstream report;
    gaugehost::runScenario(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.scn", options, report);
    return 0;
}

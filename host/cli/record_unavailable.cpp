// The Windows build has no `record`: libwebp is the build machine's. The command line does not
// offer the subcommand, so asking for it is answered as any unknown subcommand is.
#include "cli/record_command.h"

#include <utility>

namespace gaugehost::inline cli {

RecordCommand::RecordCommand(CLI::App&, std::filesystem::path defaultConfig) : defaultConfig_(std::move(defaultConfig)) {}

std::optional<int> RecordCommand::run(const ModuleFolders&) const { return std::nullopt; }

}  // namespace gaugehost::cli

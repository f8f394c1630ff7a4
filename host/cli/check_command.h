// gaugehost's `check` subcommand: a panel configuration held against what its gauges really do.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "loader/module_files.h"

namespace CLI {
class App;
}

namespace gaugehost::inline cli {

class CheckCommand {
public:
    // Adds the subcommand to the command line.
    explicit CheckCommand(CLI::App& app);
    CheckCommand(const CheckCommand&) = delete;
    CheckCommand& operator=(const CheckCommand&) = delete;

    // 0 without findings, 1 with some, 2 for a configuration that cannot be read at all; nullopt
    // when the command line chose another subcommand.
    std::optional<int> run(const ModuleFolders& moduleFolders) const;

private:
    CLI::App* check_ = nullptr;
    std::string config_;
    std::vector<std::string> knownModules_;
    bool json_ = false;
    bool strict_ = false;
};

}  // namespace gaugehost::cli

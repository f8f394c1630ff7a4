// gaugehost's `serve` subcommand: the live bench in a browser.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loader/module_files.h"

namespace CLI {
class App;
}

namespace gaugehost::inline cli {

class ServeCommand {
public:
    // Adds the subcommand to the command line; `defaultConfig` is served when none is named.
    ServeCommand(CLI::App& app, std::filesystem::path defaultConfig);
    ServeCommand(const ServeCommand&) = delete;
    ServeCommand& operator=(const ServeCommand&) = delete;

    // Serves until the process is stopped; nullopt when the command line chose another subcommand.
    std::optional<int> run(const ModuleFolders& moduleFolders) const;

private:
    CLI::App* serve_ = nullptr;
    std::filesystem::path defaultConfig_;
    std::string config_;
    std::string address_ = "127.0.0.1";
    int port_ = 8018;
    bool noModel_ = false;
    std::vector<std::string> scenarioFolders_;
};

}  // namespace gaugehost::cli

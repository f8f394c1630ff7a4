// gaugehost's `record` subcommand: a scenario run and written as an animated picture, a frame each
// update cycle at the simulator's 18 pictures a second. The build machine's program has it
// (record_command.cpp, through libwebp); the Windows build has no `record` (record_unavailable.cpp).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "loader/module_files.h"
#include "render/webp_animation.h"  // kRecordedFramesPerSecond

namespace CLI {
class App;
}

namespace gaugehost::inline cli {


class RecordCommand {
public:
    // Adds the subcommand to the command line; `defaultConfig` holds the windows when none is named.
    RecordCommand(CLI::App& app, std::filesystem::path defaultConfig);
    RecordCommand(const RecordCommand&) = delete;
    RecordCommand& operator=(const RecordCommand&) = delete;

    // nullopt when the command line chose another subcommand.
    std::optional<int> run(const ModuleFolders& moduleFolders) const;

private:
    CLI::App* record_ = nullptr;
    std::filesystem::path defaultConfig_;
    std::string scenario_;
    std::string config_;
    std::string window_;
    std::string gauge_;
    std::string output_;
    int from_ = 1;
    int to_ = 0;  // 0: to the end
    double scale_ = 1;
    double speed_ = 1;
    bool captions_ = false;
};

}  // namespace gaugehost::cli

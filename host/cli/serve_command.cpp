/*
 * Adds the `serve` subcommand's options to the command line. When `serve` is the subcommand
 * chosen, run builds a bench session from the module folders and the configuration, gives it the
 * scenario folders, and hands it to a server. The server binds the address and port, the URL is
 * printed, and the server runs until the process is stopped.
 */
#include "cli/serve_command.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <utility>

#include "serve/bench_server.h"

namespace gaugehost::inline cli {

ServeCommand::ServeCommand(CLI::App& app, std::filesystem::path defaultConfig) : defaultConfig_(std::move(defaultConfig)) {
    serve_ = app.add_subcommand("serve", "run a panel configuration live in a browser: click, hold and drag the gauges, "
                                         "inspect and set variables, watch the events, save the session as a scenario");
    serve_->add_option("config", config_, "panel configuration (panel.cfg)")->default_str(defaultConfig_.string());
    serve_->add_option("--port", port_, "TCP port; 0 takes any free port")->check(CLI::Range(0, 65535))->capture_default_str();
    serve_->add_option("--address", address_,
                       "address to listen on; another than this machine's own lets other machines drive the bench, "
                       "which then answers requests addressed to that address only")
        ->capture_default_str();
    serve_->add_flag("--no-model", noModel_, "the aircraft model does not answer the gauges' key events");
    serve_->add_option("--scenarios", scenarioFolders_, "a folder whose scenarios the page offers for its timeline (repeatable), "
                                                        "e.g. tests/scenarios and tests/pictures");
    serve_->footer("Example: gaugehost serve modules/panel.cfg --port 8018 --scenarios tests/scenarios --scenarios tests/pictures\n");
}

std::optional<int> ServeCommand::run(const ModuleFolders& moduleFolders) const {
    if (!*serve_) return std::nullopt;
    // The aircraft model answers key events unless --no-model was given.
    serve::BenchSession session(moduleFolders, config_.empty() ? defaultConfig_ : std::filesystem::path(config_), !noModel_);
    session.setScenarioFolders({scenarioFolders_.begin(), scenarioFolders_.end()});
    serve::BenchServer server(session);
    // The port bound is returned, so with --port 0 the printed URL shows the free port actually
    // taken.
    const int port = server.bind(address_, port_);
    const std::string host = address_.find(':') != std::string::npos ? "[" + address_ + "]" : address_;
    std::cout << "gaugehost serve: http://" << host << ":" << port << "/ (Ctrl-C stops)" << std::endl;
    server.run();
    return 0;
}

}  // namespace gaugehost::cli

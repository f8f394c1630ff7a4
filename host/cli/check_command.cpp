/*
 * Implements the check subcommand. The constructor registers it and its options with CLI11,
 * binding them to the members, and run reads those members once the command line is parsed. run
 * reads the configuration, takes the findings from checkPanelConfig, and reports each as a warning
 * or an error depending on --strict, either as one JSON document or as lines of "file:line:
 * severity: message [kind]" with a summary. Only the findings counted as errors decide the exit
 * status.
 */
#include "cli/check_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>

#include "base/host_error.h"
#include "panel/panel_check.h"

namespace gaugehost::inline cli {

CheckCommand::CheckCommand(CLI::App& app) {
    check_ = app.add_subcommand("check", "hold a panel configuration against what its gauges do: windows they open that no "
                                         "[WindowNN] declares, windows nothing opens, gauges outside their window or over "
                                         "another's mouse areas, unknown names, backgrounds and titles");
    check_->add_option("config", config_, "panel configuration (panel.cfg)")->required()->check(CLI::ExistingFile);
    check_->add_option("--known-module", knownModules_,
                       "a module the simulator provides, not the bench (repeatable): its gauges are not checked");
    check_->add_flag("--json", json_, "print the findings as JSON for tools");
    check_->add_flag("--strict", strict_, "lines the simulator passes over or corrects (panel's warnings) are findings too");
    check_->footer("Exit status: 0 without findings, 1 with findings, 2 for a command line that cannot be followed.\n"
                   "Example: gaugehost check modules/panel.cfg --known-module ATTITUDE\n");
}

std::optional<int> CheckCommand::run(const ModuleFolders& moduleFolders) const {
    // The subcommand object tests true only when the command line named it; otherwise the caller
    // goes on to another command's run.
    if (!*check_) return std::nullopt;
    PanelConfig config;
    try {
        config = readPanelConfig(config_);
    } catch (const HostError& error) {
        std::cerr << "gaugehost check: " << error.what() << '\n';
        return 2;
    }
    const std::vector<PanelFinding> findings = checkPanelConfig(config, moduleFolders, knownModules_);
    std::size_t counted = 0;
    // Without --strict a warning is shown but not counted: of three findings, one a warning, two
    // are counted and decide the exit status.
    for (const PanelFinding& finding : findings) counted += finding.warning && !strict_ ? 0 : 1;
    if (json_) {
        nlohmann::json list = nlohmann::json::array();
        for (const PanelFinding& finding : findings) {
            list.push_back({{"line", finding.line},
                            {"kind", finding.kind},
                            {"severity", finding.warning && !strict_ ? "warning" : "error"},
                            {"message", finding.message}});
        }
        std::cout << nlohmann::json{{"file", config.fileName}, {"findings", list}, {"errors", counted}}.dump(2) << '\n';
    } else {
        for (const PanelFinding& finding : findings) {
            std::cout << config.fileName << ':' << finding.line << ": " << (finding.warning && !strict_ ? "warning" : "error")
                      << ": " << finding.message << " [" << finding.kind << "]\n";
        }
        // The summary gives the counted findings and, apart, the warnings left uncounted; under
        // --strict counted equals findings.size(), so no warnings part is printed.
        std::cout << config.fileName << ": " << (counted == 0 ? std::string("no findings") : std::to_string(counted) + (counted == 1 ? " finding" : " findings"))
                  << (findings.size() > counted ? ", " + std::to_string(findings.size() - counted) + " warnings" : std::string()) << '\n';
    }
    return counted == 0 ? 0 : 1;
}

}  // namespace gaugehost::cli

// Running scenarios: every line is read into a step before anything runs, so a mistyped line is
// reported without running the file; then the steps run in order until an error ends them.
#include "scenario/scenario.h"

#include <fstream>
#include <sstream>

#include "scenario/scenario_steps.h"

namespace gaugehost::inline scenario {

// Joins the words of a table with ", " in table order, for the list an unknown command reports.
std::string wordsOf(std::span<const StepReader> table) {
    std::string words;
    for (const StepReader& reader : table) words += (words.empty() ? "" : ", ") + std::string(reader.word);
    return words;
}

// An exact, case-sensitive match on the table's word; null when none matches.
const StepReader* readerFor(std::span<const StepReader> table, const std::string& word) {
    for (const StepReader& reader : table) {
        if (word == reader.word) return &reader;
    }
    return nullptr;
}

// Each entry gives its syntax on one line and its meaning indented below it, commands first and
// expectations after.
std::string scenarioLanguageHelp() {
    std::string help = "Scenario commands:\n";
    auto list = [&help](std::span<const scenario::StepReader> table) {
        for (const scenario::StepReader& reader : table) {
            help += "  " + std::string(reader.syntax) + "\n      " + reader.meaning + "\n";
        }
    };
    list(scenario::commands());
    help += "Expectations:\n";
    list(scenario::expectations());
    return help;
}

// Reads the whole text into steps; a ScenarioFault thrown by any line's reader ends the reading
// with no step run.
std::vector<ReadStep> readSteps(std::string_view text, const std::string& fileName) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
    std::vector<ReadStep> steps;
    // One alias set for the whole file, so a name a gauge line defines is known to the lines after
    // it.
    std::set<std::string> aliases;
    std::istringstream lines{std::string(text)};
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        const Location at{fileName, lineNumber, 1};
        auto tokens = tokenize(line, at);
        // Lines that yield no tokens make no step, yet still count for the line numbers of later
        // lines.
        if (tokens.empty()) continue;
        // Noted per step from its first word, for reporting the line as an expectation.
        const bool expectation = tokens.front().text == "expect";
        LineReader reader(std::move(tokens), at, aliases);
        // Where the step starts, taken before its reader moves on: the step's errors stand there.
        const Location start = reader.here();
        steps.push_back({start, readCommand(reader), line, expectation});
    }
    return steps;
}

ScenarioResult runScenario(std::string_view text, const std::string& fileName, const ScenarioOptions& options,
                           std::ostream& report) {
    // Reports the message as file:line:column, adds it as an error check and counts one failure on
    // whatever result it is given.
    const auto fail = [&](const Location& at, const std::string& message, ScenarioResult result) {
        report << at.text() << ": " << message << '\n';
        result.checks.push_back({.where = at.text(), .expected = message, .got = {}, .error = true, .image = {}});
        ++result.failed;
        return result;
    };
    std::vector<ReadStep> steps;
    try {
        steps = readSteps(text, fileName);
    } catch (const ScenarioFault& fault) {
        // A line that cannot be read fails the whole file at that line, before any step has run.
        return fail(fault.at, fault.what(), {});
    }
    // A file with only empty lines fails at its first line.
    if (steps.empty()) return fail({fileName, 1, 1}, "the scenario holds no command", {});

    Runner run(options, report);
    for (const auto& [at, step, line, expectation] : steps) {
        try {
            // The recording hook sees each step's line number and text before the step runs.
            if (options.beforeStep) options.beforeStep(at.line, line);
            step(run);
        } catch (const std::exception& error) {
            // Any exception ends the scenario; the checks and counts gathered so far are kept and
            // the error is added as one failure.
            return fail(at, error.what(), std::move(run.result));
        }
    }
    return run.result;
}

ScenarioResult runScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options, std::ostream& report) {
    const auto refuse = [&](const std::string& message) {
        report << file.string() << ": " << message << '\n';
        return ScenarioResult{.passed = 0, .failed = 1, .checks = {{.where = file.string(), .expected = message, .got = {}, .error = true, .image = {}}}};
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return refuse("not a scenario file (not a regular file)");
    // file_size reports its failure in `error` instead of throwing; it is checked on the next
    // line.
    const auto size = std::filesystem::file_size(file, error);
    if (error) return refuse("cannot read the scenario file: " + error.message());
    if (size > kLargestScenarioFile) {
        return refuse("a scenario file of " + std::to_string(size) + " bytes; at most " + std::to_string(kLargestScenarioFile) +
                      " are read");
    }
    std::ifstream in(file, std::ios::binary);
    // Exactly the size found, so a file that grows meanwhile is never read past the limit.
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size))) return refuse("cannot read the scenario file");
    ScenarioOptions own = options;
    // A given snapshot folder is kept; only an empty one falls back to the scenario file's folder.
    // Picture files are always relative to that folder.
    if (own.snapshotFolder.empty()) own.snapshotFolder = file.parent_path();
    own.scenarioFolder = file.parent_path();
    return runScenario(text, file.string(), own, report);
}

}  // namespace gaugehost::scenario

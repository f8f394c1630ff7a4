// `gaugehost run` over many files: a line of counts per file, the total, and a JUnit XML report
// for CI — one test suite a file, one test case an expectation or error.
#include <fstream>

#include "base/host_error.h"
#include "base/text.h"
#include "scenario/scenario.h"

namespace gaugehost::inline scenario {
namespace {

// One file's name beside its result, kept in the order the files were run.
struct FileResult {
    std::string file;
    ScenarioResult result;
};

void writeJUnit(const std::vector<FileResult>& files, const std::filesystem::path& path) {
    // Binary mode writes each \n as it stands, without line-end translation.
    std::ofstream out(path, std::ios::binary);
    if (!out) throw HostError("cannot write the JUnit report " + path.string());
    // The totals are summed before any suite is written, because they go in the opening tag of the
    // root element.
    int tests = 0, failures = 0;
    for (const auto& [file, result] : files) {
        tests += result.passed + result.failed;
        failures += result.failed;
    }
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<testsuites name=\"gaugehost run\" tests=\"" << tests << "\" failures=\"" << failures << "\">\n";
    for (const auto& [file, result] : files) {
        out << "  <testsuite name=\"" << markupEscaped(file) << "\" tests=\"" << result.passed + result.failed
            << "\" failures=\"" << result.failed << "\">\n";
        for (const ScenarioCheck& check : result.checks) {
            // Every text is escaped, since file names and expectations may hold quotes, ampersands
            // or angle brackets.
            out << "    <testcase classname=\"" << markupEscaped(file) << "\" name=\"" << markupEscaped(check.where + ": " + check.expected)
                << "\"";
            // error is tested before got, so a check flagged as an error is reported as type
            // "error" with its expected text as the message.
            if (check.error) {
                out << ">\n      <failure type=\"error\" message=\"" << markupEscaped(check.expected) << "\"/>\n    </testcase>\n";
            } else if (!check.got.empty()) {
                out << ">\n      <failure type=\"expectation\" message=\"" << markupEscaped("expected " + check.expected + ", got " + check.got)
                    << "\"/>\n";
                // A failed picture's files, in the attachment form CI servers pick up.
                if (check.image) {
                    out << "      <system-out>";
                    for (const auto* picture : {&check.image->picture, &check.image->actual, &check.image->diff}) {
                        // An empty path is left out, so a file that was never written adds no
                        // attachment line.
                        if (!picture->empty()) out << "[[ATTACHMENT|" << markupEscaped(picture->string()) << "]]\n";
                    }
                    out << "</system-out>\n";
                }
                out << "    </testcase>\n";
            } else {
                // A check that held closes as an empty element.
                out << "/>\n";
            }
        }
        out << "  </testsuite>\n";
    }
    out << "</testsuites>\n";
    // The flush catches a write error that the check on opening could not see, such as a full
    // disk.
    if (!out.flush()) throw HostError("cannot write the JUnit report " + path.string());
}

std::string counts(const ScenarioResult& result) {
    return std::to_string(result.passed) + " passed, " + std::to_string(result.failed) + " failed";
}

}  // namespace

int runScenarioFiles(const std::vector<std::string>& files, const ScenarioOptions& options, std::ostream& report,
                     const std::filesystem::path& junitFile, const std::filesystem::path& htmlFile) {
    std::vector<FileResult> results;
    ScenarioResult total;
    for (const auto& file : files) {
        // Each file's own report lines go to the same stream, before its line of counts.
        auto result = runScenarioFile(file, options, report);
        report << file << ": " << counts(result) << '\n';
        total.passed += result.passed;
        total.failed += result.failed;
        results.push_back({file, std::move(result)});
    }
    report << counts(total) << '\n';
    // An empty path means the report was not asked for.
    if (!junitFile.empty()) writeJUnit(results, junitFile);
    if (!htmlFile.empty()) {
        std::vector<ImageReportEntry> failures;
        for (const auto& [file, result] : results) {
            for (const ScenarioCheck& check : result.checks) {
                // Only checks that carry image files are listed on the page.
                if (check.image) failures.push_back({check.where, "expected " + check.expected + ", got " + check.got, *check.image});
            }
        }
        // The page is written even when no image check failed, with an empty list.
        writeImageReport(failures, htmlFile);
    }
    // Exit status 0 only when no file had a failed check, else 1.
    return total.failed == 0 ? 0 : 1;
}

}  // namespace gaugehost::scenario

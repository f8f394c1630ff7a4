// Picture tests: a gauge or a panel window as the bench draws it, held against a PNG file kept
// beside the scenario. What is compared and how far a drawing may stray lives here, for both the
// scenario language and `gaugehost panel --compare`; the drawing itself is gaugehost's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gaugehost::inline runtime {
class PanelHost;
class GaugeInstance;
}  // namespace gaugehost::runtime

namespace gaugehost::inline scenario {

// How far a drawing may stray from its picture. A pixel differs when one of its channels differs
// by more than `levels` (of 255): colour channels are taken as they show over black (multiplied by
// the pixel's alpha), so two fully transparent pixels never differ; alpha is taken as it is. The
// drawing holds when at most `pixels` pixels differ. The defaults let through only the rounding of
// a last bit that no eye can see, and no pixel more.
struct ImageTolerance {
    static constexpr int kDefaultLevels = 2;
    static constexpr std::int64_t kDefaultPixels = 0;
    int levels = kDefaultLevels;
    std::int64_t pixels = kDefaultPixels;
};

// One drawing against one picture file.
struct ImageExpectation {
    std::filesystem::path picture;  // the PNG the drawing must look like
    std::filesystem::path actual;   // where the drawing goes when it does not: …/NAME.actual.png
    std::filesystem::path diff;     // and the picture of where it differs: …/NAME.diff.png
    ImageTolerance tolerance;
    bool update = false;  // write the drawing over a picture that is missing or differs, in place of failing
};

// What came of it. `got` says what differs: the count of pixels and their bounding box, or why the
// picture could not be read, or that the sizes differ. Files written are named in the fields.
struct ImageVerdict {
    bool held = false;
    std::string got;
    std::optional<std::filesystem::path> actualWritten, diffWritten;
    std::optional<std::filesystem::path> updated;  // the picture written under `update`
};

// Draws the gauge as it stands and holds it against the picture; gaugehost provides it.
using ImageChecker = std::function<ImageVerdict(PanelHost&, GaugeInstance&, const ImageExpectation&)>;

// The files of a failed image expectation, for the HTML report.
struct ImageFailure {
    std::filesystem::path picture, actual, diff;
};

// A failed image expectation as the HTML report lists it.
struct ImageReportEntry {
    std::string where;    // file:line:column
    std::string message;  // the report line after the location
    ImageFailure files;
};

// One page with the expected picture, the drawing and the diff side by side for every entry; files
// are linked relative to the page. Throws HostError naming the page when it cannot be written.
void writeImageReport(const std::vector<ImageReportEntry>& failures, const std::filesystem::path& page);

}  // namespace gaugehost::scenario

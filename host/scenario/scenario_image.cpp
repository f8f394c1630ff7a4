// `expect image`: a gauge as `gaugehost render` draws it, held against a PNG beside the scenario;
// and the HTML page that shows every failed one.
#include "scenario/scenario_image.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <limits>

#include "base/host_error.h"
#include "base/text.h"
#include "scenario/picture_diff_page.h"
#include "scenario/scenario_steps.h"

namespace gaugehost::inline scenario {namespace {

bool isPngName(const std::string& file) {
    // Names shorter than four characters cannot end in ".png".
    if (file.size() < 4) return false;
    std::string extension = file.substr(file.size() - 4);
    // Lower-cased through unsigned char, so "FUEL.PNG" is accepted like "fuel.png".
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return extension == ".png";
}

// FILE.png as FILE.<kind>.png in the output folder, keeping the folders of a relative FILE so that
// pictures of the same name in different folders never meet.
std::filesystem::path besidePicture(const std::filesystem::path& folder, const std::filesystem::path& file, const char* kind) {
    // An absolute file keeps only its name; a relative one keeps its folders. With folder out,
    // file dials/fuel.png and kind diff, the result is out/dials/fuel.diff.png.
    const std::filesystem::path relative = file.is_absolute() ? file.filename() : file;
    return folder / relative.parent_path() / (relative.stem().string() + "." + kind + ".png");
}

std::string toleranceText(const ImageTolerance& tolerance) {
    // Singular and plural are chosen separately, so levels 1 and pixels 0 give "within 1 level, 0
    // pixels".
    return "within " + std::to_string(tolerance.levels) + (tolerance.levels == 1 ? " level" : " levels") + ", " +
           std::to_string(tolerance.pixels) + (tolerance.pixels == 1 ? " pixel" : " pixels");
}

}  // namespace

Step readImageExpectation(LineReader& in, const Location& at, const std::string&) {
    const std::string alias = in.alias();
    in.mark("=");
    const Token& name = in.take("a PNG file");
    // An unquoted token starting with =, ~, a comma or a parenthesis is taken as punctuation, not
    // a file, and is refused. Quoting the name lets it start with one of these. The name must also
    // end in .png.
    if ((!name.quoted && std::string("=~,()").find(name.text[0]) != std::string::npos) || !isPngName(name.text)) {
        in.failAt(name, "expected a PNG file (FILE.png), found " + quotedText(name.text));
    }
    const std::string file = name.text;
    ImageTolerance tolerance;
    if (in.accept("~")) {
        // Levels range from 0 to 255, and the pixel count may follow only if the line goes on.
        // Whatever is not given keeps ImageTolerance's own value.
        tolerance.levels = static_cast<int>(in.whole("a channel difference in levels", 0, 255));
        if (!in.atEnd()) tolerance.pixels = in.whole("a number of pixels", 0, std::numeric_limits<std::int32_t>::max());
    }
    in.end();
    return [=](Runner& run) {
        // Drawing comes from the runner's checkImage, so a runner without it fails only when an
        // image step actually runs.
        if (!run.options.checkImage) throw HostError("this scenario runner cannot draw; expect image needs gaugehost's run");
        // Written pictures go to the failed-picture folder, or to the snapshot folder when no
        // failed-picture folder is set.
        const std::filesystem::path& failed =
            run.options.failedPictureFolder.empty() ? run.options.snapshotFolder : run.options.failedPictureFolder;
        const ImageExpectation expectation{
            .picture = run.options.scenarioFolder / file,
            .actual = besidePicture(failed, file, "actual"),
            .diff = besidePicture(failed, file, "diff"),
            .tolerance = tolerance,
            .update = run.options.updateImages,
        };
        const ImageVerdict verdict = run.options.checkImage(run.host, run.gauge(alias), expectation);
        // In update mode the host writes the picture, and the report names the file written and
        // what was found.
        if (verdict.updated) run.report << at.text() << ": wrote " << verdict.updated->string() << " (" << verdict.got << ")\n";
        run.check(verdict.held, at, "image of " + alias + " like " + file + " (" + toleranceText(tolerance) + ")", verdict.got);
        if (!verdict.held) {
            // Attaches the pictures to the check that run.check just added. A picture that was not
            // written becomes an empty path, which the report shows as "none written".
            run.result.checks.back().image = ImageFailure{.picture = expectation.picture,
                                                          .actual = verdict.actualWritten.value_or(std::filesystem::path()),
                                                          .diff = verdict.diffWritten.value_or(std::filesystem::path())};
        }
    };
}

namespace {

// A file as the page links it: relative to the page's folder, each byte outside the plain ones
// percent-encoded.
std::string linkTo(const std::filesystem::path& file, const std::filesystem::path& pageFolder) {
    std::error_code error;
    // If making either path absolute fails, or the relative path comes out empty, the absolute
    // path is linked instead.
    const auto absoluteFile = std::filesystem::absolute(file, error);
    std::filesystem::path shown = absoluteFile;
    if (!error) {
        const auto relative = absoluteFile.lexically_relative(std::filesystem::absolute(pageFolder, error));
        if (!error && !relative.empty()) shown = relative;
    }
    std::string link;
    for (const unsigned char c : shown.generic_string()) {
        // Letters, digits and -._~/ pass through unchanged. Every other byte becomes % plus two
        // hex digits, high nibble first, so a space becomes "%20".
        if (std::isalnum(c) || std::string_view("-._~/").find(static_cast<char>(c)) != std::string_view::npos) {
            link += static_cast<char>(c);
        } else {
            constexpr char kDigits[] = "0123456789ABCDEF";
            link += '%';
            link += kDigits[c >> 4];
            link += kDigits[c & 0xF];
        }
    }
    return link;
}

}  // namespace

void writeImageReport(const std::vector<ImageReportEntry>& failures, const std::filesystem::path& page) {
    // Opened in binary mode so the "\n" line ends are written as they are.
    std::ofstream out(page, std::ios::binary);
    if (!out) throw HostError("cannot write the HTML report " + page.string());
    // A page given without a folder links relative to the current folder.
    const std::filesystem::path folder = page.parent_path().empty() ? std::filesystem::path(".") : page.parent_path();
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>gaugehost run: pictures</title>\n"
        << "<style>\n"
           "body { font-family: sans-serif; background: #f4f4f4; margin: 1em; }\n"
           "section { background: #fff; border: 1px solid #ccc; padding: 0.5em 1em; margin-bottom: 1em; }\n"
           "h2 { font-size: 1em; font-family: monospace; }\n"
           ".row { display: flex; gap: 1em; align-items: flex-start; flex-wrap: wrap; }\n"
           "figure { margin: 0; }\n"
           "figcaption { font-size: 0.85em; color: #444; }\n"
           "img { border: 1px solid #999; image-rendering: pixelated; max-width: 100%; min-width: 160px; height: auto;\n"
           "      background: repeating-conic-gradient(#ddd 0 25%, #fff 0 50%) 0 0 / 16px 16px; }\n"
           "</style>\n<style>\n" << kPictureDiffStyle << "\n.picture-diff { background: #202124; color: #ddd; padding: 6px; }\n</style>\n</head>\n<body>\n";
    // The heading counts the failures, using the singular for exactly one.
    out << "<h1>" << (failures.empty() ? "Every image expectation held" : std::to_string(failures.size()) +
                                                                               (failures.size() == 1 ? " image expectation failed"
                                                                                                     : " image expectations failed"))
        << "</h1>\n";
    for (const ImageReportEntry& entry : failures) {
        // With the three pictures, the page's script shows them as the live bench does: zoom and flip.
        std::error_code error;
        // Only when all three files exist as regular files does the row get data attributes. Those
        // rows are the only ones the script's `.row[data-diff]` selector picks up. The error_code
        // keeps a bad path from throwing.
        const bool three = std::ranges::all_of(std::array{&entry.files.picture, &entry.files.actual, &entry.files.diff},
                                               [&](const auto* file) { return !file->empty() && std::filesystem::is_regular_file(*file, error); });
        out << "<section>\n<h2>" << markupEscaped(entry.where) << "</h2>\n<p>" << markupEscaped(entry.message) << "</p>\n<div class=\"row\"";
        if (three) {
            out << " data-expected=\"" << markupEscaped(linkTo(entry.files.picture, folder)) << "\" data-actual=\""
                << markupEscaped(linkTo(entry.files.actual, folder)) << "\" data-diff=\"" << markupEscaped(linkTo(entry.files.diff, folder)) << "\"";
        }
        out << ">\n";
        const std::pair<const char*, const std::filesystem::path*> pictures[] = {
            {"expected", &entry.files.picture}, {"actual", &entry.files.actual}, {"diff", &entry.files.diff}};
        for (const auto& [caption, file] : pictures) {
            out << "<figure>";
            // A picture that could not be read or written is named, not linked.
            std::error_code error;
            // Each figure gets an image only if its file exists; the caption still names the path.
            if (!file->empty() && std::filesystem::is_regular_file(*file, error)) {
                out << "<img src=\"" << markupEscaped(linkTo(*file, folder)) << "\" alt=\"" << caption << "\">";
            }
            out << "<figcaption>" << caption << ": " << markupEscaped(file->empty() ? "none written" : file->string())
                << "</figcaption></figure>\n";
        }
        out << "</div>\n</section>\n";
    }
    // Runs the shared picture-diff script on each row that has all three pictures, starting at
    // zoom 1.
    out << "<script>\n" << kPictureDiffScript
        << "\nfor (const row of document.querySelectorAll(\".row[data-diff]\")) {\n"
           "  const sources = { expected: row.dataset.expected, actual: row.dataset.actual, diff: row.dataset.diff };\n"
           "  pictureDiff(row, sources, { zoom: \"1\" });\n}\n</script>\n";
    out << "</body>\n</html>\n";
    // Flushing reports any write that failed on the way, so a partly written page raises the same
    // error as one that could not be opened.
    if (!out.flush()) throw HostError("cannot write the HTML report " + page.string());
}

}  // namespace gaugehost::scenario

// Checks every built gauge module file against what the host needs to load it:
// a 32-bit DLL with the two data exports, no run-time DLLs beyond the system's,
// the gauge version resource, and exactly the pictures the picture generator made.
//
// Configured by the environment:
//   GAUGE_DIST_DIR     folder holding <Module>.gau
//   GAUGE_PICTURE_DIR  folder holding <Module>.bitmaps/pictures.txt
//   GAUGE_MODULES      comma-separated module names, e.g. VeskarZ3V3,VeskarZ3V5
#include "base/hex_text.h"
#include "base/host_error.h"
#include "loader/pe_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each help text is streamed after a failed expectation, so a run without configuration says which
// environment variable to set and what it should hold.
constexpr const char* kDistHelp = "set GAUGE_DIST_DIR to the folder holding the built <Module>.gau files";
constexpr const char* kPictureHelp = "set GAUGE_PICTURE_DIR to the folder holding <Module>.bitmaps/pictures.txt";
constexpr const char* kModulesHelp =
    "set GAUGE_MODULES to the comma-separated module names to check, e.g. VeskarZ3V3,VeskarZ3V5";

// Language id every bitmap resource must carry at the language level of the resource tree. It is
// compared with isNumber, so a named language entry never matches.
constexpr std::uint32_t kLanguageEnglishUs = 1033;

// Returns nothing both when the variable is unset and when it is set to an empty string, so
// callers treat the two alike and know any value has at least one character.
std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::string trimmed(const std::string& text) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching isspace as negative values,
    // which the C library does not accept.
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    // base() of the reverse iterator points one past the last non-space character. For "  Z3 "
    // first lands on 'Z' and last just after '3', giving "Z3". For an all-space text first is
    // end() and last is begin(), so the comparison fails and an empty string comes back.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// An unset GAUGE_MODULES gives an empty list. Names are split on commas and trimmed, and empty
// pieces are dropped, so "A, ,B," yields {"A", "B"}. Order and repeats are kept as written.
std::vector<std::string> modulesFromEnvironment() {
    std::vector<std::string> modules;
    std::istringstream list(environmentValue("GAUGE_MODULES").value_or(""));
    for (std::string name; std::getline(list, name, ',');) {
        name = trimmed(name);
        if (!name.empty()) modules.push_back(name);
    }
    return modules;
}

// Binary mode keeps the bytes exactly as on disk. A file that cannot be opened throws
// runtime_error, which SetUp turns into a failure naming the path.
std::vector<std::uint8_t> readFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One line of the picture manifest: the bitmap resource id and the size and depth its DIB header
// must report.
struct ManifestEntry {
    std::uint32_t id = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitCount = 0;
};

// Callers must pass a non-empty token, because front() is read without a check; the
// whitespace-split tokens of readManifest always have at least one character. Every error message
// starts with where.
std::uint32_t parseManifestNumber(const std::string& text, int base, const std::string& where) {
    std::size_t used = 0;
    unsigned long value = 0;
    // stoul would also take a sign; a manifest number never has one.
    if (std::isxdigit(static_cast<unsigned char>(text.front())) != 0) {
        // stoul throws invalid_argument when no digits parse and out_of_range when the value
        // exceeds unsigned long. Both derive from logic_error and are folded into used == 0. The
        // hex-digit test also lets a base-10 field that starts with 'A' through, and stoul then
        // throws for it.
        try {
            value = std::stoul(text, &used, base);
        } catch (const std::logic_error&) {
            used = 0;
        }
    }
    // Three cases are refused: nothing parsed, trailing characters ("12px" in base 10 stops after
    // 2 of its 4 characters), and values above 32 bits where unsigned long is wider. "1A" in base
    // 16 is 26, but "1A" in base 10 parses only "1" and is refused.
    if (used == 0 || used != text.size() || value > 0xffffffffUL) {
        throw std::runtime_error(where + ": \"" + text + "\" is not a valid number");
    }
    return static_cast<std::uint32_t>(value);
}

// One picture a line: "<id in hex> <width> <height> <bits>"; '#' starts a comment.
std::vector<ManifestEntry> readManifest(const fs::path& path) {
    // An unopenable manifest throws runtime_error, which the test catches as std::exception.
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::vector<ManifestEntry> pictures;
    // Ids already read. A repeated id throws, so the manifest side of the sorted id comparison in
    // the test can hold no duplicates.
    std::set<std::uint32_t> seen;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string where = path.string() + " line " + std::to_string(lineNumber);
        // Everything from the first '#' onward is dropped. When a line has no '#', find returns
        // npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::vector<std::string> tokens{std::istream_iterator<std::string>(fields), std::istream_iterator<std::string>()};
        // Blank and comment-only lines yield no tokens and are skipped, but they still count
        // toward the line numbers in messages.
        if (tokens.empty()) continue;
        if (tokens.size() != 4) throw std::runtime_error(where + ": expected \"<id> <width> <height> <bits>\"");
        // The id is hexadecimal and the other fields are decimal: "100 64 32 8" gives id 0x100
        // (256), width 64, height 32 and 8 bits.
        const ManifestEntry picture{parseManifestNumber(tokens[0], 16, where), parseManifestNumber(tokens[1], 10, where),
                                  parseManifestNumber(tokens[2], 10, where), parseManifestNumber(tokens[3], 10, where)};
        if (!seen.insert(picture.id).second) throw std::runtime_error(where + ": picture id listed twice");
        pictures.push_back(picture);
    }
    return pictures;
}

// Lowercases byte by byte so that DLL names compare without regard to case: "KERNEL32.dll" becomes
// "kernel32.dll".
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

using gaugehost::hex;

// Non-fatal expectations let one run report every missing setting at once. The folder checks run
// only for variables that are set.
TEST(GaugeCheckConfiguration, EnvironmentNamesModulesAndFolders) {
    const auto dist = environmentValue("GAUGE_DIST_DIR");
    const auto pictures = environmentValue("GAUGE_PICTURE_DIR");
    EXPECT_TRUE(dist.has_value()) << kDistHelp;
    EXPECT_TRUE(pictures.has_value()) << kPictureHelp;
    EXPECT_FALSE(modulesFromEnvironment().empty()) << kModulesHelp;
    if (dist) {
        EXPECT_TRUE(fs::is_directory(*dist)) << "GAUGE_DIST_DIR " << *dist << " is not a folder";
    }
    if (pictures) {
        EXPECT_TRUE(fs::is_directory(*pictures)) << "GAUGE_PICTURE_DIR " << *pictures << " is not a folder";
    }
}

// One instance runs per module name. SetUp reads and parses <Module>.gau before each test. A fatal
// failure there keeps the test body from running, so the tests use image() without checking it.
class GaugeModuleCheck : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const auto dist = environmentValue("GAUGE_DIST_DIR");
        ASSERT_TRUE(dist.has_value()) << kDistHelp;
        // The file name is the module name plus ".gau", the same text the export directory's DLL
        // name must equal.
        const fs::path path = fs::path(*dist) / (module() + ".gau");
        try {
            bytes_ = readFileBytes(path);
            image_ = gaugehost::readPeImage(bytes_);
        } catch (const std::exception& error) {
            // FAIL() returns from SetUp. Catching std::exception covers both the open failure from
            // readFileBytes and the reader's own errors.
            FAIL() << path.string() << ": " << error.what();
        }
    }

    // The parameter is the module name as listed in GAUGE_MODULES, after trimming.
    const std::string& module() const { return GetParam(); }
    const gaugehost::PeImage& image() const { return image_; }

private:
    std::vector<std::uint8_t> bytes_;  // what the image's resources view
    gaugehost::PeImage image_;
};

TEST_P(GaugeModuleCheck, IsA32BitWindowsDll) {
    // hex() renders the values in the message, so a wrong machine or flag set is readable.
    EXPECT_EQ(image().machine, gaugehost::kMachineI386) << "machine " << hex(image().machine) << " is not i386";
    EXPECT_TRUE(image().isDll()) << "characteristics " << hex(image().characteristics) << " lack the DLL flag";
}

// The export table must hold exactly ImportTable at ordinal 1 and Linkage at ordinal 2, in the
// order the reader lists exports. The export directory's DLL name must equal the file name.
TEST_P(GaugeModuleCheck, ExportsImportTableAndLinkageAsData) {
    EXPECT_EQ(image().exportDllName, module() + ".gau");
    struct Expected {
        const char* name;
        std::uint32_t ordinal;
    };
    const Expected expected[] = {{"ImportTable", 1}, {"Linkage", 2}};
    // ASSERT stops the test before the loop can index past a shorter export list.
    ASSERT_EQ(image().exports.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const gaugehost::PeExport& exported = image().exports[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(exported.name, expected[i].name);
        EXPECT_EQ(exported.ordinal, expected[i].ordinal);
        // Each export must resolve into data rather than into code. On failure the message gives
        // its RVA.
        EXPECT_FALSE(exported.inExecutableSection) << "RVA " << hex(exported.rva) << " lies in code, not data";
    }
}

TEST_P(GaugeModuleCheck, ImportsOnlyDllsEveryWindowsHas) {
    // The names are in lowercase. Each imported DLL name is lowercased before the lookup, so any
    // case the linker wrote still matches.
    const std::set<std::string> systemDlls = {"kernel32.dll", "user32.dll", "msvcrt.dll", "advapi32.dll"};
    // An empty import list fails too.
    EXPECT_FALSE(image().importedDlls.empty()) << "a DLL built by the toolchain imports at least kernel32.dll";
    for (const std::string& dll : image().importedDlls) {
        EXPECT_TRUE(systemDlls.contains(lowercase(dll)))
            << "imports " << dll << ", which the host machine need not have; link the runtimes statically";
    }
}

TEST_P(GaugeModuleCheck, ShipsWithoutDebuggingSections) {
    for (const gaugehost::PeSection& section : image().sections) {
        // COFF stores a section name longer than eight characters as "/" followed by an offset
        // into its string table. That is how long debugging names such as .debug_info appear, so
        // either prefix marks debugging data.
        EXPECT_FALSE(section.name.starts_with(".debug") || section.name.starts_with("/"))
            << "section " << section.name << " (" << section.rawSize << " bytes) belongs in the symbol file, not in what ships";
    }
}

// Code and data, everything beside the pictures and the version, stay small: what the simulator
// maps for each module it loads.
TEST_P(GaugeModuleCheck, CodeAndDataFitIn64KiB) {
    // 64 KiB is 65536 bytes, compared with the sum of every counted section.
    constexpr std::uint64_t kBound = 64 * 1024;
    std::uint64_t total = 0;
    std::string sizes;
    for (const gaugehost::PeSection& section : image().sections) {
        // Debugging sections are the check above's; the pictures and the version are resources.
        if (section.name == ".rsrc" || section.name == ".gnu_debuglink" || section.name.starts_with(".debug")) continue;
        // What the section holds, without the file's alignment padding.
        const std::uint32_t size = section.virtualSize != 0 ? section.virtualSize : section.rawSize;
        // A 64-bit total cannot wrap, however many 32-bit sizes are added. With .text at 40000
        // bytes and .data at 30000 the total is 70000, above 65536, and the message lists each
        // section's name and size.
        total += size;
        sizes += " " + section.name + " " + std::to_string(size);
    }
    EXPECT_LE(total, kBound) << "code and data take " << total << " bytes:" << sizes;
}

// What the runtime's start-up and the frame's text formatting import, and nothing more: nothing
// that opens a file, starts a thread or allocates beyond the start-up's own list of exit routines.
TEST_P(GaugeModuleCheck, ImportsNothingThatOpensFilesOrStartsThreads) {
    // Keys take the form "dll!function", with the DLL name lowercased and the function name kept
    // as written. Functions imported by ordinal appear as "#n" and so never match.
    const std::set<std::string> allowed = {
        // kernel32: start-up, thread-local storage, relocation of the runtime's pointers, the
        // unwinder's registration of its frame tables
        "kernel32.dll!DeleteCriticalSection", "kernel32.dll!EnterCriticalSection", "kernel32.dll!FreeLibrary",
        "kernel32.dll!GetLastError", "kernel32.dll!GetModuleHandleA", "kernel32.dll!GetModuleHandleW",
        "kernel32.dll!GetProcAddress", "kernel32.dll!InitializeCriticalSection", "kernel32.dll!LeaveCriticalSection",
        "kernel32.dll!LoadLibraryA", "kernel32.dll!Sleep", "kernel32.dll!TlsGetValue", "kernel32.dll!VirtualProtect",
        "kernel32.dll!VirtualQuery",
        // kernel32: the text formatting's character conversions
        "kernel32.dll!IsDBCSLeadByteEx", "kernel32.dll!MultiByteToWideChar", "kernel32.dll!WideCharToMultiByte",
        // msvcrt: start-up and its list of exit routines (the only allocation), its error report to
        // the already open standard error
        "msvcrt.dll!_amsg_exit", "msvcrt.dll!_errno", "msvcrt.dll!_initterm", "msvcrt.dll!_iob", "msvcrt.dll!_lock",
        "msvcrt.dll!_unlock", "msvcrt.dll!abort", "msvcrt.dll!calloc", "msvcrt.dll!malloc", "msvcrt.dll!realloc",
        "msvcrt.dll!free", "msvcrt.dll!fputc", "msvcrt.dll!fwrite", "msvcrt.dll!vfprintf", "msvcrt.dll!strerror",
        // msvcrt: text formatting and memory
        "msvcrt.dll!__mb_cur_max", "msvcrt.dll!atoi", "msvcrt.dll!localeconv", "msvcrt.dll!setlocale",
        "msvcrt.dll!memcpy", "msvcrt.dll!memset", "msvcrt.dll!strchr", "msvcrt.dll!strlen", "msvcrt.dll!strncmp",
        "msvcrt.dll!wcslen",
    };
    // With an empty import list the loop would check nothing, so an empty list fails here.
    EXPECT_FALSE(image().imports.empty());
    for (const gaugehost::PeImport& import : image().imports) {
        const std::string name = lowercase(import.dll) + "!" + import.function;
        EXPECT_TRUE(allowed.contains(name)) << "imports " << name;
    }
}

TEST_P(GaugeModuleCheck, CarriesTheGaugeVersionResource) {
    // Pointers into image().resources, which lives in the fixture for the whole test.
    std::vector<const gaugehost::PeResource*> versions;
    for (const gaugehost::PeResource& resource : image().resources) {
        if (resource.type.isNumber(gaugehost::kResourceTypeVersion)) versions.push_back(&resource);
    }
    // ASSERT stops the test before front() is called on an empty list. Two or more version
    // resources fail too.
    ASSERT_EQ(versions.size(), 1u) << "expected exactly one version resource";
    gaugehost::VersionInfo info;
    try {
        // readVersionInfo throws HostError on malformed data. FAIL() ends the test there, so a
        // half-filled info is never compared.
        info = gaugehost::readVersionInfo(versions.front()->data);
    } catch (const gaugehost::HostError& error) {
        FAIL() << error.what();
    }
    EXPECT_EQ(info.fileVersion, (gaugehost::VersionQuad{1, 0, 0, 0}));
    EXPECT_EQ(info.productVersion, (gaugehost::VersionQuad{1, 0, 0, 0}));
    // value_or supplies "(missing)", so an absent key shows up as a readable mismatch.
    EXPECT_EQ(info.findString("FileDescription").value_or("(missing)"), "Flight Simulator 2004 Gauge");
    EXPECT_EQ(info.findString("FileVersion").value_or("(missing)"), "1.0.0");
    EXPECT_EQ(info.findString("ProductVersion").value_or("(missing)"), "1.0.0");
}

TEST_P(GaugeModuleCheck, CarriesExactlyTheManifestPictures) {
    const auto pictureDir = environmentValue("GAUGE_PICTURE_DIR");
    ASSERT_TRUE(pictureDir.has_value()) << kPictureHelp;
    std::vector<ManifestEntry> manifest;
    try {
        // The manifest sits at <GAUGE_PICTURE_DIR>/<Module>.bitmaps/pictures.txt. readManifest
        // throws runtime_error for unreadable files and malformed lines, caught here as
        // std::exception.
        manifest = readManifest(fs::path(*pictureDir) / (module() + ".bitmaps") / "pictures.txt");
    } catch (const std::exception& error) {
        FAIL() << error.what();
    }
    EXPECT_FALSE(manifest.empty()) << "the picture manifest lists no pictures";

    // Bitmap resources with numeric names. A named bitmap is reported and left out, because the
    // manifest can list only numeric ids.
    std::vector<const gaugehost::PeResource*> bitmaps;
    for (const gaugehost::PeResource& resource : image().resources) {
        if (!resource.type.isNumber(gaugehost::kResourceTypeBitmap)) continue;
        EXPECT_FALSE(resource.name.named) << "bitmap named \"" << resource.name.text << "\" has no numeric id";
        if (!resource.name.named) bitmaps.push_back(&resource);
    }
    std::vector<std::uint32_t> bitmapIds;
    for (const gaugehost::PeResource* bitmap : bitmaps) bitmapIds.push_back(bitmap->name.number);
    std::vector<std::uint32_t> manifestIds;
    for (const ManifestEntry& picture : manifest) manifestIds.push_back(picture.id);
    // Both id lists are sorted before the comparison, so resource order does not matter, while a
    // missing, extra or repeated bitmap id makes the lists differ.
    std::sort(bitmapIds.begin(), bitmapIds.end());
    std::sort(manifestIds.begin(), manifestIds.end());
    EXPECT_EQ(bitmapIds, manifestIds) << "bitmap resource ids differ from the manifest";

    // Each manifest picture is checked against every bitmap with its id. A picture with no bitmap
    // therefore shows up only in the id comparison above.
    for (const ManifestEntry& picture : manifest) {
        SCOPED_TRACE("picture " + hex(picture.id));
        // Ids must be 0x100 (256) or higher. SCOPED_TRACE prints the id in hex, so each failure
        // names its picture.
        EXPECT_GE(picture.id, 0x100u);
        EXPECT_TRUE(picture.bitCount == 8 || picture.bitCount == 24) << "manifest bit count " << picture.bitCount;
        for (const gaugehost::PeResource* bitmap : bitmaps) {
            if (bitmap->name.number != picture.id) continue;
            // The message prints the language number and flags a named language entry.
            EXPECT_TRUE(bitmap->language.isNumber(kLanguageEnglishUs))
                << "language " << bitmap->language.number << (bitmap->language.named ? " (named)" : "");
            gaugehost::DibHeader header;
            try {
                header = gaugehost::readDibHeader(bitmap->data);
            } catch (const gaugehost::HostError& error) {
                // ADD_FAILURE is non-fatal, and continue skips only this bitmap's header checks,
                // so the remaining pictures are still checked.
                ADD_FAILURE() << error.what();
                continue;
            }
            // 40 is the size of BITMAPINFOHEADER.
            EXPECT_EQ(header.headerSize, 40u) << "not a BITMAPINFOHEADER";
            EXPECT_EQ(header.compression, gaugehost::kBitmapCompressionRgb) << "compressed bitmap";
            EXPECT_EQ(header.width, picture.width);
            EXPECT_EQ(header.height, picture.height);
            EXPECT_EQ(header.bitCount, picture.bitCount);
            // An 8-bit picture needs a palette of 1 to 256 entries. For 24-bit pictures the
            // palette count is not checked.
            if (header.bitCount == 8) {
                EXPECT_GE(header.paletteEntries, 1u);
                EXPECT_LE(header.paletteEntries, 256u);
            }
        }
    }
}

// Without GAUGE_MODULES there are no instances; the configuration test then reports what to set.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GaugeModuleCheck);

// The module list is read from the environment once, when the instances are registered. Test names
// allow only letters, digits and underscores, so every other character becomes '_': "Z3-V3" is
// named Z3_V3.
INSTANTIATE_TEST_SUITE_P(Modules, GaugeModuleCheck, ::testing::ValuesIn(modulesFromEnvironment()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
                             }
                             return name;
                         });

}  // namespace

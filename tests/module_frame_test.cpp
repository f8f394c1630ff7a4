// The frame as every shipped module carries it, seen through the bench host: the gauge lists, the
// forwarding routines, the service-code protocol, the pictures, and the host's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "base/hex_text.h"
#include "support/bench.h"
#include "support/every_gauge.h"
#include "support/module_memory.h"

#if !defined(_WIN32)
#include <sys/stat.h>

#include "support/module_copies.h"
#endif

namespace {

using benchtest::BenchTest;
using benchtest::requiredEnvironment;

// Every module of the build, by name; each module's gauges are read from its Linkage, and held
// against what README's table and every hand-kept count (README, READ-ME-FIRST) say of them.
const std::vector<std::string> kModules = benchtest::buildModules();

// The gauge names README's table gives for a module (its row's backticked names after the folder),
// in the order written; empty when it has no row.
std::vector<std::string> readmeGauges(const std::string& module) {
    std::ifstream readme(benchtest::sourceFile("README.md"));
    EXPECT_TRUE(readme.good()) << "no README.md";
    for (std::string line; std::getline(readme, line);) {
        if (!line.starts_with("| `" + module + "` |")) continue;
        const std::string gauges = line.substr(line.find('|', line.find('|', 2) + 1) + 1);
        std::vector<std::string> names;
        for (std::size_t open = gauges.find('`'); open != std::string::npos; open = gauges.find('`', open)) {
            const std::size_t close = gauges.find('`', open + 1);
            if (close == std::string::npos) break;
            names.push_back(gauges.substr(open + 1, close - open - 1));
            open = close + 1;
        }
        return names;
    }
    return {};
}

std::vector<std::string> linkageGauges(const gauge::ModuleLinkage& linkage) {
    std::vector<std::string> names;
    for (std::size_t i = 0; linkage.gauges[i] != nullptr; ++i) names.push_back(linkage.gauges[i]->gaugeName);
    return names;
}

// Codes whose work changes module data even on a parked aircraft, each tested with its gauge:
// RadioAdfZ3V copies the ADF frequency into module variables at PreInstall.
const std::set<std::pair<std::string, gauge::ServiceCode>> kCodesThatChangeModuleData = {
    {"RadioAdfZ3V", gauge::service_code::kPreInstall},
};

class EveryModule : public BenchTest, public ::testing::WithParamInterface<std::string> {};

// Its Linkage names each gauge once, and README's table lists exactly those gauges.
TEST_P(EveryModule, ListsItsGaugesOnceAsReadmeDoes) {
    const auto& linkage = host.loadModule(GetParam()).linkage();
    std::vector<std::string> names = linkageGauges(linkage);
    std::vector<std::string> readme = readmeGauges(GetParam());
    EXPECT_FALSE(names.empty());
    std::ranges::sort(names);
    std::ranges::sort(readme);
    EXPECT_EQ(std::ranges::adjacent_find(names), names.end()) << "a gauge name twice";
    EXPECT_EQ(names, readme) << "README's table row for " << GetParam();
    EXPECT_EQ(linkage.moduleId, 0x13u);
    EXPECT_EQ(linkage.version, 0x900u);
    EXPECT_EQ(linkage.flags, 0u);
    EXPECT_EQ(linkage.priority, 0u);
}

std::set<std::uint32_t> manifestIds(const std::string& module, std::map<std::uint32_t, std::string>& sizes);

// A gauge is as large as its background picture as the picture generator listed it.
TEST_P(EveryModule, GaugeSizesComeFromTheirBackgrounds) {
    std::map<std::uint32_t, std::string> sizes;
    manifestIds(GetParam(), sizes);
    for (const std::string& name : linkageGauges(host.loadModule(GetParam()).linkage())) {
        SCOPED_TRACE(name);
        auto& gauge = create(GetParam(), name);
        const std::string listed = sizes[gauge.header().elementList[0]->resourceId];
        EXPECT_TRUE(listed.starts_with(std::to_string(gauge.width()) + "x" + std::to_string(gauge.height()) + "x")) << listed;
        EXPECT_GT(gauge.header().defaultWidthMm, 0u);
        EXPECT_EQ(gauge.header().headerVersion, 800u);
    }
}

// Whichever gauge's header a routine slot is taken from, it acts on the first gauge's root.
TEST_P(EveryModule, EveryRoutineSlotActsOnTheFirstGaugesRoot) {
    gaugehost::Module& module = host.loadModule(GetParam());
    const gauge::Element* firstRoot = module.gauges().front()->elementList[0];
    for (const auto* header : module.gauges()) {
        const std::pair<const char*, std::function<gauge::BOOL()>> slots[] = {
            {"query", [&] { return header->query(); }},
            {"install", [&] { return header->install(77); }},
            {"initialize", [&] { return header->initialize(); }},
            {"update", [&] { return header->update(); }},
            {"generate", [&] { return header->generate(78); }},
            {"plot", [&] { return header->draw(); }},
            {"kill", [&] { return header->kill(); }},
        };
        for (const auto& [service, call] : slots) {
            SCOPED_TRACE(std::string(header->gaugeName) + " " + service);
            const std::size_t before = host.elementListCalls().size();
            EXPECT_EQ(call(), gauge::kTrue) << "the host's result comes back unchanged";
            ASSERT_EQ(host.elementListCalls().size(), before + 1);
            const auto& recorded = host.elementListCalls().back();
            EXPECT_EQ(recorded.service, service);
            EXPECT_EQ(recorded.root, firstRoot);
            EXPECT_EQ(recorded.gaugeName, std::string(module.gauges().front()->gaugeName));
        }
        EXPECT_EQ(host.elementListCalls().back().value, 0u);
        EXPECT_EQ(host.elementListCalls()[host.elementListCalls().size() - 6].value, 77u);
    }
}

// Every code but the ones a callback acts on changes no byte of module data.
TEST_P(EveryModule, UnhandledServiceCodesChangeNoModuleData) {
    gaugehost::Module& module = host.loadModule(GetParam());
    for (const auto* header : module.gauges()) host.createGauge(module.name(), header->gaugeName);
    takeKeyEvents();
    const std::size_t windowCallsOfCreation = host.windowCalls().size();  // OpenPanel's, tested with it
    for (const auto& instance : host.instances()) {
        for (gauge::ServiceCode code = 0; code <= 17; ++code) {
            if (code == gauge::service_code::kPreInitialize) continue;  // PanelFuel's code, tested with it
            if (kCodesThatChangeModuleData.contains({instance->header().gaugeName, code})) continue;
            const auto before = benchtest::moduleDataSnapshot(module);
            host.sendServiceCode(*instance, code, 0x1234);
            EXPECT_EQ(benchtest::moduleDataSnapshot(module), before) << instance->alias() << " code " << code;
        }
    }
    EXPECT_TRUE(takeKeyEvents().empty());
    EXPECT_EQ(host.windowCalls().size(), windowCallsOfCreation);
}

std::set<std::uint32_t> manifestIds(const std::string& module, std::map<std::uint32_t, std::string>& sizes) {
    std::ifstream manifest(requiredEnvironment("GAUGE_PICTURE_DIR") + "/" + module + ".bitmaps/pictures.txt");
    EXPECT_TRUE(manifest.good()) << "no picture manifest for " << module;
    std::set<std::uint32_t> ids;
    for (std::string line; std::getline(manifest, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string id, width, height, bits;
        fields >> id >> width >> height >> bits;
        const auto number = static_cast<std::uint32_t>(std::stoul(id, nullptr, 16));
        ids.insert(number);
        sizes[number] = width + "x" + height + "x" + bits;
    }
    return ids;
}

// The module's picture list holds exactly the pictures its trees draw, each as listed.
TEST_P(EveryModule, CarriesExactlyThePicturesItsTreesDraw) {
    gaugehost::Module& module = host.loadModule(GetParam());
    std::set<std::uint32_t> drawn;
    for (const auto* header : module.gauges()) {
        for (auto id : module.pictureIds(*header)) drawn.insert(id);
    }
    std::map<std::uint32_t, std::string> sizes;
    EXPECT_EQ(manifestIds(module.name(), sizes), drawn);
    for (auto id : drawn) {
        const auto& picture = module.picture(id);
        EXPECT_EQ(std::to_string(picture.width) + "x" + std::to_string(picture.height) + "x" +
                      std::to_string(picture.bitsPerPixel),
                  sizes[id])
            << "picture " << id;
    }
    // Every gauge can be created: none of its pictures is missing.
    for (const auto* header : module.gauges()) EXPECT_NO_THROW(host.createGauge(module.name(), header->gaugeName)) << header->gaugeName;
}

// Pure black is the host's transparency: it may only surround what a picture shows, reaching the
// picture's edge through pure black, never as a hole inside a face, knob or lamp.
TEST_P(EveryModule, PureBlackOnlySurroundsWhatEachPictureShows) {
    constexpr std::uint32_t kPureBlack = 0x000000;
    gaugehost::Module& module = host.loadModule(GetParam());
    std::set<std::uint32_t> ids;
    for (const auto* header : module.gauges()) {
        for (auto id : module.pictureIds(*header)) ids.insert(id);
    }
    for (std::uint32_t id : ids) {
        const auto& picture = module.picture(id);
        std::vector<bool> reached(picture.pixels.size(), false);
        std::vector<std::pair<int, int>> pending;
        const auto visit = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
            const std::size_t at = static_cast<std::size_t>(y) * picture.width + x;
            if (reached[at] || picture.pixels[at] != kPureBlack) return;
            reached[at] = true;
            pending.emplace_back(x, y);
        };
        for (int x = 0; x < picture.width; ++x) {
            visit(x, 0);
            visit(x, picture.height - 1);
        }
        for (int y = 0; y < picture.height; ++y) {
            visit(0, y);
            visit(picture.width - 1, y);
        }
        while (!pending.empty()) {
            const auto [x, y] = pending.back();
            pending.pop_back();
            visit(x + 1, y);
            visit(x - 1, y);
            visit(x, y + 1);
            visit(x, y - 1);
        }
        EXPECT_EQ(std::count(reached.begin(), reached.end(), true),
                  std::count(picture.pixels.begin(), picture.pixels.end(), kPureBlack))
            << "picture 0x" << std::hex << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryModule, ::testing::ValuesIn(kModules), [](const auto& info) { return info.param; });

// Every hand-kept count of modules and gauges, as its file words it, is the build's.
class HandKeptCounts : public BenchTest {};

TEST_F(HandKeptCounts, SayTheBuildsModulesAndGauges) {
    ASSERT_FALSE(kModules.empty()) << "GAUGE_MODULES names no module";
    std::size_t gaugeCount = 0;
    for (const std::string& module : kModules) gaugeCount += linkageGauges(host.loadModule(module).linkage()).size();
    static const char* const kNumberWords[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight",
                                               "nine", "ten", "eleven", "twelve"};
    ASSERT_LT(kModules.size(), std::size(kNumberWords));
    const std::string modules = kNumberWords[kModules.size()];
    const std::string Modules = static_cast<char>(std::toupper(modules[0])) + modules.substr(1);
    const std::string gauges = std::to_string(gaugeCount);
    struct Said {
        const char* file;
        std::string text;
    };
    const Said said[] = {
        {"README.md", Modules + " modules, " + gauges + " gauges."},
        {"README.md", "one update cycle of all " + gauges + " gauges of the " + modules + " modules"},
        // READ-ME-FIRST counts the modules alone, so that a new gauge leaves it as it is.
        {"docs/READ-ME-FIRST.txt", "the " + modules + " gauge modules, every gauge"},
    };
    for (const Said& each : said) {
        std::ifstream file(benchtest::sourceFile(each.file));
        ASSERT_TRUE(file.good()) << "no " << each.file;
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        EXPECT_NE(text.find(each.text), std::string::npos) << each.file << " should say \"" << each.text << "\"";
    }
}

// ---------------------------------------------------------------------------------------------
// Refusals: a clear error, and nothing changes.

class Refusals : public BenchTest {
protected:
    Refusals() { host.addModuleFolder(requiredEnvironment("GAUGE_FIXTURE_PATH")); }

    void expectRefused(const std::function<void()>& action, const std::string& messagePart) {
        const auto modules = host.findModule("VeskarZ3V5") != nullptr;
        const auto instances = host.instances().size();
        try {
            action();
            ADD_FAILURE() << "expected a refusal mentioning \"" << messagePart << "\"";
        } catch (const gaugehost::HostError& error) {
            EXPECT_NE(std::string(error.what()).find(messagePart), std::string::npos) << error.what();
        }
        EXPECT_EQ(host.findModule("VeskarZ3V5") != nullptr, modules);
        EXPECT_EQ(host.instances().size(), instances);
        EXPECT_TRUE(host.keyEvents().empty());
    }
};

TEST_F(Refusals, UnknownModuleOrGauge) {
    expectRefused([&] { host.loadModule("VeskarZ3V9"); }, "unknown module VeskarZ3V9");
    host.loadModule("VeskarZ3V5");
    expectRefused([&] { host.createGauge("VeskarZ3V5", "PanelFuel"); }, "VeskarZ3V5 has no gauge PanelFuel");
    expectRefused([&] { host.createGauge("VeskarZ3V3", "PanelFuel"); }, "VeskarZ3V3 is not loaded");
}

TEST_F(Refusals, ModuleWithoutTheTwoExports) {
    expectRefused([&] { host.loadModule("NoExports"); }, "does not export both ImportTable and Linkage");
    EXPECT_EQ(host.findModule("NoExports"), nullptr);
}

TEST_F(Refusals, MalformedLinkage) {
    expectRefused([&] { host.loadModule("BadLinkage"); }, "Linkage is malformed");
    EXPECT_EQ(host.findModule("BadLinkage"), nullptr);
}

#if !defined(_WIN32)
// The native loader maps a module's segments from its file: a truncated file would fault inside the
// loader, so the file is checked first. (Windows' loader refuses such files itself.)
TEST_F(Refusals, TruncatedOrCorruptModuleFile) {
    const auto whole = std::filesystem::path(requiredEnvironment("GAUGE_MODULE_PATH")) / "VeskarZ3V4.so";
    std::ifstream in(whole, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::pair<std::string, const char*> cases[] = {
        {bytes.substr(0, 40), "is too short for an ELF header (40 bytes)"},
        {bytes.substr(0, 100), "is truncated: its program headers lie past its end"},
        {bytes.substr(0, 4096), "is truncated: a segment of"},
        {bytes.substr(0, 20000), "is truncated: a segment of"},
        {std::string(4096, 'x'), "is not an ELF shared library"},
    };
    const auto file = std::filesystem::path(testing::TempDir()) / "Truncated.so";
    for (const auto& [content, message] : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
        expectRefused([&] { host.loadModule(file.string()); }, message);
        EXPECT_EQ(host.findModule("Truncated"), nullptr);
    }
}

// The native build reads pictures from files: only a regular file of a picture's size is read, and
// every refusal names the module, the picture and the file.
TEST_F(Refusals, PicturesThatAreNoPictureFileAreRefusedUnread) {
    const std::filesystem::path modules = requiredEnvironment("GAUGE_MODULE_PATH");
    const std::uint32_t background = host.loadModule("VeskarZ3V5").gauge("GearPos")->elementList[0]->resourceId;
    const auto folder = std::filesystem::path(testing::TempDir()) / "hostile_pictures";
    using Spoil = std::function<void(const std::filesystem::path&)>;
    const std::tuple<std::string, Spoil, std::string> cases[] = {
        {"Fifo", [](const auto& file) { std::filesystem::remove(file); mkfifo(file.c_str(), 0600); }, "not a regular file"},
        {"Zero", [](const auto& file) { std::filesystem::remove(file); std::filesystem::create_symlink("/dev/zero", file); },
         "not a regular file"},
        {"Folder", [](const auto& file) { std::filesystem::remove(file); std::filesystem::create_directory(file); },
         "not a regular file"},
        {"Sparse", [](const auto& file) { std::filesystem::resize_file(file, std::uintmax_t{8} << 30); },
         "a file of 8589934592 bytes; a picture has at most 67108864"},
        {"Cut", [](const auto& file) { std::filesystem::resize_file(file, 100); }, "bitmap pixels are truncated"},
        {"Gif", [](const auto& file) { std::ofstream(file, std::ios::trunc) << "GIF89a"; }, "not a BMP file"},
    };
    for (const auto& [stem, spoil, message] : cases) {
        const auto file = benchtest::copyModule(modules, "VeskarZ3V5", folder, stem, stem);
        const auto picture = folder / (stem + ".bitmaps") / (gaugehost::hex(background) + ".bmp");
        spoil(picture);
        host.loadModule(file.string());
        expectRefused([&] { host.createGauge(stem, "GearPos"); },
                      "module " + stem + " picture " + gaugehost::hex(background) + " (" + picture.string() + "): " + message);
    }
    std::filesystem::remove_all(folder);
}

// Found in another case, as Windows finds files, a module finds its pictures however their folder is
// spelt on disk.
TEST_F(Refusals, AModuleFileInAnotherCaseFindsItsPictures) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "module_case";
    const auto file = benchtest::copyModule(requiredEnvironment("GAUGE_MODULE_PATH"), "VeskarZ3V5", folder, "veskarz3v5", "VeskarZ3V5");
    const auto& gauge = host.createGauge(host.loadModule(file.string()).name(), "GearPos");
    EXPECT_EQ(gauge.width(), 444);
    EXPECT_EQ(gauge.height(), 452);
    std::filesystem::remove_all(folder);
}

// Random dynamic data can make the system loader fault or stop the process; the module is tried in
// a child first, and the refusal names the file in printable text.
TEST_F(Refusals, CorruptDynamicDataIsRefusedWithoutTakingTheHostDown) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "corrupt_dynamic";
    for (const std::string section : {".dynamic", ".dynsym", ".dynstr"}) {
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const std::string stem = "Scrambled" + section.substr(1) + std::to_string(seed);
            const auto file = benchtest::copyModule(requiredEnvironment("GAUGE_MODULE_PATH"), "VeskarZ3V4", folder, stem, stem);
            ASSERT_TRUE(benchtest::scrambleSection(file, section, seed)) << section;
            try {
                host.loadModule(file.string());
                ADD_FAILURE() << section << " seed " << seed << " was loaded";
            } catch (const gaugehost::HostError& error) {
                const std::string message = error.what();
                EXPECT_TRUE(message.starts_with("module file " + file.string() + " ")) << message;
                EXPECT_TRUE(std::ranges::all_of(message, [](unsigned char c) { return c >= 0x20 && c < 0x7F; })) << message;
            }
            EXPECT_EQ(host.findModule(stem), nullptr);
        }
    }
    std::filesystem::remove_all(folder);
}
#endif

#if defined(_WIN32)
// The system's loader refuses a sound module built for another machine; its own words for the error
// come with the number.
TEST_F(Refusals, LoadFailuresGiveTheSystemsMessage) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "not_a_module";
    std::filesystem::create_directories(folder);
    const auto file = folder / "NotAModule.gau";
    std::filesystem::copy_file(std::filesystem::path(requiredEnvironment("GAUGE_MODULE_PATH")) / "VeskarZ3V5.gau", file,
                               std::filesystem::copy_options::overwrite_existing);
    {
        // The COFF header's machine, after the PE signature whose offset the DOS header holds: x86-64.
        std::fstream patch(file, std::ios::binary | std::ios::in | std::ios::out);
        unsigned char peOffset[4] = {};
        patch.seekg(0x3c);
        patch.read(reinterpret_cast<char*>(peOffset), sizeof peOffset);
        patch.seekp(peOffset[0] | peOffset[1] << 8 | peOffset[2] << 16 | peOffset[3] << 24);
        patch.seekp(4, std::ios::cur);
        patch.write("\x64\x86", 2);
    }
    try {
        host.loadModule(file.string());
        ADD_FAILURE() << "a module for x86-64 was loaded";
    } catch (const gaugehost::HostError& error) {
        const std::string message = error.what();
        const std::string start = "module file " + file.string() + " cannot be loaded: ";
        EXPECT_TRUE(message.starts_with(start)) << message;
        EXPECT_TRUE(message.ends_with(" (error 193)")) << message;
        EXPECT_GT(message.size(), start.size() + std::string(" (error 193)").size()) << message;
        EXPECT_EQ(message.find("no message for it"), std::string::npos) << message;
        EXPECT_EQ(message.find('%'), std::string::npos) << "an insert left unfilled: " << message;
    }
    std::filesystem::remove_all(folder);
}
#endif

TEST_F(Refusals, MissingPicture) {
    host.loadModule("MissingPicture");
    expectRefused([&] { host.createGauge("MissingPicture", "Lamp"); }, "picture 0x100 is missing");
}

TEST_F(Refusals, TwoInstancesCannotShareAnAlias) {
    create("VeskarZ3V5", "GearPos", "gear");
    expectRefused([&] { host.createGauge("VeskarZ3V5", "GearPosVC", "gear"); }, "already called gear");
}

}  // namespace

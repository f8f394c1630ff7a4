// The gaugehost command as people run it: exit codes and usage lines, help and version, options
// before or after the subcommand, the default module folder, PNG on standard output, the host
// variable table and names beside numbers; and the readers of values it shares with scenarios.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "render/png_file.h"
#include "runtime/value_text.h"
#include "support/bench.h"
#include "support/module_copies.h"

#include "support/run_gaugehost.h"

namespace {

using benchtest::requiredEnvironment;

using gaugehost::testing_support::contains;
using gaugehost::testing_support::Outcome;
using gaugehost::testing_support::runGaugehost;


// One command line that cannot be followed, and two fragments its standard error must hold: the
// complaint anywhere, and the usage line of the subcommand it belongs to.
struct UsageCase {
    const char* arguments;
    // Matched as a substring of standard error, so a fragment such as the bare option name
    // "--module-dir" is enough when the full wording is not the point of the case.
    const char* complaint;
    // Matched with a newline appended, so the usage text has to end its line: "Usage: gaugehost
    // run [OPTIONS] scenarios..." matches only when nothing follows it on that line.
    const char* usage;
};

// Value-parameterized fixture: each UsageCase listed in the instantiation below runs the one test
// body as a case of its own.
class UsageError : public testing::TestWithParam<UsageCase> {};

// Exit status 2 separates a command line that cannot be followed from a failure found while
// running, which exits 1 in the tests further down; stdout has to stay empty so that no partial
// result is printed beside the complaint.
TEST_P(UsageError, ExitsTwoWithTheMessageAndTheUsageLine) {
    const Outcome outcome = runGaugehost(GetParam().arguments);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_TRUE(contains(outcome.err, GetParam().complaint)) << outcome.err;
    // The appended "\n" keeps a longer usage line that merely begins with the expected text from
    // passing.
    EXPECT_TRUE(contains(outcome.err, std::string(GetParam().usage) + "\n")) << outcome.err;
    EXPECT_TRUE(outcome.out.empty()) << outcome.out;
}

// Shared by every render case, since they all fail before any gauge is loaded and report under the
// render subcommand.
constexpr const char* kRenderUsage = "Usage: gaugehost render [OPTIONS] gauge";

// The cases cover a missing or misspelt subcommand, an out-of-range count, values in the wrong
// form for their variable, malformed --press and --select arguments, a missing required option or
// option value, and scenario, config or module paths that are missing or are folders; each is
// refused at parse time with status 2, even a file that does not exist.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, UsageError,
    testing::Values(
        UsageCase{"", "A subcommand is required", "Usage: gaugehost [OPTIONS] SUBCOMMAND"},
        UsageCase{"rendr x", "there is no subcommand rendr; did you mean render?", "Usage: gaugehost [OPTIONS] SUBCOMMAND"},
        UsageCase{"render", "gauge is required", kRenderUsage},
        UsageCase{"render 'VeskarZ3V5!GearPos' --cycles 1000001 -o x.png", "--cycles: Value 1000001 not in range 0 to 1000000",
                  kRenderUsage},
        UsageCase{"render 'VeskarZ3V5!GearPos' --set COM1_ACTIVE_FREQUENCY=2250 -o x.png",
                  "COM1_ACTIVE_FREQUENCY=2250: expected a BCD value in hexadecimal such as 0x2250, found \"2250\"", kRenderUsage},
        UsageCase{"render 'VeskarZ3V5!GearPos' --set FUEL_TANK_SELECTOR_POSITION=1.5 -o x.png",
                  "FUEL_TANK_SELECTOR_POSITION=1.5: expected a whole number, found \"1.5\"", kRenderUsage},
        UsageCase{"render 'VeskarZ3V5!GearPos' --set GEAR_EXTENSON=1 -o x.png", "did you mean GEAR_EXTENSION?", kRenderUsage},
        UsageCase{"render 'VeskarZ3V5!GearPos' --press 5000000000,1 -o x.png", "5000000000,1: expected X,Y", kRenderUsage},
        UsageCase{"render 'VeskarZ3V5!GearPos' --select 0 -o x.png", "0: expected a selection id", kRenderUsage},
        UsageCase{"panel /dev/null", "Exactly 1 option from [-o,--output,--out-dir] is required", "Usage: gaugehost panel [OPTIONS] config"},
        UsageCase{"vars --module-dir", "--module-dir", "Usage: gaugehost vars [OPTIONS] [pattern]"},
        // One rule: what cannot be followed exits 2, whichever subcommand it belongs to, in one wording.
        UsageCase{"bogus", "there is no subcommand bogus; the subcommands are gauges, list, vars, run, render, panel, sheet, serve",
                  "Usage: gaugehost [OPTIONS] SUBCOMMAND"},
        UsageCase{"render GearPos -o x.png", "GearPos is not Module!Gauge", kRenderUsage},
        UsageCase{"run missing.scn", "File does not exist: missing.scn", "Usage: gaugehost run [OPTIONS] scenarios..."},
        UsageCase{"panel missing.cfg -o x.png", "File does not exist: missing.cfg", "Usage: gaugehost panel [OPTIONS] config"},
        UsageCase{"run /", "File is actually a directory: /", "Usage: gaugehost run [OPTIONS] scenarios..."},
        UsageCase{"panel / -o x.png", "File is actually a directory: /", "Usage: gaugehost panel [OPTIONS] config"},
        UsageCase{"--module-dir /nonexistent gauges", "Directory does not exist: /nonexistent",
                  "Usage: gaugehost gauges [OPTIONS] [modules...]"}));

// --module-dir takes one folder each time: the scenario files after it are scenario files.
TEST(GaugehostCommand, ModuleDirTakesOneFolderAUse) {
    // The two scenario files are named by full path under the folder this variable gives, so the
    // test does not depend on the working directory.
    const std::string scenarios = requiredEnvironment("GAUGE_SCENARIO_DIR");
    // --module-dir comes first and the two scenario paths after it: if the option took more than
    // one value, landing_gear.scn would be read as a second folder and its summary line would be
    // missing.
    const Outcome outcome = runGaugehost("run --module-dir '" + requiredEnvironment("GAUGE_MODULE_PATH") + "' '" + scenarios +
                                      "/landing_gear.scn' '" + scenarios + "/fuel_avionics.scn'");
    EXPECT_EQ(outcome.status, 0) << outcome.err << outcome.out;
    // Each file gets a summary line beginning with its name and ": ", as in "draw.scn: 1 passed, 0
    // failed" in the run tests below.
    EXPECT_TRUE(contains(outcome.out, "landing_gear.scn: ")) << outcome.out;
    EXPECT_TRUE(contains(outcome.out, "fuel_avionics.scn: ")) << outcome.out;
}

// A module that cannot be loaded does not hide the others: each is named on a line of its own, the
// rest are listed, and the exit status is 1.
TEST(GaugehostCommand, GaugesGoesOnWithTheModulesItCanLoad) {
    const std::filesystem::path modules = requiredEnvironment("GAUGE_MODULE_PATH");
    // The process id in the folder name keeps concurrent runs of the suite from sharing the
    // folder.
    const auto folder = std::filesystem::path(testing::TempDir()) / ("gauges_go_on." + std::to_string(getpid()));
    // Two intact copies, one with a damaged symbol table and one cut short: the listing has to
    // survive both kinds of failure at once.
    benchtest::copyModule(modules, "VeskarZ3V3", folder, "VeskarZ3V3", "VeskarZ3V3");
    benchtest::copyModule(modules, "VeskarZ3V7", folder, "VeskarZ3V7", "VeskarZ3V7");
    const auto broken = benchtest::copyModule(modules, "VeskarZ3V5", folder, "VeskarZ3V5", "VeskarZ3V5");
    // ASSERT rather than EXPECT: if the section could not be scrambled, the copy would load and
    // the expectations below would test nothing.
    ASSERT_TRUE(benchtest::scrambleSection(broken, ".dynsym", 1));
    const auto cut = benchtest::copyModule(modules, "VeskarZ3V4", folder, "VeskarZ3V4", "VeskarZ3V4");
    // Cutting the copy to 100 bytes ends the file before the program headers it points to, which
    // is the exact message expected on stderr below.
    std::filesystem::resize_file(cut, 100);
    const Outcome outcome = runGaugehost("--module-dir '" + folder.string() + "' gauges");
    // Status 1 and not 2: the command line is sound, the failure is found while loading.
    EXPECT_EQ(outcome.status, 1);
    // Module names are padded to a 17-character column before the gauge name: "VeskarZ3V3" is 10
    // characters followed by 7 spaces, and "BenchFixture" below is 12 followed by 5.
    EXPECT_TRUE(contains(outcome.out, "VeskarZ3V3       PanelFuel")) << outcome.out;
    EXPECT_TRUE(contains(outcome.out, "VeskarZ3V7       LowVoltVFR")) << outcome.out;
    // The copy that crashes the loader contributes no row at all, not even its module name.
    EXPECT_FALSE(contains(outcome.out, "VeskarZ3V5")) << outcome.out;
    // An exact comparison, so it pins both wordings and the order: the truncated V4 copy is
    // reported before the V5 copy whose loader crash is named with its signal.
    EXPECT_EQ(outcome.err, "gaugehost: module file " + cut.string() + " is truncated: its program headers lie past its end\n"
                           "gaugehost: module file " + broken.string() + " makes the system loader crash (Segmentation fault); its dynamic data is corrupt\n");
    std::filesystem::remove_all(folder);
}

// Errors found while running exit 1 and, where a name is close to a known one, propose it: GearPoz
// is one letter from GearPos, VeskarZ3Radio two from VeskarZ3VRadios.
TEST(GaugehostCommand, ErrorsOfWhatTheCommandFindsExitOneNamingTheNearestNames) {
    // Each pair is the command line and a fragment of stderr; the --select case has no near name
    // and instead says that no drawn gauge highlights any selection.
    const std::pair<const char*, const char*> cases[] = {
        {"list VeskarZ3Radio", "gaugehost: unknown module VeskarZ3Radio; did you mean VeskarZ3VRadios?"},
        {"render 'VeskarZ3V5!GearPoz' -o x.png", "gaugehost: module VeskarZ3V5 has no gauge GearPoz; did you mean GearPos"},
        {"render 'VeskarZ3V5!GearPos' --select 1 -o x.png",
         "gaugehost: --select 1: no gauge drawn highlights that selection (none highlights any)"},
        {"vars GEAR_EXTENSON", "gaugehost: no host variable matches GEAR_EXTENSON; did you mean GEAR_EXTENSION?"},
    };
    for (const auto& [arguments, message] : cases) {
        const Outcome outcome = runGaugehost(arguments);
        EXPECT_EQ(outcome.status, 1) << arguments;
        EXPECT_TRUE(contains(outcome.err, message)) << arguments << ": " << outcome.err;
    }
}

// The version line is compared whole, newline included; each listed subcommand's help has to exit
// 0 and carry an example line that starts with that subcommand.
TEST(GaugehostCommand, VersionAndEachSubcommandsHelpWithItsExample) {
    const Outcome version = runGaugehost("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "gaugehost 1.0.0\n");
    for (const char* command : {"gauges", "list", "vars", "run", "render", "panel", "sheet"}) {
        const Outcome help = runGaugehost(std::string(command) + " --help");
        EXPECT_EQ(help.status, 0) << command;
        EXPECT_TRUE(contains(help.out, std::string("Example: gaugehost ") + command + " ")) << help.out;
    }
    // The help has to show both the range of --cycles and its default, the same upper bound that
    // rejects 1000001 in the usage cases.
    EXPECT_TRUE(contains(runGaugehost("render --help").out, "--cycles INT:INT in [0 - 1000000]=1")) << "the default shown";
}

TEST(GaugehostCommand, GlobalOptionsStandBeforeOrAfterTheSubcommand) {
    const std::string fixtures = requiredEnvironment("GAUGE_FIXTURE_PATH");
    for (const std::string& arguments : {"--module-dir '" + fixtures + "' gauges BenchFixture",
                                        "gauges BenchFixture --module-dir '" + fixtures + "'"}) {
        // The second argument removes GAUGE_MODULE_PATH from the child's environment, so only
        // --module-dir, whichever side of the subcommand it stands on, can point at the fixture
        // folder.
        const Outcome outcome = runGaugehost(arguments, "-u GAUGE_MODULE_PATH");
        EXPECT_EQ(outcome.status, 0) << arguments << ": " << outcome.err;
        EXPECT_TRUE(contains(outcome.out, "BenchFixture     Instruments")) << outcome.out;
    }
}

TEST(GaugehostCommand, ModulesBesideTheExecutableWhenNoFolderIsNamed) {
    // With neither --module-dir nor GAUGE_MODULE_PATH, the modules are looked for beside the
    // executable, and the VeskarZ3V5 row shows they were found there.
    const Outcome outcome = runGaugehost("gauges", "-u GAUGE_MODULE_PATH");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "VeskarZ3V5       GearPos")) << outcome.out;
}

TEST(GaugehostCommand, DashWritesThePngToStandardOutput) {
    // "-o -" sends the PNG bytes to standard output, so any message has to go to standard error to
    // keep the image intact.
    const Outcome outcome = runGaugehost("render 'VeskarZ3V5!GearPos' -o -");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // 24 bytes reach the end of the IHDR height: an 8-byte signature, 4 bytes of chunk length, 4
    // of chunk type, then width at 16 and height at 20.
    ASSERT_GT(outcome.out.size(), 24u);
    EXPECT_EQ(outcome.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // IHDR: the width and height, big-endian, after the signature and the chunk's length and type.
    const auto number = [&](std::size_t at) {
        // Each byte is widened from unsigned char before shifting, so a byte of 0x80 or more
        // cannot sign-extend; the bytes 00 00 01 BC give 444.
        return static_cast<unsigned char>(outcome.out[at]) << 24 | static_cast<unsigned char>(outcome.out[at + 1]) << 16 |
               static_cast<unsigned char>(outcome.out[at + 2]) << 8 | static_cast<unsigned char>(outcome.out[at + 3]);
    };
    EXPECT_EQ(number(16), 444);
    EXPECT_EQ(number(20), 452);
    // The size printed on stderr has to agree with the header just read.
    EXPECT_TRUE(contains(outcome.err, "wrote the PNG to standard output (444x452)")) << outcome.err;
}

// Raising the gear lever draws the lever up once the model answers the click; without the model the
// host's gear handle stays down and the picture is that of a parked aircraft.
TEST(GaugehostCommand, ModelAnswersTheClicksBeforeTheDrawing) {
    // A press at pixel 367,100, followed by 30 cycles so the gauge has time to act on the click
    // before it is drawn.
    const std::string raiseTheGear = "render 'VeskarZ3V5!GearPos' --press 367,100 --cycles 30 -o -";
    const Outcome parked = runGaugehost(raiseTheGear);
    const Outcome modelled = runGaugehost(raiseTheGear + " --model");
    // Setting the handle variable directly gives a third picture to tell apart from the parked
    // one, independent of the click.
    const Outcome leverUp = runGaugehost("render 'VeskarZ3V5!GearPos' --set GEAR_HANDLE_POSITION=0 -o -");
    ASSERT_EQ(modelled.status, 0) << modelled.err;
    // PNG outputs are compared byte for byte, which relies on the same inputs always producing the
    // same bytes.
    EXPECT_NE(modelled.out, parked.out);
    // The parked run has to equal a render with no press at all: without --model the click leaves
    // every variable the drawing reads unchanged.
    EXPECT_EQ(parked.out, runGaugehost("render 'VeskarZ3V5!GearPos' -o -").out) << "without the model the click moves nothing";
    EXPECT_NE(leverUp.out, parked.out);
}

TEST(GaugehostCommand, VarsListsTheMatchingHostVariablesWithFormUnitDefaultAndRole) {
    // A lowercase pattern with "*" matches uppercase names, so matching ignores case and "*" spans
    // any run of characters.
    const Outcome outcome = runGaugehost("vars 'com1*frequency'");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The row gives the name padded to 33 columns, the id in hex, the form, the unit, the default
    // written in that form (0x2250 for BCD) and the role.
    EXPECT_TRUE(contains(outcome.out, "COM1_ACTIVE_FREQUENCY            0x17    BCD         BCD frequency          0x2250     COM1 active"))
        << outcome.out;
    EXPECT_TRUE(contains(outcome.out, "COM1_STANDBY_FREQUENCY")) << outcome.out;
    EXPECT_FALSE(contains(outcome.out, "NAV1_")) << outcome.out;
    // A bare word with no "*" matches anywhere inside a name.
    EXPECT_TRUE(contains(runGaugehost("vars EXTENSION").out, "GEAR_EXTENSION ")) << "a part of the name";
}

TEST(GaugehostCommand, ListPrintsNamesBesideNumbers) {
    const Outcome text = runGaugehost("list VeskarZ3VRadios");
    EXPECT_EQ(text.status, 0) << text.err;
    // Each number appears in parentheses after its name: the cursor in decimal, where none is -1,
    // and the flags and key event in hex.
    for (const char* named : {"cursor=up-arrow(1) flags=click-repeat(0x20200000) keyEvent=TRANSPONDER_THOUSANDS_UP(0x10073)",
                              "cursor=none(-1)", "cursor=hand(5) flags=click(0x20000000)"}) {
        EXPECT_TRUE(contains(text.out, named)) << named;
    }
    // The module name in lowercase still resolves, and the JSON carries the names as fields of
    // their own beside the numbers.
    const Outcome json = runGaugehost("list veskarz3vradios --json");
    EXPECT_TRUE(contains(json.out, "\"keyEventName\": \"TRANSPONDER_THOUSANDS_UP\"")) << "a module name in any case";
    EXPECT_TRUE(contains(json.out, "\"cursorName\": \"up-arrow\""));
}

// ---------------------------------------------------------------------------------------------
// Values as people write them

TEST(ValueText, WholeNumbersFitThirtyTwoBitsSignedOrUnsigned) {
    using gaugehost::readWholeNumber;
    // The accepted range spans both 32-bit readings: 0xFFFFFFFF as unsigned and -2147483648 as
    // signed, and the hex prefix may be written 0X with lowercase digits.
    EXPECT_EQ(readWholeNumber("0xFFFFFFFF"), 0xFFFFFFFF);
    EXPECT_EQ(readWholeNumber("-2147483648"), -2147483648LL);
    EXPECT_EQ(readWholeNumber("0X1f"), 31);
    // Each refusal lies just outside a bound (2^32, -2^31-1, in decimal and in hex) or is
    // malformed: a fraction, empty text, a lone sign, a bare prefix, or trailing letters.
    for (const char* refused : {"0x100000000", "4294967296", "-2147483649", "-0x80000001", "1.5", "", "-", "0x", "12a", "+"}) {
        EXPECT_EQ(readWholeNumber(refused), std::nullopt) << refused;
    }
}

TEST(ValueText, RealsAreFiniteNumbers) {
    using gaugehost::readReal;
    // A leading "+" is accepted here, and so are exponents and hex whole numbers.
    EXPECT_EQ(readReal("+1.5"), 1.5);
    EXPECT_EQ(readReal("-2e3"), -2000);
    EXPECT_EQ(readReal("0x10"), 16);
    // "1e999" overflows to infinity and is refused like inf and nan; hex is taken only as a whole
    // number, so "0x1.8" is refused.
    for (const char* refused : {"inf", "-inf", "nan", "1e999", "1.5x", "", "0x1.8"}) EXPECT_EQ(readReal(refused), std::nullopt) << refused;
}

TEST(ValueText, EachVariableTakesItsOwnForm) {
    using gaugehost::readVariableValue;
    namespace var = gauge::var;
    // Comparing whole variants checks the alternative as well as the value: the BCD frequency is
    // held as int32 0x2250, while GEAR_EXTENSION below holds the double 8000.0, which an int32
    // 8000 would not equal.
    EXPECT_EQ(readVariableValue(var::COM1_ACTIVE_FREQUENCY, "0x2250").value, (std::variant<double, std::int32_t>{0x2250}));
    EXPECT_EQ(readVariableValue(var::FUEL_TANK_SELECTOR_POSITION, "0x3").value, (std::variant<double, std::int32_t>{3}));
    EXPECT_EQ(readVariableValue(var::GEAR_EXTENSION, "8000").value, (std::variant<double, std::int32_t>{8000.0}));
    // The 32 bits are kept as written, so 0xFFFFFFFF stored in a signed whole number reads back as
    // -1.
    EXPECT_EQ(readVariableValue(var::FUEL_TANK_SELECTOR_POSITION, "0xFFFFFFFF").value, (std::variant<double, std::int32_t>{-1}))
        << "the 32 bits as written";
    // Valid decimal digits are still refused for a BCD variable, which demands the 0x form; in the
    // same way "2.0" is refused for a whole number although its value is integral.
    EXPECT_THROW(readVariableValue(var::COM1_ACTIVE_FREQUENCY, "2250"), gaugehost::HostError);
    EXPECT_THROW(readVariableValue(var::FUEL_TANK_SELECTOR_POSITION, "2.0"), gaugehost::HostError);
    // Variables are looked up by name in any case or by their number, and 0x14d resolves to the
    // same variable as the name.
    EXPECT_EQ(gaugehost::readHostVariable("gear_extension"), var::GEAR_EXTENSION);
    EXPECT_EQ(gaugehost::readHostVariable("0x14d"), var::GEAR_EXTENSION);
    EXPECT_THROW(gaugehost::readHostVariable("0x0"), gaugehost::HostError);
}

// ---------------------------------------------------------------------------------------------
// gaugehost run

TEST(GaugehostRun, CountsEachFileWritesJUnitAndPutsSnapshotsInTheFolderGiven) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("gaugehost_run." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto scenario = folder / "draw.scn";
    std::ofstream(scenario) << "load VeskarZ3V5\ngauge gear = VeskarZ3V5!GearPos\nexpect picture gear 4 = none\n"
                               "snapshot gear \"gear.png\"\n";
    // -v adds a line for each expectation that holds; --out-dir has to receive the snapshot as
    // well as the failure pictures.
    const Outcome outcome = runGaugehost("run -v --junit '" + (folder / "report.xml").string() + "' --out-dir '" +
                                      (folder / "out").string() + "' '" + scenario.string() + "'");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // The exact output has three parts: the verbose line, the per-file summary, then the total
    // over all files.
    EXPECT_EQ(outcome.out, scenario.string() + ":3:8: holds: picture none on gear element 4\n" + scenario.string() +
                               ": 1 passed, 0 failed\n1 passed, 0 failed\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "gear.png"));
    // The snapshot's relative name resolves inside --out-dir and not beside the scenario.
    EXPECT_FALSE(std::filesystem::exists(folder / "gear.png"));
    std::ifstream report(folder / "report.xml");
    const std::string xml{std::istreambuf_iterator<char>(report), {}};
    EXPECT_TRUE(contains(xml, "<testsuites name=\"gaugehost run\" tests=\"1\" failures=\"0\">")) << xml;
    std::filesystem::remove_all(folder);
}

// The fixture's picture with a block painted into it by hand: the run fails naming the pixels, writes
// the drawing and the diff to the folder given, a page showing the three and a JUnit report naming them.
TEST(GaugehostRun, ABrokenPictureFailsWithItsDiffReportAndPage) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("gaugehost_pictures." + std::to_string(getpid()));
    // Cleared first so that files left by an earlier run cannot satisfy the existence checks
    // below.
    std::filesystem::remove_all(folder);
    const auto scenario = benchtest::sourceFile("tests/fixtures/broken_picture.scn");
    const auto actual = folder / "broken_picture.actual.png", diff = folder / "broken_picture.diff.png";
    // --module-dir comes after the scenario path here, a global option among the subcommand's own
    // arguments.
    const Outcome outcome = runGaugehost("run --out-dir '" + folder.string() + "' --html '" + (folder / "report.html").string() +
                                      "' --junit '" + (folder / "report.xml").string() + "' '" + scenario.string() +
                                      "' --module-dir '" + requiredEnvironment("GAUGE_FIXTURE_PATH") + "'");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    // "12 pixels" is the whole painted block: x 20 to 23 and y 30 to 32 give 4x3 = 12, each off by
    // up to 128 levels against the scenario's tolerance of 2 levels and 0 pixels.
    EXPECT_TRUE(contains(outcome.out, scenario.string() + ":7:8: expected image of g like broken_picture.png (within 2 levels, 0 pixels), "
                                      "got 12 pixels differ by up to 128 levels, within x 20 to 23, y 30 to 32 (4x3); wrote " +
                                      actual.string() + " and " + diff.string() + "\n"))
        << outcome.out;
    const auto marked = gaugehost::render::readPng(diff);
    // Opposite corners of the block are red in the diff, and a pixel outside it is not.
    for (const auto& [x, y] : {std::pair{20, 30}, {23, 32}}) EXPECT_EQ(marked.at(x, y), (gaugehost::render::Rgba{255, 0, 0, 255}));
    EXPECT_NE(marked.at(10, 10), (gaugehost::render::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gaugehost::render::readPng(actual).width(), 60);
    EXPECT_FALSE(std::filesystem::exists(scenario.parent_path() / "broken_picture.actual.png")) << "nothing is written beside the sources";

    std::ifstream page(folder / "report.html");
    const std::string html{std::istreambuf_iterator<char>(page), {}};
    // The page has to link both written pictures, name the expected picture by its path beside the
    // scenario, and embed the comparing script with the diff's name in a data attribute.
    for (const std::string& part : {std::string("<h1>1 image expectation failed</h1>"), std::string("<img src=\"broken_picture.actual.png\""),
                                    std::string("<img src=\"broken_picture.diff.png\""), "expected: " + (scenario.parent_path() / "broken_picture.png").string(),
                                    // the live bench's picture diff, zoom and flip, over the three
                                    std::string("function pictureDiff("), std::string("data-diff=\"broken_picture.diff.png\"")}) {
        EXPECT_TRUE(contains(html, part)) << part << " in\n" << html;
    }
    std::ifstream junit(folder / "report.xml");
    const std::string xml{std::istreambuf_iterator<char>(junit), {}};
    // The JUnit report attaches the diff by its full path in the attachment marker.
    EXPECT_TRUE(contains(xml, "[[ATTACHMENT|" + diff.string() + "]]")) << xml;
    std::filesystem::remove_all(folder);
}

// Without --out-dir a failed picture's drawing and diff go to one folder beside the program, named
// in the message, and nothing is written beside the scenario.
TEST(GaugehostRun, ABrokenPictureWithoutAnOutputFolderWritesBesideTheProgram) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("gaugehost_failed." + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto fixtures = benchtest::sourceFile("tests/fixtures");
    for (const char* file : {"broken_picture.scn", "broken_picture.png"}) std::filesystem::copy_file(fixtures / file, folder / file);
    // The fallback folder is "failed-pictures" beside the executable this variable names.
    const auto failed = std::filesystem::path(requiredEnvironment("GAUGEHOST_EXECUTABLE")).parent_path() / "failed-pictures";
    const auto actual = failed / "broken_picture.actual.png", diff = failed / "broken_picture.diff.png";
    // Files left by an earlier run are removed so the checks below prove that this run wrote them;
    // removing a path that does not exist is no error.
    std::filesystem::remove(actual);
    std::filesystem::remove(diff);
    const Outcome outcome = runGaugehost("run '" + (folder / "broken_picture.scn").string() + "' --module-dir '" +
                                      requiredEnvironment("GAUGE_FIXTURE_PATH") + "'");
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "; wrote " + actual.string() + " and " + diff.string() + "\n")) << outcome.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(actual));
    EXPECT_TRUE(std::filesystem::is_regular_file(diff));
    // Exactly the two copied files remain in the scenario's folder.
    EXPECT_EQ(std::vector<std::filesystem::path>(std::filesystem::directory_iterator(folder), {}).size(), 2u)
        << "nothing is written beside the scenario";
    std::filesystem::remove_all(folder);
}

// --update-images writes a picture that is missing, then one that differs, saying why; a picture
// that holds is left alone.
TEST(GaugehostRun, UpdateImagesWritesWhatIsMissingOrDiffers) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("gaugehost_update." + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto fixtures = benchtest::sourceFile("tests/fixtures");
    // Only the scenario is copied, so its picture starts out missing and the first update has to
    // create it.
    std::filesystem::copy_file(fixtures / "broken_picture.scn", folder / "look.scn");
    const auto picture = folder / "broken_picture.png";
    const std::string run = "run '" + (folder / "look.scn").string() + "' --module-dir '" + requiredEnvironment("GAUGE_FIXTURE_PATH") + "'";
    Outcome outcome = runGaugehost(run + " --update-images");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(contains(outcome.out, ":7:8: wrote " + picture.string() + " (there was none)\n")) << outcome.out;
    EXPECT_EQ(runGaugehost(run).status, 0);
    // A third update finds the picture holding and writes nothing.
    EXPECT_FALSE(contains(runGaugehost(run + " --update-images").out, "wrote")) << "a picture that holds stays";

    // Overwriting with the fixture's painted picture makes the next run fail, and the update then
    // names the reason it rewrites the picture.
    std::filesystem::copy_file(fixtures / "broken_picture.png", picture, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(runGaugehost(run).status, 1);
    outcome = runGaugehost(run + " --update-images");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(contains(outcome.out, "wrote " + picture.string() + " (12 pixels differ by up to 128 levels")) << outcome.out;
    EXPECT_EQ(runGaugehost(run).status, 0);
    std::filesystem::remove_all(folder);
}

// panel --compare holds every window against DIR/panel-<ident>.png: --update writes them, a window
// that differs fails with its pixels and writes its drawing and diff to --out-dir, or beside the
// pictures without it.
TEST(GaugehostPanel, CompareHoldsEveryWindowAgainstItsPicture) {
    const auto folder = std::filesystem::path(testing::TempDir()) / ("gaugehost_compare." + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Two windows, idents 7 and 8, compared against panel-7.png and panel-8.png in the --compare
    // folder.
    std::ofstream(folder / "panel.cfg") << "[Window00]\nident=7\nsize_mm=60,60\ngauge00=BenchFixture!Instruments, 0, 0, 60, 60\n"
                                           "[Window01]\nident=8\nsize_mm=30,30\ngauge00=BenchFixture!Instruments, 0, 0, 30, 30\n";
    const auto pictures = folder / "pictures";
    const std::string compare = "panel '" + (folder / "panel.cfg").string() + "' --compare '" + pictures.string() +
                                "' --module-dir '" + requiredEnvironment("GAUGE_FIXTURE_PATH") + "'";
    // Neither picture exists yet, so the comparison fails, naming the missing file.
    Outcome outcome = runGaugehost(compare);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(contains(outcome.out, (pictures / "panel-7.png").string() + ": no picture " + (pictures / "panel-7.png").string())) << outcome.out;
    outcome = runGaugehost(compare + " --update");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_TRUE(contains(outcome.out, "wrote " + (pictures / "panel-8.png").string() + " (there was none)")) << outcome.out;
    outcome = runGaugehost(compare);
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_TRUE(contains(outcome.out, "2 of 2 windows match")) << outcome.out;

    std::filesystem::copy_file(benchtest::sourceFile("tests/fixtures/broken_picture.png"), pictures / "panel-7.png",
                               std::filesystem::copy_options::overwrite_existing);
    // With --out-dir only the differing window writes its drawing and diff there; panel-8 holds
    // and writes nothing.
    outcome = runGaugehost(compare + " --out-dir '" + (folder / "out").string() + "'");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(contains(outcome.out, (pictures / "panel-7.png").string() + ": 12 pixels differ by up to 128 levels, within x 20 to 23, y 30 to 32"))
        << outcome.out;
    EXPECT_TRUE(contains(outcome.out, "1 of 2 windows match")) << outcome.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "panel-7.diff.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "panel-7.actual.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "panel-8.actual.png"));
    // Without --out-dir the diff is written beside the pictures instead.
    EXPECT_EQ(runGaugehost(compare).status, 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(pictures / "panel-7.diff.png"));

    // --update without --compare is a usage error with status 2, not a failure found while
    // running.
    outcome = runGaugehost("panel '" + (folder / "panel.cfg").string() + "' --update --out-dir x");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(contains(outcome.err, "--update requires --compare")) << outcome.err;
    std::filesystem::remove_all(folder);
}

TEST(GaugehostRun, ADeviceIsRefusedUnread) {
    // A device is counted as a failed scenario with status 1, unlike the folder "/" refused with
    // status 2 above, and is never read, which matters for /dev/zero since its bytes never end.
    const Outcome outcome = runGaugehost("run /dev/zero");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "/dev/zero: not a scenario file (not a regular file)\n/dev/zero: 0 passed, 1 failed\n0 passed, 1 failed\n");
}

}  // namespace

// Failures as the bench host applies them: each action on every element kind, failing, holding and
// being repaired; two failed keys on one element; a failure while a needle's rotation rate holds it
// back; and the failure names, against every key the modules list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "failures.h"
#include "fixtures/bench_fixture.h"
#include "runtime/failure_actions.h"
#include "support/bench.h"
#include "support/every_gauge.h"

namespace {

using benchtest::BenchTest;
using benchtest::requiredEnvironment;
using gaugehost::ElementState;

using namespace bench_fixture;
using namespace bench_fixture::element_index;
namespace action = gauge::failure_action;

// Element 0 of the fixture's gauge is a static image; it has no value, so kKinds expects it to
// show only whether it is drawn.
constexpr int kBackground = 0;

// What the host draws of an element, as one text: whether it is drawn, and the one value that
// places or picks its picture.
std::string look(const ElementState& state) {
    // Starts empty so that a static image, which writes no value, reads as just "drawn " with its
    // trailing space.
    char value[64] = "";
    const auto plain = [](double v) { return v + 0.0; };  // -0 reads as 0
    using namespace gaugehost;
    // Each alternative of the shows variant formats its one value into the buffer; Overloaded
    // gathers the lambdas into one visitor.
    std::visit(Overloaded{
                   [&](const StaticImageState&) {},
                   [&](const NeedleState& needle) { std::snprintf(value, sizeof value, "angle %g", plain(needle.angle)); },
                   [&](const StringState& text) { std::snprintf(value, sizeof value, "text \"%s\"", text.text.c_str()); },
                   [&](const SliderState& slider) { std::snprintf(value, sizeof value, "slider %g,%g", plain(slider.x), plain(slider.y)); },
                   [&](const IconState& icon) {
                       // A lamp with no picture reads "none", as an element at rest does ("not
                       // drawn picture none").
                       std::snprintf(value, sizeof value, "picture %s", icon.picture ? std::to_string(*icon.picture).c_str() : "none");
                   },
                   [&](const MovingImageState& strip) { std::snprintf(value, sizeof value, "strip %g", plain(strip.y)); },
                   [&](const SpriteState& sprite) { std::snprintf(value, sizeof value, "rotation %g", plain(sprite.rotation)); },
               },
               state.shows);
    return std::string(gaugehost::isDrawn(state) ? "drawn " : "not drawn ") + value;
}

// The constructor adds the fixture modules' folder and creates the Instruments gauge, so each test
// starts with that one gauge already created.
class Failures : public BenchTest {
protected:
    Failures() {
        // The folder is added before create, so that the BenchFixture module can be found.
        host.addModuleFolder(requiredEnvironment("GAUGE_FIXTURE_PATH"));
        gauge_ = &create("BenchFixture", "Instruments");
    }

    // Every element's value: the needles, card, slider, readout, lamp and drum at once.
    void setValues(double needle, double rotation, double slider, double text, double icon, double drum) {
        // Nothing is shown until the next runCycles, so the order of these writes does not matter.
        host.variables().set(kNeedleValue, needle);
        host.variables().set(kRotation, rotation);
        host.variables().set(kSliderValue, slider);
        host.variables().set(kTextValue, text);
        host.variables().set(kIconValue, icon);
        host.variables().set(kDrumValue, drum);
    }
    std::string shows(int index) const { return look(element(*gauge_, index)); }

    // Points at the instance create returned; it is used only within one test, while the fixture's
    // host still holds that instance.
    gaugehost::GaugeInstance* gauge_;
};

// One element kind: its index, what it shows at the first values, at the second, and at rest.
struct KindCase {
    const char* kind;
    int index;
    // What the element shows after setValues(10, 30, 5, 42, 1, 3): the slider's 5 gives 10,-15 and
    // the drum's 3 gives strip 72.
    const char* first;
    // After setValues(20, 60, 7, 77, 0, 6): the slider's 7 gives 14,-21 and the drum's 6 gives
    // 144, so the second column is told apart from the first in every kind that has a value.
    const char* second;
    const char* atRest;
};

constexpr KindCase kKinds[] = {
    {"needle", kTableNeedle, "drawn angle 0", "drawn angle 90", "drawn angle -90"},
    {"sprite", kCard, "drawn rotation 30", "drawn rotation 60", "drawn rotation 0"},
    {"slider", kSlider, "drawn slider 10,-15", "drawn slider 14,-21", "drawn slider 0,0"},
    {"icon", kLamp, "drawn picture 1", "drawn picture 0", "not drawn picture none"},
    {"string", kReadout, "drawn text \"42\"", "drawn text \"77\"", "drawn text \"\""},
    {"moving image", kDrum, "drawn strip 72", "drawn strip 144", "drawn strip 0"},
    {"static image", kBackground, "drawn ", "drawn ", "drawn "},
};

// A failure key paired with the action the fixture's elements list for it.
struct ActionCase {
    std::uint32_t key;
    std::uint32_t action;
};

constexpr ActionCase kActions[] = {{kNoEffectFailure, action::kNoEffect},
                                   {kFrozenFailure, action::kFrozen},
                                   {kAtRestFailure, action::kAtRest},
                                   {kBlankFailure, action::kBlank}};

// While failed, the element shows: the new values unchanged (no effect), the values from before the
// failure (frozen), its rest (at rest), or nothing, though it goes on updating (blank).
std::string whileFailed(const KindCase& kind, std::uint32_t failureAction) {
    switch (failureAction) {
        case action::kFrozen: return kind.first;
        case action::kAtRest: return kind.atRest;
        // A blank element keeps updating, so it holds the second values, only hidden: the lamp
        // reads "not drawn picture 0".
        case action::kBlank: return "not " + std::string(kind.second);
        // No effect, and any other action, shows the new values as if nothing had failed.
        default: return kind.second;
    }
}

TEST_F(Failures, EachActionOnEveryElementKindFailsHoldsAndIsRepaired) {
    for (const auto& [key, failureAction] : kActions) {
        // Repairs the key failed in the previous round, so each action starts from a working
        // gauge.
        host.repairAll();
        setValues(10, 30, 5, 42, 1, 3);
        host.runCycles(1);
        // ASSERT stops the test if the starting picture is wrong, since every later check is
        // measured against it.
        for (const KindCase& kind : kKinds) ASSERT_EQ(shows(kind.index), kind.first) << kind.kind;

        host.fail(key);
        // New values are set after the failure, so a frozen element, which shows the first values,
        // can be told apart from one with no effect, which shows the second.
        setValues(20, 60, 7, 77, 0, 6);
        host.runCycles(1);
        for (const KindCase& kind : kKinds) {
            EXPECT_EQ(shows(kind.index), whileFailed(kind, failureAction)) << kind.kind << " under " << gaugehost::failureActionName(failureAction);
            EXPECT_EQ(element(*gauge_, kind.index).failure, failureAction) << kind.kind;
        }
        // Three more cycles show the failure holds and is not a one-cycle effect.
        host.runCycles(3);
        for (const KindCase& kind : kKinds) {
            EXPECT_EQ(shows(kind.index), whileFailed(kind, failureAction)) << kind.kind << " holding " << gaugehost::failureActionName(failureAction);
        }

        host.repair(key);
        // After repair one cycle brings back the second values, which are still set, so a frozen
        // element takes up the new values again.
        host.runCycles(1);
        for (const KindCase& kind : kKinds) {
            EXPECT_EQ(shows(kind.index), kind.second) << kind.kind << " repaired from " << gaugehost::failureActionName(failureAction);
            EXPECT_EQ(element(*gauge_, kind.index).failure, action::kNoEffect);
        }
    }
}

TEST_F(Failures, FrozenAndAtRestElementsAreNeitherRefreshedNorCalled) {
    setValues(10, 30, 5, 42, 1, 3);
    host.runCycles(1);
    // Reads the needle's own source field directly, to see whether the host refreshed it rather
    // than what is drawn.
    const auto& needle = *reinterpret_cast<const gauge::NeedleElement*>(element(*gauge_, kTableNeedle).element);
    // Turns the source's stored value back into a number through the variable store's decoding for
    // this token.
    const auto sourceValue = [&] { return gaugehost::VariableStore::decode(kNeedleValue, needle.source.value); };

    host.fail(kFrozenFailure);
    host.variables().set(kNeedleValue, 20);
    host.runCycles(2);
    EXPECT_EQ(sourceValue(), 10) << "a frozen element's source is not refreshed";
    EXPECT_EQ(element(*gauge_, kTableNeedle).returned, 10.0) << "it keeps what its callback returned before";

    host.repairAll();
    // There is no cycle between the repair and this failure, so the cycle below runs with the
    // needle at rest; its source still holds 10 because it was never refreshed while frozen.
    host.fail(kAtRestFailure);
    host.runCycles(1);
    EXPECT_EQ(sourceValue(), 10) << "nor an element at rest's";
    EXPECT_FALSE(element(*gauge_, kTableNeedle).returned.has_value()) << "its callback is not called";
    EXPECT_FALSE(element(*gauge_, kReadout).returned.has_value());

    // Blank is stronger than at rest, which is still failed, so blank applies and the source is
    // refreshed to 20.
    host.fail(kBlankFailure);
    host.runCycles(1);
    EXPECT_EQ(sourceValue(), 20) << "a blank element goes on updating";
    EXPECT_EQ(element(*gauge_, kTableNeedle).returned, 20.0);
}

TEST_F(Failures, TheStrongestOfTwoFailedKeysHolds) {
    struct Case {
        std::vector<std::uint32_t> failed;
        std::uint32_t action;
    };
    // The cases rank the actions from weakest to strongest: no effect, frozen, at rest, blank.
    const Case cases[] = {
        {{kNoEffectFailure, kFrozenFailure}, action::kFrozen},
        {{kFrozenFailure, kAtRestFailure}, action::kAtRest},
        {{kAtRestFailure, kBlankFailure}, action::kBlank},
        {{kFrozenFailure, kBlankFailure}, action::kBlank},
        {{kNoEffectFailure, kFrozenFailure, kAtRestFailure, kBlankFailure}, action::kBlank},
    };
    for (const Case& c : cases) {
        // Each case starts with no key failed, so the one before leaves nothing in force.
        host.repairAll();
        for (const std::uint32_t key : c.failed) host.fail(key);
        host.runCycles(1);
        EXPECT_EQ(element(*gauge_, kTableNeedle).failure, c.action) << gaugehost::failureActionName(c.action);
    }
    // Repairing the stronger leaves the weaker in force.
    host.repair(kBlankFailure);
    host.runCycles(1);
    EXPECT_EQ(element(*gauge_, kTableNeedle).failure, action::kAtRest);
    EXPECT_EQ(shows(kLamp), "not drawn picture none");
}

TEST_F(Failures, ARateLimitedNeedleFreezesMidSwingAndSwingsToRestAtItsRate) {
    host.variables().set(kNeedleValue, 0);
    host.runCycles(1);
    host.variables().set(kNeedleValue, 20);
    host.runCycles(5);
    // Five cycles after the value changed to 20 leave the rate-limited needle still swinging, at
    // -60.
    ASSERT_EQ(shows(kRateLimitedNeedle), "drawn angle -60");

    host.fail(kFrozenFailure);
    host.runCycles(5);
    EXPECT_EQ(shows(kRateLimitedNeedle), "drawn angle -60") << "it stops where the failure found it";
    host.repair(kFrozenFailure);
    host.runCycles(1);
    // One update moves it 6 degrees: -60 + 6 = -54.
    EXPECT_EQ(shows(kRateLimitedNeedle), "drawn angle -54") << "and swings on from there at its rate";

    host.fail(kAtRestFailure);
    host.runCycles(2);
    // Two updates back towards rest, at most 6 degrees each: -54 - 6 - 6 = -66.
    EXPECT_EQ(shows(kRateLimitedNeedle), "drawn angle -66") << "towards its rest, no faster than its rate";
    host.runCycles(10);
    // From -66, four more updates of 6 reach the rest at -90, well within the ten cycles run.
    EXPECT_EQ(shows(kRateLimitedNeedle), "drawn angle -90");
    EXPECT_EQ(shows(kTableNeedle), "drawn angle -90") << "an unlimited needle is at rest at once";
}

TEST_F(Failures, AnElementFrozenBeforeItsFirstUpdateHoldsItsFirstUpdate) {
    // The failure is in place before the first cycle, yet the first cycle still shows the first
    // values, which the element then holds through the second.
    host.fail(kFrozenFailure);
    setValues(10, 30, 5, 42, 1, 3);
    host.runCycles(1);
    setValues(20, 60, 7, 77, 0, 6);
    host.runCycles(1);
    for (const KindCase& kind : kKinds) EXPECT_EQ(shows(kind.index), kind.first) << kind.kind;
}

TEST_F(Failures, AFailureAppliesToEveryGaugeThatListsItAtTheNextCycle) {
    // The third argument names a second instance of the same gauge, so both can be told apart.
    auto& second = create("BenchFixture", "Instruments", "second");
    auto& services = create("BenchFixture", "Services");
    host.variables().set(kIconValue, 1);
    host.runCycles(1);
    host.fail(kBlankFailure);
    // fail only records the key; nothing changes on any gauge until the next cycle runs.
    EXPECT_TRUE(gaugehost::isDrawn(element(second, kLamp))) << "not before the cycle";
    host.runCycles(1);
    EXPECT_FALSE(gaugehost::isDrawn(element(*gauge_, kLamp)));
    EXPECT_FALSE(gaugehost::isDrawn(element(second, kLamp)));
    // The failure hides the lamp without setting the element's own hidden bit.
    EXPECT_FALSE(element(second, kLamp).hiddenBit) << "the hidden bit is the element's own";
    EXPECT_TRUE(gaugehost::isDrawn(element(services, 0))) << "a gauge listing no failure";
}

// A module's failure list is read only as far as its end entry, and only the actions this host
// defines are taken; anything else is refused naming the element, before any cycle runs.
TEST(FailureLists, AreReadToTheirEndAndRefusedWithoutOneOrWithAnUnknownAction) {
    using gauge::FailureRecord;
    namespace action = gauge::failure_action;
    // One record more than a list may hold, none of them the end entry (key 0), so no end is
    // found.
    std::vector<FailureRecord> endless(gaugehost::kMostFailureRecords + 1, FailureRecord{.key = 5, .action = action::kFrozen});
    std::vector<FailureRecord> longest(gaugehost::kMostFailureRecords, FailureRecord{.key = 5, .action = action::kBlank});
    // Exactly the most records, then the end entry right after them: accepted, with the end entry
    // not counted.
    longest.push_back({});
    const FailureRecord twoThenEnd[] = {{.key = 20, .action = action::kBlank}, {.key = 3, .action = action::kAtRest}, {}};
    // Record 2 carries action 4; the refusal counts records from 1 and names that record's key.
    const FailureRecord unknownAction[] = {{.key = 20, .action = action::kBlank}, {.key = 3, .action = 4}, {}};
    struct Case {
        const char* what;
        const FailureRecord* records;
        std::size_t expectedCount;
        const char* refusal;  // nullptr when the list is taken
    } cases[] = {
        {"no list", nullptr, 0, nullptr},
        {"two records", twoThenEnd, 2, nullptr},
        {"as many records as a list may hold", longest.data(), gaugehost::kMostFailureRecords, nullptr},
        {"no end entry", endless.data(), 0, "Gauge element 4: its failure list has no end entry (key 0) within 32 records"},
        {"an action of 4", unknownAction, 0,
         "Gauge element 4: failure record 2 (key 3) has action 4, which this host does not define (0 no effect, 1 frozen, "
         "2 at rest, 3 blank)"},
    };
    for (const Case& each : cases) {
        // A default element with only its failure list set; the text passed in begins every
        // refusal message.
        gauge::Element element{};
        // A null list is taken as no failures, giving a count of 0.
        element.failures = each.records;
        if (each.refusal == nullptr) {
            EXPECT_EQ(gaugehost::failureRecords(element, "Gauge element 4").size(), each.expectedCount) << each.what;
        } else {
            try {
                gaugehost::failureRecords(element, "Gauge element 4");
                // Reached only when the call returned instead of throwing.
                ADD_FAILURE() << each.what << " was taken";
            } catch (const gaugehost::HostError& refusal) {
                EXPECT_EQ(std::string(refusal.what()), each.refusal) << each.what;
            }
        }
    }
}

// Names are read in any case, numbers as decimal or 0x hex; failureKeyText gives a key's name, or
// its decimal number when it has none (0xD1 gives "209").
TEST(FailureKeys, AreReadByNameInAnyCaseOrByNumber) {
    EXPECT_EQ(gaugehost::readFailureKey("ELECTRICAL"), gauge::failure::ELECTRICAL);
    EXPECT_EQ(gaugehost::readFailureKey("pitot_static"), gauge::failure::PITOT_STATIC);
    EXPECT_EQ(gaugehost::readFailureKey("20"), 20u);
    EXPECT_EQ(gaugehost::readFailureKey("0xD1"), 0xD1u);
    EXPECT_EQ(gaugehost::failureKeyText(21), "AVIONICS");
    EXPECT_EQ(gaugehost::failureKeyText(0xD1), "209");
    // Each refusal message is matched as a substring, so fuller messages pass: a near-miss name
    // gets a suggestion, 0 is below the range, and "-3", "2x" and a value past 32 bits are not key
    // numbers.
    const std::pair<const char*, const char*> refused[] = {
        {"ELECTRCAL", "unknown failure \"ELECTRCAL\"; did you mean ELECTRICAL?"},
        {"0", "failure key 0: expected a key number from 1 to 0xFFFFFFFF"},
        {"-3", "failure key -3: expected a key number"},
        {"0x100000000", "failure key 0x100000000: expected a key number"},
        {"2x", "failure key 2x: expected a key number"},
        {"", "unknown failure \"\""},
    };
    for (const auto& [text, message] : refused) {
        try {
            gaugehost::readFailureKey(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const gaugehost::HostError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

// Every key a module's element lists has a name and a description, and every name is a key some
// module lists.
TEST(FailureKeys, NameEveryKeyTheModulesListAndNoOther) {
    // Builds its own host from the real modules' folder rather than using the bench fixture.
    gaugehost::PanelHost host;
    host.addModuleFolder(requiredEnvironment("GAUGE_MODULE_PATH"));
    const auto modules = benchtest::buildModules();
    ASSERT_FALSE(modules.empty()) << "GAUGE_MODULES names no module";
    benchtest::createEveryGauge(host, modules);
    std::vector<const gaugehost::GaugeInstance*> gauges;
    for (const auto& instance : host.instances()) gauges.push_back(instance.get());
    // Maps each key to the gauges whose elements list it; a carrier is named in the message when a
    // key lacks a name.
    const auto carried = gaugehost::failureKeysCarried(gauges);
    for (const auto& [key, carriers] : carried) {
        EXPECT_FALSE(gauge::failure::nameOf(key).empty()) << "key " << key << ", listed by " << carriers.front();
        EXPECT_FALSE(gauge::failure::descriptionOf(key).empty()) << key;
    }
    // The reverse check, that every named key is listed by some gauge, is skipped when fewer than
    // 8 modules are built, as the skip message says.
    if (modules.size() < 8) GTEST_SKIP() << "only part of the modules is built";
    for (const auto& row : gauge::failure::kNames) EXPECT_TRUE(carried.contains(row.number)) << row.name << " is listed by no gauge";
    // at throws if no gauge lists this key, which gtest reports as a failure of the test.
    const auto& pitotStatic = carried.at(gauge::failure::PITOT_STATIC);
    EXPECT_NE(std::ranges::find(pitotStatic, "Asi"), pitotStatic.end());
    EXPECT_NE(std::ranges::find(pitotStatic, "Altimetro"), pitotStatic.end());
}

}  // namespace

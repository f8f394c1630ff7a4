// The seven element kinds, each through every part of its record: the state a cycle leaves, the
// look the canvas compares, how `gaugehost list` shows it and the line a written scenario ends with.
// One row a kind, on the bench fixture's gauge that holds one element of each.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/module_listing.h"
#include "fixtures/bench_fixture.h"
#include "render/canvas.h"
#include "runtime/frame_names.h"
#include "scenario/scenario_writing.h"
#include "support/bench.h"

namespace {

using namespace bench_fixture;
using namespace bench_fixture::element_index;
using gaugehost::render::ElementLook;
using Json = nlohmann::ordered_json;

// One kind and what each part of its record must give at the fixture's values.
struct KindCase {
    const char* name;
    int index;
    ElementLook look;         // shown, picture, angle, x, y, textureShown, shiftX, shiftY, text, highlighted
    std::size_t resources;    // the pictures `list` names for it
    const char* listedField;  // a field of its own in `list`; "" for none
    const char* scenarioLine;  // after "expect ", with @ for the element; "" for none
};

const KindCase kKinds[] = {
    {"static image", 0, {.shown = true}, 1, "", ""},
    {"needle", kTableNeedle, {.shown = true, .angle = 0}, 1, "pivot", "angle @ = 0.0 ~ 0.1"},
    {"string", kReadout, {.shown = true, .text = "42"}, 0, "box", "text @ = \"42\""},
    {"slider", kSlider, {.shown = true, .shiftX = 10, .shiftY = -15}, 1, "scale", ""},
    {"icon", kLamp, {.shown = true, .picture = 1}, 2, "pictureCount", "picture @ = 1"},
    {"moving image", kDrum, {.shown = true, .shiftY = 72}, 2, "range", ""},
    {"sprite", kCard, {.shown = true, .angle = 30, .textureShown = true}, 2, "textureCentre", ""},
};

class ElementKinds : public benchtest::BenchTest {
protected:
    ElementKinds() {
        host.addModuleFolder(benchtest::requiredEnvironment("GAUGE_FIXTURE_PATH"));
        gauge_ = &create("BenchFixture", "Instruments", "fixture");
        host.variables().set(kNeedleValue, 10);
        host.variables().set(kRotation, 30);
        host.variables().set(kSliderValue, 5);
        host.variables().set(kTextValue, 42);
        host.variables().set(kIconValue, 1);
        host.variables().set(kDrumValue, 3);
        host.runCycles(1);
    }
    gaugehost::GaugeInstance* gauge_;
};

TEST_F(ElementKinds, EachKindsRecordGivesItsStateLookListingAndScenarioLine) {
    const Json listed = gaugehost::describeModule(gauge_->module())["gauges"][0]["elements"];
    for (const KindCase& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const gaugehost::ElementState& state = element(*gauge_, kind.index);
        EXPECT_EQ(gaugehost::elementKindName(state.kind()), std::string(kind.name));
        EXPECT_EQ(state.kind(), state.element->kind) << "the state is its element's kind's";

        ElementLook look;
        gaugehost::render::lookOf(state, std::nullopt, look);
        EXPECT_EQ(look, kind.look) << "angle " << look.angle << ", shift " << look.shiftX << "," << look.shiftY << ", picture "
                                   << look.picture << ", text \"" << look.text << "\"";

        const Json& entry = listed[static_cast<std::size_t>(kind.index)];
        EXPECT_EQ(entry["kind"], kind.name);
        EXPECT_EQ(entry["resources"].size(), kind.resources);
        EXPECT_EQ(gauge_->module().elementPictureIds(*state.element).size(), kind.resources);
        if (*kind.listedField != '\0') {
            EXPECT_TRUE(entry.contains(kind.listedField)) << entry.dump();
        }

        std::string line = kind.scenarioLine;
        if (const auto at = line.find('@'); at != std::string::npos) line.replace(at, 1, "fixture " + std::to_string(kind.index));
        EXPECT_EQ(gaugehost::elementExpectation(state, "fixture"), line.empty() ? "" : "expect " + line + "\n");
    }
}

TEST_F(ElementKinds, AHiddenOrBlankElementOfEveryKindLooksNotShown) {
    for (const KindCase& kind : kKinds) {
        gaugehost::ElementState hidden = element(*gauge_, kind.index);
        hidden.hidden = true;
        ElementLook look;
        gaugehost::render::lookOf(hidden, std::nullopt, look);
        EXPECT_FALSE(look.shown) << kind.name;
        EXPECT_FALSE(gaugehost::isDrawn(hidden)) << kind.name;
    }
}

}  // namespace

// VeskarZ3V2's gauges as their rows make them, and what its window buttons answer: the host's
// result of their last window call, while the fuel computer's other buttons answer FALSE.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/bench.h"

namespace {

using benchtest::BenchTest;

class EngineCabinNavigation : public BenchTest {};

constexpr const char* kModule = "VeskarZ3V2";

// Every gauge but OpenPanel, which only opens its window, has a mouse list. (Sizes and Linkage
// order: module_frame_test.)
TEST_F(EngineCabinNavigation, OnlyOpenPanelHasNoMouseList) {
    const auto& module = host.loadModule(kModule);
    for (const gauge::GaugeHeader* header : module.gauges()) {
        EXPECT_EQ(header->mouseAreas == nullptr, std::string(header->gaugeName) == "OpenPanel") << header->gaugeName;
    }
}

struct ClickResult {
    const char* gauge;
    int x, y;
    std::optional<gauge::BOOL> result;
};

const ClickResult kClickResults[] = {
    {"Toggle1009", 10, 10, gauge::kTrue},   {"ToggleRadio", 30, 30, gauge::kTrue},
    {"ToggleIcon", 5, 40, gauge::kTrue},    {"ToggleIconVFR", 5, 5, gauge::kTrue},
    {"ToggleOpen1012", 5, 5, gauge::kTrue}, {"ToggleOpen", 5, 5, gauge::kTrue},
    {"ToggleClose", 5, 5, gauge::kTrue},    {"EngineR", 100, 100, gauge::kTrue},
    {"FuelFlow", 150, 160, gauge::kTrue},   {"FuelFlow", 50, 100, gauge::kFalse},
    {"FuelFlow", 250, 100, gauge::kFalse},  {"FuelFlow", 147, 265, gauge::kFalse},
    {"FuelFlow", 70, 250, gauge::kFalse},   {"FuelFlow", 100, 250, gauge::kFalse},
    {"start", 40, 70, std::nullopt},
};

TEST_F(EngineCabinNavigation, WindowButtonsAnswerTheirLastWindowCallAndOtherButtonsFalse) {
    for (const ClickResult& click : kClickResults) {
        SCOPED_TRACE(testing::Message() << click.gauge << " at " << click.x << "," << click.y);
        auto& gauge = create(kModule, click.gauge, std::string(click.gauge) + std::to_string(click.x));
        host.press(gauge, click.x, click.y);
        host.release();
        EXPECT_EQ(host.lastMouseResult(), click.result);
    }
}

}  // namespace

// Every gauge of every module, driven by the fuzzer: host values of any bits and of every magnitude
// (NaN, infinities, ±0, denormal, ±10^-324 … ±1.797e308, BCD nibbles above 9, every integer edge),
// update cycles, service codes, clicks held and dragged anywhere, named variables, GPS records of any
// size and content, and the gauge drawn on a canvas at its own size and resized, so that whatever a
// callback returns reaches the renderer. After each step no text is longer than its element's
// maximum and module data shown by icons stays within its range; the host checks each text buffer's
// guard bytes itself and throws, which ends the run as a crash.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "support/build_paths.h"
#include "render/canvas.h"
#include "runtime/host_variables.h"
#include "support/every_gauge.h"

namespace {

gaugehost::PanelHost& hostWithEveryGauge() {
    static gaugehost::PanelHost* host = [] {
        auto* created = new gaugehost::PanelHost;
        created->addModuleFolder(benchtest::kModuleFolder);
        benchtest::createEveryGauge(*created, benchtest::moduleNames(benchtest::kModuleList));
        return created;
    }();
    return *host;
}

// A host value: any 64 bits, one of the values no aircraft reports, or a mantissa times a power of
// ten anywhere from the denormals to the largest double, so that every magnitude is as likely.
double anyValue(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const auto hostile = benchtest::hostileValueBits();
            std::uint64_t bits = hostile[input.ConsumeIntegralInRange<std::size_t>(0, hostile.size() - 1)];
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        case 1: {
            const double mantissa = input.ConsumeFloatingPointInRange(1.0, 10.0);
            const double value = mantissa * std::pow(10.0, input.ConsumeIntegralInRange(-324, 308));
            return input.ConsumeBool() ? -value : value;
        }
        default: {
            const auto bits = input.ConsumeIntegral<std::uint64_t>();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
}

// Each gauge's canvases, at its own size and resized, kept across inputs as the live bench keeps
// them: each draw redraws only what changed.
class Drawings {
public:
    void draw(const gaugehost::GaugeInstance& gauge, std::size_t index, bool resized) {
        auto& canvas = canvases_[index * 2 + (resized ? 1 : 0)];
        if (!canvas) {
            const double scale = resized ? 0.61 : 1.0;
            const gaugehost::render::GaugePlace place{.gauge = &gauge, .x = 3, .y = 2, .width = gauge.width() * scale, .height = gauge.height() * scale};
            canvas = std::make_unique<gaugehost::render::Canvas>(
                renderer_, pictures_, gaugehost::render::Image(static_cast<int>(place.width) + 6, static_cast<int>(place.height) + 4),
                std::vector{place});
        }
        canvas->update(std::nullopt);
    }
    explicit Drawings(std::size_t gauges) : canvases_(gauges * 2) {}

private:
    gaugehost::render::GaugeRenderer renderer_;
    gaugehost::render::PictureStore pictures_;
    std::vector<std::unique_ptr<gaugehost::render::Canvas>> canvases_;
};

void checkTexts(const gaugehost::GaugeInstance& gauge) {
    for (const gaugehost::ElementState& state : gauge.elements()) {
        if (!std::holds_alternative<gaugehost::StringState>(state.shows)) continue;
        const auto* text = reinterpret_cast<const gauge::StringElement*>(state.element);
        if (state.as<gaugehost::StringState>().text.size() > static_cast<std::size_t>(text->maxCharacters)) __builtin_trap();
    }
}

// An icon that carries no host variable shows module data alone: a flag, a knob's position, a page,
// a wheel's frame. Whatever the host sends, that data stays within what the icon can show: a whole
// picture index below its count, or -1 for none.
void checkModuleStatePictures(const gaugehost::GaugeInstance& gauge) {
    for (const gaugehost::ElementState& state : gauge.elements()) {
        if (!std::holds_alternative<gaugehost::IconState>(state.shows) || !state.returned) continue;
        const auto* icon = reinterpret_cast<const gauge::IconElement*>(state.element);
        if (icon->source.token != 0) continue;
        const double index = *state.returned;
        const bool shown = index >= 0 && index < icon->pictureCount && index == static_cast<int>(index);
        if (!shown && index != -1) __builtin_trap();
    }
}

enum class Step { SetVariable, Cycles, ServiceCode, Click, NamedVariable, GpsRecord, Draw, kMaxValue = Draw };

// Steps an input takes at most: longer inputs add no new kind of state, only time. The host, its gauges and the canvases stay from one input to the next, so
// the fuzzer runs without its per-input leak check (-detect_leaks=0), which would count what they
// keep as leaked.
constexpr int kMostSteps = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gaugehost::PanelHost& host = hostWithEveryGauge();
    const auto& gauges = host.instances();
    const auto variables = gaugehost::hostVariables();
    static Drawings drawings(gauges.size());
    FuzzedDataProvider input(data, size);
    gaugehost::GaugeInstance* touched = nullptr;
    for (int step = 0; step < kMostSteps && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeEnum<Step>()) {
            case Step::SetVariable: {
                const auto& variable = variables[input.ConsumeIntegralInRange<std::size_t>(0, variables.size() - 1)];
                if (variable.form == gaugehost::VariableForm::Real) {
                    host.variables().set(variable.token, anyValue(input));
                } else {
                    host.variables().setInteger(variable.token, input.ConsumeIntegral<std::int32_t>());
                }
                break;
            }
            // One gauge updated alone: all 77 a cycle would take a hundred times as long, and what a
            // gauge writes for others (named variables, key events) still reaches them when they update.
            case Step::Cycles: {
                touched = gauges[input.ConsumeIntegralInRange<std::size_t>(0, gauges.size() - 1)].get();
                host.runCycles(input.ConsumeIntegralInRange(1, 2), touched);
                break;
            }
            case Step::ServiceCode: {
                touched = gauges[input.ConsumeIntegralInRange<std::size_t>(0, gauges.size() - 1)].get();
                host.sendServiceCode(*touched, input.ConsumeIntegral<std::uint32_t>(), input.ConsumeIntegral<std::uint32_t>());
                break;
            }
            case Step::Click: {
                touched = gauges[input.ConsumeIntegralInRange<std::size_t>(0, gauges.size() - 1)].get();
                auto& gauge = *touched;
                host.press(gauge, input.ConsumeIntegralInRange(-4, gauge.width() + 4),
                           input.ConsumeIntegralInRange(-4, gauge.height() + 4));
                host.runCycles(input.ConsumeIntegralInRange(0, 3), &gauge);
                host.moveTo(input.ConsumeIntegralInRange(-4, gauge.width() + 4), input.ConsumeIntegralInRange(-4, gauge.height() + 4));
                if (input.ConsumeBool()) host.release();
                break;
            }
            case Step::NamedVariable: {
                const double value = anyValue(input);
                // The names the modules share, and one no module knows.
                static const char* const names[] = {"SWFuelPumpHigh", "VC_Click", "FUZZ_UNKNOWN"};
                host.setNamedVariable(names[input.ConsumeIntegralInRange<std::size_t>(0, std::size(names) - 1)], value);
                break;
            }
            case Step::GpsRecord: {
                if (input.ConsumeBool()) {
                    host.withholdGpsRecord();
                    break;
                }
                const auto bytes = input.ConsumeBytes<std::uint8_t>(
                    input.ConsumeIntegralInRange<std::size_t>(0, gaugehost::PanelHost::kGpsRecordCapacity));
                host.provideGpsRecord(bytes.size());
                if (!bytes.empty()) std::memcpy(host.gpsRecord(), bytes.data(), bytes.size());
                // The leading field is the record's size, as the simulator fills it; the modules trust it.
                const auto recordSize = static_cast<std::uint32_t>(bytes.size());
                std::memcpy(host.gpsRecord(), &recordSize, std::min(bytes.size(), sizeof recordSize));
                break;
            }
            case Step::Draw: {
                const auto index = input.ConsumeIntegralInRange<std::size_t>(0, gauges.size() - 1);
                drawings.draw(*gauges[index], index, input.ConsumeBool());
                break;
            }
        }
        // Only module code changes what the checks read: the gauge the step ran, if any.
        if (touched != nullptr) {
            checkTexts(*touched);
            checkModuleStatePictures(*touched);
            touched = nullptr;
        }
    }
    host.release();
    return 0;
}

// Each element kind's cycle: what it reads, calls and works out, kind by kind in the frame's order.
#include "runtime/element_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/host_error.h"
#include "runtime/needle_geometry.h"
#include "truncation.h"

namespace gaugehost::inline runtime {
namespace {

// Placed after every text buffer and checked after its callback in every build: a module writing
// past its buffer is named at once instead of corrupting what lies beyond.
constexpr char kTextGuard[] = {'\x5A', '\xA5', '\x5A', '\xA5', '\x5A', '\xA5', '\x5A', '\xA5'};

// The variant's alternatives stand in the order of the kinds' numbers.
template <std::size_t... I>
constexpr bool inKindOrder(std::index_sequence<I...>) {
    return ((FrameKind<typename std::variant_alternative_t<I, KindState>::Element>::kKind == I) && ...);
}
static_assert(inKindOrder(std::make_index_sequence<std::variant_size_v<KindState>>()));

// The state of the kind whose struct is Typed, created.
template <class Typed, std::size_t... I>
KindState createAs(Typed& typed, std::index_sequence<I...>) {
    KindState state;
    (
        [&] {
            using State = std::variant_alternative_t<I, KindState>;
            if constexpr (std::is_same_v<typename State::Element, Typed>) state = State::create(typed);
        }(),
        ...);
    return state;
}

}  // namespace

void refreshVariable(VariableStore& variables, gauge::ModuleVariable& variable, std::set<std::uint32_t>* reads) {
    if (variable.token == 0) return;
    if (reads != nullptr) reads->insert(variable.token);
    std::memcpy(variable.previousValue, variable.value, sizeof variable.value);
    variables.read(variable.token, variable.value);
}

KindState createKindState(gauge::Element& element) {
    return withKind(element, [](auto& typed) {
        return createAs(typed, std::make_index_sequence<std::variant_size_v<KindState>>());
    });
}

bool isDrawn(const ElementState& state) {
    const auto* icon = std::get_if<IconState>(&state.shows);
    return !state.hidden && (icon == nullptr || icon->picture.has_value());
}

// ---------------------------------------------------------------------------------------------
// Needle: its value through the table to an angle, turned at most its rate a cycle

NeedleState NeedleState::create(Element& needle) {
    if (needle.table != nullptr) computeTableAngles({needle.table, needle.tableLength}, needle.common.position);
    return {};
}

void NeedleState::update(Element& needle, const ElementCycle& cycle) {
    value = cycle.drive(needle, needle.source, needle.updateCallback, true);
    const double target = needle.table != nullptr ? angleForValue({needle.table, needle.tableLength}, value) : value;
    double shown = target;
    if (turned && needle.maxRotationRate > 0) {
        const double rate = needle.maxRotationRate;
        shown = angle + std::clamp(target - angle, -rate, rate);
    }
    turned = true;
    angle = shown;
}

// ---------------------------------------------------------------------------------------------
// String: its callback writes the text into the host's buffer

StringState StringState::create(Element& text) {
    StringState state;
    state.buffer.assign(static_cast<std::size_t>(std::max(text.maxCharacters, 0)) + 1, '\0');
    state.buffer.insert(state.buffer.end(), std::begin(kTextGuard), std::end(kTextGuard));
    return state;
}

void StringState::update(Element& element, const ElementCycle& cycle) {
    if (cycle.atRest) {
        text.clear();
        return;
    }
    for (auto& source : element.sources) cycle.refresh(source);
    const std::size_t size = buffer.size() - std::size(kTextGuard);
    element.textBuffer = buffer.data();
    element.textBufferSize = static_cast<gauge::UINT32>(size);
    if (element.updateCallback != nullptr) cycle.returned = element.updateCallback(&element);
    element.textBuffer = nullptr;
    element.textBufferSize = 0;
    if (!std::equal(std::begin(kTextGuard), std::end(kTextGuard), buffer.begin() + static_cast<std::ptrdiff_t>(size))) {
        throw HostError("module " + cycle.module.name() + " gauge " + cycle.gaugeName + " element " + std::to_string(cycle.index) +
                        ": its text callback wrote past the " + std::to_string(size) + "-byte text buffer");
    }
    buffer[size - 1] = '\0';
    text = buffer.data();
}

// ---------------------------------------------------------------------------------------------
// Slider: each axis's value times its scale

void SliderState::update(Element& slider, const ElementCycle& cycle) {
    x = cycle.drive(slider, slider.xSource, slider.xUpdateCallback, true) * slider.xScale;
    const bool yFirst = slider.xUpdateCallback == nullptr;
    y = cycle.drive(slider, slider.ySource, slider.yUpdateCallback, yFirst) * slider.yScale;
}

// ---------------------------------------------------------------------------------------------
// Icon: the value picks a picture, none outside its count

void IconState::update(Element& icon, const ElementCycle& cycle) {
    if (cycle.atRest) {
        picture.reset();
        return;
    }
    const int index = gauge::truncateToInt32(cycle.drive(icon, icon.source, icon.updateCallback, true));
    picture = index >= 0 && index < icon.pictureCount ? std::optional<int>(index) : std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Moving image: the value's place between minimum and maximum shifts the strip under its window

void MovingImageState::update(Element& strip, const ElementCycle& cycle) {
    const Bitmap& picture = cycle.module.picture(strip.common.resourceId);
    const Bitmap& window = cycle.module.picture(strip.common.resourceId + 1);
    auto shift = [](double value, double minimum, double maximum, int travel) {
        if (maximum == minimum || std::isnan(value)) return 0.0;
        const double part =
            (std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum)) - minimum) / (maximum - minimum);
        return part * travel;
    };
    const double xValue = cycle.drive(strip, strip.xSource, strip.xUpdateCallback, true);
    const double yValue = cycle.drive(strip, strip.ySource, strip.yUpdateCallback, strip.xUpdateCallback == nullptr);
    x = shift(xValue, strip.xMinimum, strip.xMaximum, picture.width - window.width);
    y = shift(yValue, strip.yMinimum, strip.yMaximum, picture.height - window.height);
}

// ---------------------------------------------------------------------------------------------
// Sprite: each axis's value times its scale, the texture's turn among them

void SpriteState::update(Element& sprite, const ElementCycle& cycle) {
    x = cycle.drive(sprite, sprite.xSource, sprite.xUpdateCallback, true) * sprite.xScale;
    y = cycle.drive(sprite, sprite.ySource, sprite.yUpdateCallback, sprite.xUpdateCallback == nullptr) * sprite.yScale;
    const bool rotationFirst = sprite.xUpdateCallback == nullptr && sprite.yUpdateCallback == nullptr;
    rotation = cycle.drive(sprite, sprite.rotationSource, sprite.rotationUpdateCallback, rotationFirst) * sprite.rotationScale;
}

}  // namespace gaugehost::runtime

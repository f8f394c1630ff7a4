// The gauge bench: one gauge of the panel looked at alone, whichever window places it. Its element
// tree as the last cycle left it, its mouse areas with what each sends, what its code was seen to
// read (its elements' sources and what its callbacks looked up, as the host noted them while the
// gauge ran) with each value's default for a reset, and the failure keys it carries; its picture
// drawn alone; and the mouse on it by its own background pixels, down the same path as a window's.
#include <map>

#include "base/hex_text.h"
#include "loader/element_kinds.h"
#include "failures.h"
#include "runtime/failure_actions.h"
#include "runtime/frame_names.h"
#include "runtime/host_variables.h"
#include "runtime/value_text.h"
#include "serve/bench_session.h"

namespace gaugehost::serve {
namespace {

// Caps how much of a requested alias or action is echoed back in an error message.
constexpr std::size_t kLongestAlias = 128;

// The tokens the element's own ModuleVariables bind (token 0 binds nothing).
std::vector<std::uint32_t> sourcesOf(const gauge::Element& element) {
    // Which fields hold sources depends on the element's kind: a needle or icon has one, a slider
    // or moving image has x and y, and a sprite also has rotation. Tokens are not deduplicated,
    // and other kinds give none.
    std::vector<std::uint32_t> tokens;
    auto add = [&tokens](const gauge::ModuleVariable& variable) {
        if (variable.token != 0) tokens.push_back(variable.token);
    };
    switch (element.kind) {
        case gauge::kNeedle: add(reinterpret_cast<const gauge::NeedleElement&>(element).source); break;
        case gauge::kString:
            for (const auto& source : reinterpret_cast<const gauge::StringElement&>(element).sources) add(source);
            break;
        case gauge::kSlider: {
            const auto& slider = reinterpret_cast<const gauge::SliderElement&>(element);
            add(slider.xSource);
            add(slider.ySource);
            break;
        }
        case gauge::kIcon: add(reinterpret_cast<const gauge::IconElement&>(element).source); break;
        case gauge::kMovingImage: {
            const auto& strip = reinterpret_cast<const gauge::MovingImageElement&>(element);
            add(strip.xSource);
            add(strip.ySource);
            break;
        }
        case gauge::kSprite: {
            const auto& sprite = reinterpret_cast<const gauge::SpriteElement&>(element);
            add(sprite.xSource);
            add(sprite.ySource);
            add(sprite.rotationSource);
            break;
        }
        default: break;
    }
    return tokens;
}

std::string variableName(std::uint32_t token) {
    const auto* info = findHostVariable(token);
    // A token the host does not know is shown as hex, so every source still has a name.
    return info != nullptr ? std::string(info->name()) : hex(token);
}

// What the element shows now, in the words of its kind.
nlohmann::json lookOf(const ElementState& state) {
    // Each kind reports its own fields; a static image has none and gives an empty object, and an
    // icon with no picture gives JSON null.
    nlohmann::json look = std::visit(
        Overloaded{
            [](const NeedleState& needle) { return nlohmann::json{{"value", needle.value}, {"angle", needle.angle}}; },
            [](const StringState& text) { return nlohmann::json{{"text", text.text}}; },
            [](const SliderState& slider) { return nlohmann::json{{"x", slider.x}, {"y", slider.y}}; },
            [](const IconState& icon) { return nlohmann::json{{"picture", icon.picture ? nlohmann::json(*icon.picture) : nlohmann::json(nullptr)}}; },
            [](const MovingImageState& strip) { return nlohmann::json{{"stripX", strip.x}, {"stripY", strip.y}}; },
            [](const SpriteState& sprite) { return nlohmann::json{{"x", sprite.x}, {"y", sprite.y}, {"rotation", sprite.rotation}}; },
            [](const StaticImageState&) { return nlohmann::json::object(); },
        },
        state.shows);
    // The element's returned value is added only when the state has one.
    if (state.returned) look["returned"] = *state.returned;
    return look;
}

// The tooltip a child area shows: the nearest enclosing parent's that has one.
nlohmann::json tooltipOf(const MouseMap& map, const ResolvedArea& area) {
    // The walk starts at the area's parent rather than the area itself and climbs until the index
    // is negative. At each level a tooltip id wins over a text, and null is returned when no
    // ancestor has either.
    for (int at = area.parent; at >= 0; at = map.areas()[static_cast<std::size_t>(at)].parent) {
        const ResolvedArea& parent = map.areas()[static_cast<std::size_t>(at)];
        if (parent.area->tooltipId != 0) return {{"id", parent.area->tooltipId}, {"name", tooltipName(parent.area->tooltipId)}};
        if (parent.tooltipText != nullptr) return {{"text", parent.tooltipText}};
    }
    return nullptr;
}

}  // namespace

const panel::PlacedGauge& BenchSession::placedGauge(const std::string& alias) const {
    // Windows are searched in order and the first placement whose gauge has this alias is
    // returned; entries with no gauge are skipped.
    for (const auto& layout : bench_->windows) {
        for (const auto& placed : layout.gauges) {
            if (placed.gauge != nullptr && placed.gauge->alias() == alias) return placed;
        }
    }
    throw RequestError("the panel places no gauge " + alias.substr(0, kLongestAlias));
}

nlohmann::json BenchSession::gauge(const std::string& alias) {
    std::lock_guard lock(mutex_);
    const panel::PlacedGauge& placed = placedGauge(alias);
    const GaugeInstance& gauge = *placed.gauge;
    std::string section;
    for (const auto& layout : bench_->windows) {
        for (const auto& each : layout.gauges) {
            // Matching by address finds the window that holds this very placement, not just some
            // window that shows a gauge of the same alias.
            if (&each == &placed) section = layout.window->section;
        }
    }

    // Collects every element's source tokens so that the variables list below can put sources
    // first.
    std::set<std::uint32_t> sources;
    std::map<std::uint32_t, nlohmann::json> failureKeys;
    nlohmann::json elements = nlohmann::json::array();
    for (const ElementState& state : gauge.elements()) {
        const gauge::Element& element = *state.element;
        nlohmann::json names = nlohmann::json::array();
        for (const std::uint32_t token : sourcesOf(element)) {
            sources.insert(token);
            names.push_back(variableName(token));
        }
        nlohmann::json keys = nlohmann::json::array();
        for (const auto& record : failureRecords(element, gauge.alias())) {
            keys.push_back({{"key", record.key}, {"action", failureActionName(record.action)}});
            // One entry per failure key across all elements, created on first sight with its name,
            // description and failed flag; a key carried by elements 2 and 5 becomes one entry
            // with elements [2, 5].
            auto& carried = failureKeys[record.key];
            if (carried.is_null()) {
                carried = {{"key", record.key}, {"name", std::string(gauge::failure::nameOf(record.key))},
                           {"description", std::string(gauge::failure::descriptionOf(record.key))},
                           {"failed", host().failedKeys().contains(record.key)}, {"elements", nlohmann::json::array()}};
            }
            carried["elements"].push_back(state.index);
        }
        // String elements report no picture; other kinds report their resource id in hex. An
        // element whose failure action is kNoEffect reports null.
        elements.push_back({{"index", state.index}, {"depth", state.depth}, {"kind", elementKindName(state.kind())},
                            {"picture", state.kind() == gauge::kString ? nlohmann::json(nullptr) : nlohmann::json(hex(element.resourceId))},
                            {"x", element.position.x}, {"y", element.position.y}, {"hidden", state.hidden},
                            {"hiddenBit", state.hiddenBit},
                            {"failure", state.failure == gauge::failure_action::kNoEffect ? nlohmann::json(nullptr)
                                                                                          : nlohmann::json(failureActionName(state.failure))},
                            {"look", lookOf(state)}, {"sources", names}, {"failures", keys}});
    }

    nlohmann::json areas = nlohmann::json::array();
    const MouseMap& map = gauge.mouseMap();
    for (const ResolvedArea& area : map.areas()) {
        // Only child areas are listed; a whole-gauge box is reported as 0,0 with the gauge's own
        // width and height.
        if (area.kind != gauge::kChild) continue;
        const gauge::MouseArea& entry = *area.area;
        const bool whole = area.box.wholeGauge;
        areas.push_back({{"x", whole ? 0 : area.box.x}, {"y", whole ? 0 : area.box.y},
                         {"width", whole ? gauge.width() : area.box.width}, {"height", whole ? gauge.height() : area.box.height},
                         {"cursor", entry.cursor}, {"cursorName", cursorName(entry.cursor)}, {"flags", mouseFlagsName(entry.mouseFlags)},
                         {"sends", entry.keyEvent != 0 ? "key " + keyEventName(entry.keyEvent) : std::string("the gauge's function")},
                         {"tooltip", tooltipOf(map, area)}});
    }

    // What the gauge's code read, each with its value now and its default, sources first.
    const GaugeReads reads = host().readsOf(gauge);
    nlohmann::json variables = nlohmann::json::array();
    // Two passes over the same reads: first the tokens some element uses as a source, then the
    // rest, each pass in the order the host noted them. A default is given only for variables the
    // host knows.
    for (const bool source : {true, false}) {
        for (const std::uint32_t token : reads.variables) {
            if (sources.contains(token) != source) continue;
            const auto* info = findHostVariable(token);
            nlohmann::json variable{{"name", variableName(token)}, {"token", hex(token)}, {"source", source}};
            if (info != nullptr) variable["default"] = variableValueText(*info, info->defaultValue);
            variables.push_back(std::move(variable));
        }
    }
    nlohmann::json named = nlohmann::json::array();
    for (const std::string& name : reads.named) named.push_back(name);
    nlohmann::json failures = nlohmann::json::array();
    // The map yields the carried keys in ascending key order.
    for (auto& [key, carried] : failureKeys) failures.push_back(std::move(carried));

    return {{"alias", gauge.alias()}, {"name", placed.name}, {"window", section}, {"width", gauge.width()},
            {"height", gauge.height()}, {"elements", elements}, {"areas", areas}, {"variables", variables},
            {"named", named}, {"gpsRecord", reads.gpsRecord}, {"failures", failures}};
}

std::optional<WindowPixels> BenchSession::gaugePixels(const std::string& alias, std::optional<std::uint64_t> since) {
    std::lock_guard lock(mutex_);
    const GaugeInstance& gauge = *placedGauge(alias).gauge;
    // When the caller already has the current version, nothing is drawn and nullopt is returned;
    // changes_ is that version number.
    if (since && *since == changes_) return std::nullopt;
    // The gauge is drawn alone with the host's active selection, and the whole image is returned
    // as RGBA.
    const render::Image image = renderer_->draw(gauge, bench_->host.activeSelection());
    return WindowPixels{.width = image.width(), .height = image.height(), .version = changes_,
                        .rgba = std::make_shared<const std::string>(rectanglePixels(image, {{0, 0, image.width(), image.height()}}))};
}

void BenchSession::gaugeMouse(const std::string& alias, const std::string& action, int x, int y, std::optional<std::uint64_t> page) {
    std::lock_guard lock(mutex_);
    const panel::PlacedGauge& placed = placedGauge(alias);
    // A press starts a hold through pressOn. A move or hold acts only while a press held on this
    // same placement exists, and a release ends any hold.
    if (action == "press") {
        if (!pressOn(PlacedAt{&placed, x, y}, page)) return;
    } else if (action == "move") {
        if (!held_ || held_->at.placed != &placed || !moveHeldTo(x, y)) return;
    } else if (action == "hold") {
        if (!held_ || held_->at.placed != &placed || !holdOn(page)) return;
    } else if (action == "release") {
        if (!held_) return;
        releaseHold("");
    } else {
        throw RequestError("expected press, hold, move or release, found \"" + action.substr(0, kLongestAlias) + "\"");
    }
    // Reached only when the action took effect; it tells mouseDone whether the action was a press.
    mouseDone(action == "press");
}

}  // namespace gaugehost::serve

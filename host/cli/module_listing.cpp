/*
 * Turns a loaded module into an ordered JSON description and prints that description as text.
 * describeModule walks each gauge's elements in drawing order and its mouse areas in list order,
 * building one object per element and per area. Numbers go out in hex, and where a name table
 * knows a number, a <field>Name field sits beside it. printModule reads only that JSON, so the
 * `--json` output and the text listing come from the same data. compact and printFields fold each
 * number and its Name sibling into name(number), keeping ordered_json's insertion order.
 */
#include "cli/module_listing.h"

#include <algorithm>

#include "base/hex_text.h"
#include "loader/element_kinds.h"
#include "failures.h"
#include "key_events.h"
#include "runtime/failure_actions.h"
#include "runtime/frame_names.h"
#include "runtime/host_variables.h"
#include "tooltips.h"

namespace gaugehost::inline cli {
namespace {

using Json = nlohmann::ordered_json;

// One variable an element reads: its role, its token in hex, and the host variable's table name
// only when findHostVariable knows the token; an unknown token still appears, without a name.
Json source(const char* role, const gauge::ModuleVariable& variable) {
    Json json{{"role", role}, {"token", hex(variable.token)}};
    if (const auto* info = findHostVariable(variable.token)) json["name"] = std::string(info->name());
    return json;
}

// A point becomes a two-number array [x, y], the form every position, pivot and centre takes in
// the description.
Json point(gauge::Point p) { return Json::array({p.x, p.y}); }

// index is the element's place in drawing order, counted by the caller; depth comes from the tree
// entry and is what printModule indents by.
Json element(const Module& module, const TreeEntry& entry, int index) {
    const gauge::Element& common = *entry.element;
    Json json{{"index", index}, {"depth", entry.depth}, {"kind", elementKindName(common.kind)}};
    Json resources = Json::array();
    for (auto id : module.elementPictureIds(common)) resources.push_back(hex(id));
    json["resources"] = resources;
    json["position"] = point(common.position);
    json["imageFlags"] = hex(common.imageFlags);
    Json sources = Json::array();
    Json callbacks = Json::array();
    // A token of 0 means the element reads no variable there, so nothing is recorded for that
    // role.
    auto addSource = [&](const char* role, const gauge::ModuleVariable& variable) {
        if (variable.token != 0) sources.push_back(source(role, variable));
    };
    // Callbacks are recorded by role name only, listing which update callbacks the element has
    // set.
    auto addCallback = [&](const char* role, bool set) {
        if (set) callbacks.push_back(role);
    };
    // Each kind's own fields.
    withKind(common, Overloaded{
        [&](const gauge::NeedleElement& needle) {
            // A needle's offset is shown as its pivot; a sprite shows the same common field as
            // textureCentre.
            json["pivot"] = point(common.offset);
            addSource("value", needle.source);
            Json table = Json::array();
            // The table is read only when its pointer is set, for tableLength entries; a null
            // table gives an empty array.
            for (gauge::UINT32 i = 0; needle.table != nullptr && i < needle.tableLength; ++i) {
                table.push_back({{"x", needle.table[i].x}, {"y", needle.table[i].y}, {"value", needle.table[i].value}});
            }
            json["table"] = table;
            json["maxRotationRate"] = needle.maxRotationRate;
            addCallback("value", needle.updateCallback != nullptr);
        },
        [&](const gauge::StringElement& text) {
            for (const auto& variable : text.sources) addSource("text", variable);
            json["box"] = Json::array({text.boxWidth, text.boxHeight});
            json["maxCharacters"] = text.maxCharacters;
            json["colours"] = {{"text", hex(text.textColour)}, {"background", hex(text.backgroundColour)},
                               {"highlight", hex(text.highlightColour)}};
            // fontName is a fixed-size array that may lack a terminator, so strnlen keeps the copy
            // within the array.
            json["font"] = std::string(text.fontName, strnlen(text.fontName, sizeof text.fontName));
            Json highlights = Json::array();
            // The highlight list ends at a record whose selectionId is 0; a null list gives an
            // empty array.
            for (const auto* range = text.highlights; range != nullptr && range->selectionId != 0; ++range) {
                highlights.push_back({{"selection", hex(range->selectionId)}, {"first", range->firstCharacter},
                                      {"last", range->lastCharacter}});
            }
            json["highlights"] = highlights;
            addCallback("text", text.updateCallback != nullptr);
        },
        [&](const gauge::SliderElement& slider) {
            addSource("x", slider.xSource);
            addSource("y", slider.ySource);
            json["scale"] = Json::array({slider.xScale, slider.yScale});
            addCallback("x", slider.xUpdateCallback != nullptr);
            addCallback("y", slider.yUpdateCallback != nullptr);
        },
        [&](const gauge::IconElement& icon) {
            addSource("picture", icon.source);
            json["switchType"] = icon.switchType;
            json["pictureCount"] = icon.pictureCount;
            addCallback("picture", icon.updateCallback != nullptr);
        },
        [&](const gauge::MovingImageElement& strip) {
            addSource("x", strip.xSource);
            addSource("y", strip.ySource);
            json["range"] = {{"x", Json::array({strip.xMinimum, strip.xMaximum})},
                             {"y", Json::array({strip.yMinimum, strip.yMaximum})}};
            addCallback("x", strip.xUpdateCallback != nullptr);
            addCallback("y", strip.yUpdateCallback != nullptr);
        },
        [&](const gauge::SpriteElement& sprite) {
            json["textureCentre"] = point(common.offset);
            addSource("x", sprite.xSource);
            addSource("y", sprite.ySource);
            addSource("rotation", sprite.rotationSource);
            json["textureScale"] = Json::array({sprite.textureScaleX, sprite.textureScaleY});
            addCallback("x", sprite.xUpdateCallback != nullptr);
            addCallback("y", sprite.yUpdateCallback != nullptr);
            addCallback("rotation", sprite.rotationUpdateCallback != nullptr);
        },
        [](const gauge::StaticImageElement&) {},
    });
    json["sources"] = sources;
    Json failures = Json::array();
    // The failure list ends at a record whose key is 0; keyName is added only when the key has a
    // known name.
    for (const auto* record = common.failures; record != nullptr && record->key != 0; ++record) {
        Json failure{{"key", record->key}};
        if (const auto name = gauge::failure::nameOf(record->key); !name.empty()) failure["keyName"] = std::string(name);
        failure["action"] = record->action;
        failure["actionName"] = failureActionName(record->action);
        failures.push_back(failure);
    }
    json["failures"] = failures;
    json["callbacks"] = callbacks;
    return json;
}

const char* areaKindName(gauge::MouseAreaKind kind) { return kind == gauge::kParent ? "parent" : "child"; }

Json mouseArea(const ResolvedArea& area) {
    const gauge::MouseArea& entry = *area.area;
    // entry counts from 1, so the first area in the list prints as #1.
    Json json{{"entry", area.listIndex + 1}, {"kind", areaKindName(area.kind)}, {"depth", area.depth},
              {"box", Json::array({entry.box.x, entry.box.y, entry.box.width, entry.box.height})}};
    // backgroundBox is the area's box as MouseMap resolved it against the background, or the text
    // "whole gauge" when it covers the whole gauge.
    json["backgroundBox"] = area.box.wholeGauge ? Json("whole gauge")
                                                : Json::array({area.box.x, area.box.y, area.box.width, area.box.height});
    json["cursor"] = entry.cursor;
    json["cursorName"] = cursorName(entry.cursor);
    // Parent areas carry only a tooltip; child areas carry mouse flags and either a key event or
    // whether a function callback is set.
    if (area.kind == gauge::kParent) {
        // Literal tooltip text wins over the tooltip number; the number, in hex, is shown only
        // when there is no text.
        if (area.tooltipText != nullptr) {
            json["tooltip"] = area.tooltipText;
        } else {
            json["tooltip"] = hex(entry.tooltipId);
            if (const auto name = gauge::tooltip::nameOf(entry.tooltipId); !name.empty()) json["tooltipName"] = std::string(name);
        }
    } else {
        json["flags"] = hex(entry.mouseFlags);
        json["flagsName"] = mouseFlagsName(entry.mouseFlags);
        if (entry.keyEvent != 0) {
            json["keyEvent"] = hex(entry.keyEvent);
            if (const auto name = gauge::key::nameOf(entry.keyEvent); !name.empty()) json["keyEventName"] = std::string(name);
        } else {
            json["function"] = entry.function.callback != nullptr;
        }
    }
    return json;
}

}  // namespace

Json describeModule(const Module& module) {
    Json gauges = Json::array();
    for (const auto* header : module.gauges()) {
        // The background is the picture of the gauge's first element, so each gauge needs at least
        // one element with a picture that loads.
        const auto& background = module.picture(header->elementList[0]->resourceId);
        Json elements = Json::array();
        int index = 0;
        for (const auto& entry : drawingOrder(*header)) elements.push_back(element(module, entry, index++));
        Json areas = Json::array();
        // Areas are resolved against the background's size, which is what turns a whole-gauge area
        // into its backgroundBox.
        const MouseMap map(header->mouseAreas, background.width, background.height);
        for (const auto& area : map.areas()) {
            areas.push_back(mouseArea(area));
        }
        gauges.push_back({{"name", header->gaugeName},
                          {"defaultWidthMm", header->defaultWidthMm},
                          {"background", Json::array({background.width, background.height})},
                          {"gaugeCallback", header->gaugeCallback != nullptr},
                          {"elements", elements},
                          {"mouseAreas", areas}});
    }
    // The top-level object: module name, its file path, then the gauges in the module's order.
    return {{"module", module.name()}, {"file", module.file().string()}, {"gauges", gauges}};
}

namespace {

// A field whose number has a name carries it beside it as <field>Name.
constexpr std::string_view kName = "Name";

// Strings come out bare, and scalars, empty arrays and arrays of non-records as JSON text. Arrays
// of records are folded; for example, failures
// [{"key":3,"keyName":"A","action":1,"actionName":"B"}] become A(3):B(1).
std::string compact(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_array() || value.empty() || !value[0].is_object()) return value.dump();
    // A list of records: each as its values joined by ':', the records by ','; a number with a
    // name as name(number).
    std::string text;
    for (const auto& record : value) {
        std::string fields;
        for (const auto& [key, field] : record.items()) {
            // A Name field is dropped only when its base field exists, since it is printed with
            // that field; a Name key with no base stays as a field of its own.
            if (key.ends_with(kName) && record.contains(key.substr(0, key.size() - kName.size()))) continue;
            const auto name = record.find(key + std::string(kName));
            fields += (fields.empty() ? "" : ":") + (name != record.end() ? compact(*name) + "(" + compact(field) + ")" : compact(field));
        }
        text += (text.empty() ? "" : ",") + fields;
    }
    return text;
}

// One line per element and per mouse area: the key facts first, the rest as key=value; a number
// with a name (fieldName beside field) as name(number).
void printFields(const Json& object, std::initializer_list<const char*> skip, std::ostream& out) {
    // Empty arrays are skipped, so an element with no sources, callbacks or failures prints none
    // of those keys.
    for (const auto& [key, value] : object.items()) {
        if (std::find(skip.begin(), skip.end(), key) != skip.end()) continue;
        if (value.is_array() && value.empty()) continue;
        if (key.ends_with(kName) && object.contains(key.substr(0, key.size() - kName.size()))) continue;
        if (const auto name = object.find(key + std::string(kName)); name != object.end()) {
            out << ' ' << key << '=' << compact(*name) << '(' << compact(value) << ')';
        } else {
            out << ' ' << key << '=' << compact(value);
        }
    }
}

}  // namespace

void printModule(const Json& description, std::ostream& out) {
    out << "module " << compact(description["module"]) << " (" << compact(description["file"]) << ")\n";
    for (const auto& gauge : description["gauges"]) {
        out << "\ngauge " << compact(gauge["name"]) << ": default width " << gauge["defaultWidthMm"].dump()
            << " mm, background " << gauge["background"][0].dump() << "x" << gauge["background"][1].dump()
            << ", gauge callback " << (gauge["gaugeCallback"].get<bool>() ? "yes" : "no") << "\n";
        out << "  elements (drawing order):\n";
        for (const auto& element : gauge["elements"]) {
            // Each depth level indents two spaces after the index, so child elements sit under
            // their parent.
            out << "    [" << element["index"].dump() << "] " << std::string(2 * element["depth"].get<int>(), ' ')
                << compact(element["kind"]);
            printFields(element, {"index", "depth", "kind"}, out);
            out << '\n';
        }
        // A gauge with no mouse areas gets one "none" line, and continue skips the mouse-area
        // header.
        if (gauge["mouseAreas"].empty()) {
            out << "  mouse areas: none\n";
            continue;
        }
        out << "  mouse areas (list order):\n";
        for (const auto& area : gauge["mouseAreas"]) {
            // Areas print by their 1-based entry number, indented by depth like the elements.
            out << "    #" << area["entry"].dump() << ' ' << std::string(2 * area["depth"].get<int>(), ' ')
                << compact(area["kind"]);
            printFields(area, {"entry", "kind", "depth"}, out);
            out << '\n';
        }
    }
}

}  // namespace gaugehost::cli

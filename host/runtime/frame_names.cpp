/*
 * Turns the frame's numeric codes into names for messages and listings. Cursors and mouse flags
 * use small tables here, element kinds use each kind's FrameKind name, and key events, tooltips
 * and windows use the framework's lookups. Each falls back to the number itself when no name is
 * found.
 */
#include "runtime/frame_names.h"

#include "base/hex_text.h"
#include "loader/element_kinds.h"
#include "key_events.h"
#include "panel_windows.h"
#include "tooltips.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace gaugehost::inline runtime {

const char* elementKindName(std::uint32_t kind) {
    if (kind > gauge::kSprite) return "unknown";
    // An element carrying only the kind lets withKind pick the kind's struct, whose FrameKind name
    // is returned. The check above has already answered for kinds past the sprite.
    const gauge::Element probe{.kind = kind};
    return withKind(probe, []<class Typed>(const Typed&) { return FrameKind<Typed>::kName; });
}

std::string cursorName(gauge::SINT32 cursor) {
    namespace c = gauge::cursor;
    constexpr std::pair<gauge::SINT32, const char*> kNames[] = {
        {c::kNone, "none"},        {c::kUpArrow, "up-arrow"}, {c::kDownArrow, "down-arrow"}, {c::kLeftArrow, "left-arrow"},
        {c::kRightArrow, "right-arrow"}, {c::kHand, "hand"}, {c::kGrab, "grab"},
    };
    for (const auto& [value, name] : kNames) {
        if (value == cursor) return name;
    }
    return "cursor " + std::to_string(cursor);
}

std::string mouseFlagsName(gauge::UINT32 flags) {
    namespace f = gauge::mouse_flag;
    // Exact combinations are tried first, so a whole click reads as one word rather than as its
    // separate bits.
    if (flags == f::kClick) return "click";
    if (flags == f::kClickRepeat) return "click-repeat";
    if (flags == f::kClickDrag) return "click-drag";
    constexpr std::pair<gauge::UINT32, const char*> kBits[] = {{f::kLeftDown, "left-down"}, {f::kRepeat, "repeat"}, {f::kDrag, "drag"}};
    std::string text;
    for (const auto& [bit, name] : kBits) {
        if ((flags & bit) != 0) text += (text.empty() ? "" : "|") + std::string(name);
        // Clearing each named bit leaves only unnamed bits for the hexadecimal tail. For example,
        // left-down and drag alone give "left-down|drag".
        flags &= ~bit;
    }
    if (flags != 0) {
        // "0x", at most eight hexadecimal digits and the terminator fit in 16 bytes.
        char rest[16];
        std::snprintf(rest, sizeof rest, "0x%X", flags);
        text += (text.empty() ? "" : "|") + std::string(rest);
    }
    return text.empty() ? "none" : text;
}

std::string keyEventName(gauge::KeyEventId event) {
    const std::string_view name = gauge::key::nameOf(event);
    return name.empty() ? hex(event) : std::string(name);
}

std::string tooltipName(gauge::TooltipId id) {
    const std::string_view name = gauge::tooltip::nameOf(id);
    return name.empty() ? hex(id) : std::string(name);
}

std::string windowName(gauge::PanelWindowId window) {
    const std::string_view name = gauge::window::nameOf(window);
    return name.empty() ? std::to_string(window) : std::string(name);
}

}  // namespace gaugehost::runtime

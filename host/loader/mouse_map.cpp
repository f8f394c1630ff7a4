/*
 * Turns a gauge's flat mouse area list into areas with gauge-relative boxes, then answers point
 * queries on them. The constructor walks the list once and keeps a stack of open parents. Each
 * parent's or child's box is offset by the innermost open parent's resolved corner, and tooltip
 * text entries attach to that parent. Each area records its depth and its parent's index. childAt
 * picks the deepest child under a point, and tooltipAt and cursorAt both start from it. A
 * default-constructed map, or one built from a null list, has no areas, so every query finds
 * nothing.
 */
#include "loader/mouse_map.h"

#include "base/host_error.h"

namespace gaugehost::inline loader {
namespace {
// No list in the set comes close; a list without its end entry is caught before reading far past it.
constexpr int kLongestList = 512;
}  // namespace

// A whole-gauge box spans the gauge size given at construction; other boxes are half-open, so x 10
// with width 5 covers 10 to 14.
bool ResolvedBox::contains(int px, int py, int gaugeWidth, int gaugeHeight) const {
    if (wholeGauge) return px >= 0 && py >= 0 && px < gaugeWidth && py < gaugeHeight;
    return px >= x && py >= y && px < x + width && py < y + height;
}

MouseMap::MouseMap(const gauge::MouseArea* list, int gaugeWidth, int gaugeHeight)
    : gaugeWidth_(gaugeWidth), gaugeHeight_(gaugeHeight) {
    if (list == nullptr) return;
    if (list[0].kind != gauge::kParent) throw HostError("mouse area list does not start with a parent");
    std::vector<int> open;  // indices of the parents still open
    for (int i = 0;; ++i) {
        // This is checked before entry i is read, so at most 512 entries are read.
        if (i == kLongestList) throw HostError("mouse area list has no end-of-list entry");
        const gauge::MouseArea& entry = list[i];
        const auto where = "mouse area " + std::to_string(i + 1) + ": ";
        if (entry.kind == gauge::kEndOfList) break;
        // The parent's box is already resolved, so offsets add up: a parent at (10, 20) holding an
        // inner parent at (5, 5) puts a child at (1, 1) inside it at (16, 26).
        const int originX = open.empty() ? 0 : areas_[open.back()].box.x;
        const int originY = open.empty() ? 0 : areas_[open.back()].box.y;
        const int depth = static_cast<int>(open.size());
        switch (entry.kind) {
            case gauge::kParent:
            case gauge::kChild: {
                if (entry.kind == gauge::kChild && open.empty()) throw HostError(where + "child outside any parent");
                if (entry.kind == gauge::kChild && entry.keyEvent != 0 && entry.function.callback != nullptr) {
                    throw HostError(where + "child has both a key event and a function");
                }
                // Only a parent with no open parent may have a zero box, which then means the
                // whole gauge.
                if (entry.kind == gauge::kParent && !open.empty() && entry.box.width == 0 && entry.box.height == 0) {
                    throw HostError(where + "inner parent has an empty box");
                }
                ResolvedArea area{
                    .listIndex = i,
                    .kind = static_cast<gauge::MouseAreaKind>(entry.kind),
                    .box = {.x = originX + entry.box.x, .y = originY + entry.box.y,
                            .width = entry.box.width, .height = entry.box.height,
                            .wholeGauge = open.empty() && entry.box.width == 0 && entry.box.height == 0},
                    .depth = depth,
                    .parent = open.empty() ? -1 : open.back(),
                    .area = &entry,
                };
                areas_.push_back(area);
                // The parent is pushed as its index in areas_ after push_back, so later entries
                // name it as their parent.
                if (entry.kind == gauge::kParent) open.push_back(static_cast<int>(areas_.size()) - 1);
                break;
            }
            case gauge::kEndOfParent:
                if (open.empty()) throw HostError(where + "end of parent without an open parent");
                open.pop_back();
                break;
            case gauge::kTooltipText:
                if (open.empty()) throw HostError(where + "tooltip text outside any parent");
                // A later tooltip text entry replaces an earlier one on the same parent.
                areas_[open.back()].tooltipText = entry.function.tooltipText;
                break;
            default:
                throw HostError(where + "unknown area kind " + std::to_string(entry.kind));
        }
    }
    // The end of the list also ends every parent still open.
}

const ResolvedArea* MouseMap::childAt(int x, int y) const {
    const ResolvedArea* best = nullptr;
    for (const auto& area : areas_) {
        if (area.kind != gauge::kChild || !area.box.contains(x, y, gaugeWidth_, gaugeHeight_)) continue;
        if (best == nullptr || area.depth > best->depth) best = &area;
    }
    return best;
}

// Starts from the child's parent or, when no child is under the point, from the deepest parent
// under it, then climbs the parent chain. On each area text wins over an id, and the first area
// with either gives the answer.
std::optional<Tooltip> MouseMap::tooltipAt(int x, int y) const {
    int parent = -1;
    if (const ResolvedArea* child = childAt(x, y)) {
        parent = child->parent;
    } else {
        for (int i = 0; i < static_cast<int>(areas_.size()); ++i) {
            const auto& area = areas_[i];
            if (area.kind != gauge::kParent || !area.box.contains(x, y, gaugeWidth_, gaugeHeight_)) continue;
            if (parent == -1 || area.depth > areas_[parent].depth) parent = i;
        }
    }
    for (; parent != -1; parent = areas_[parent].parent) {
        const auto& area = areas_[parent];
        if (area.tooltipText != nullptr) return Tooltip{.id = 0, .text = area.tooltipText};
        if (area.area->tooltipId != 0) return Tooltip{.id = area.area->tooltipId, .text = {}};
    }
    return std::nullopt;
}

int MouseMap::cursorAt(int x, int y) const {
    const ResolvedArea* child = childAt(x, y);
    return child != nullptr ? child->area->cursor : gauge::cursor::kNone;
}

}  // namespace gaugehost::loader

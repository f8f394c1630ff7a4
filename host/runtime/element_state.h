// What each element kind shows after an update cycle, and how a cycle brings it there: one record per
// kind, holding the kind's own state, what it prepares when its gauge is created (`create`) and what
// it reads, calls and works out each cycle (`update`). The other floors' parts of a kind's record are
// named in loader/element_kinds.h.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "gauge.h"
#include "loader/element_kinds.h"
#include "loader/module.h"
#include "runtime/variable_store.h"

namespace gaugehost::inline runtime {

// The variable's value copied to its previous value, then read anew, and its token noted in
// `reads` when given; a token of 0 drives nothing.
void refreshVariable(VariableStore& variables, gauge::ModuleVariable& variable, std::set<std::uint32_t>* reads = nullptr);

// What one element's update reaches: the host's variables, its module's pictures, the failure it
// takes, and where to put its first callback's value.
struct ElementCycle {
    VariableStore& variables;
    const Module& module;
    const char* gaugeName;
    int index;
    bool atRest;  // an at-rest failure: nothing is read or called, every axis stands at 0
    std::optional<double>& returned;
    std::set<std::uint32_t>* reads = nullptr;  // where the tokens it reads are noted, if anywhere

    void refresh(gauge::ModuleVariable& variable) const { refreshVariable(variables, variable, reads); }
    // An axis with a callback takes the callback's value, otherwise its variable's; at rest, 0
    // without either. The first axis with a callback gives the element's returned value.
    template <class Typed>
    double drive(Typed& typed, gauge::ModuleVariable& source, gauge::UpdateCallback<Typed> callback, bool first) const {
        if (atRest) return 0.0;
        refresh(source);
        const double value = callback != nullptr ? callback(&typed)
                                                 : (source.token != 0 ? VariableStore::decode(source.token, source.value) : 0.0);
        if (first && callback != nullptr) returned = value;
        return value;
    }
};

struct StaticImageState {
    using Element = gauge::StaticImageElement;
    static StaticImageState create(Element&) { return {}; }
    void update(Element&, const ElementCycle&) {}
};

struct NeedleState {
    using Element = gauge::NeedleElement;
    double value = 0;
    double angle = 0;     // degrees clockwise from +x with a table, from the drawn direction without
    bool turned = false;  // `angle` was shown before: the maximum rotation rate turns on from it
    // The table's angles, filled once.
    static NeedleState create(Element& needle);
    void update(Element& needle, const ElementCycle& cycle);
};

struct StringState {
    using Element = gauge::StringElement;
    std::string text;
    // The host's text buffer, lent to the element while its callback runs: room for its longest
    // text and the terminator, then guard bytes that a callback writing past it breaks.
    std::vector<char> buffer;
    static StringState create(Element& text);
    void update(Element& text, const ElementCycle& cycle);
};

struct SliderState {
    using Element = gauge::SliderElement;
    double x = 0, y = 0;  // pixels
    static SliderState create(Element&) { return {}; }
    void update(Element& slider, const ElementCycle& cycle);
};

struct IconState {
    using Element = gauge::IconElement;
    std::optional<int> picture;  // the picture index shown, none outside the pictures
    static IconState create(Element&) { return {}; }
    void update(Element& icon, const ElementCycle& cycle);
};

struct MovingImageState {
    using Element = gauge::MovingImageElement;
    double x = 0, y = 0;  // pixels the strip is shifted left and up
    static MovingImageState create(Element&) { return {}; }
    void update(Element& strip, const ElementCycle& cycle);
};

struct SpriteState {
    using Element = gauge::SpriteElement;
    double x = 0, y = 0, rotation = 0;
    static SpriteState create(Element&) { return {}; }
    void update(Element& sprite, const ElementCycle& cycle);
};

// Each kind's state, in the order of the kinds' numbers.
using KindState = std::variant<StaticImageState, NeedleState, StringState, SliderState, IconState, MovingImageState, SpriteState>;

// What one element shows after an update cycle.
struct ElementState {
    int index = 0;  // drawing order, the root being 0
    int depth = 0;
    gauge::Element* element = nullptr;
    bool hidden = false;     // not drawn: its hidden bit is set, or a failure blanks it
    bool hiddenBit = false;  // bit 30 of the element's image flags, as its callback left it
    std::uint32_t failure = 0;  // the failure action it takes now (gauge::failure_action), kNoEffect when none
    std::optional<double> returned{};  // the value the element's (first) callback returned
    bool updated = false;  // it has been through an update, so a freeze holds what it showed
    KindState shows{};     // its kind's own state

    gauge::ElementKind kind() const { return static_cast<gauge::ElementKind>(shows.index()); }
    // Its kind's state; throws std::bad_variant_access for an element of another kind.
    template <class State>
    const State& as() const {
        return std::get<State>(shows);
    }
};

// A new element's state: its kind's, created.
KindState createKindState(gauge::Element& element);

// Whether the host draws the element now: not hidden (by its bit or a blank failure), and for an
// icon, a picture to show.
bool isDrawn(const ElementState& state);

}  // namespace gaugehost::runtime

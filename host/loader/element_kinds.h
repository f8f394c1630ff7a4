// The seven element kinds of the frame, each known here once. `withKind` is the one place that turns
// an element's kind number into the frame's struct of that kind; every floor above keeps its part of
// a kind's record as code chosen by that struct's type (runtime/element_state.h: what it reads and
// shows each cycle; render/canvas.cpp: its look and what the canvas prepares and draws;
// cli/module_listing.cpp: how it is listed; scenario/scenario_writing.cpp: how it is written).
// Adding a kind: its struct in framework/gauge.h, its entry here, then each floor's record; the
// compiler names every floor that lacks one.
#pragma once

#include <string>
#include <type_traits>

#include "base/host_error.h"
#include "gauge.h"

namespace gaugehost::inline loader {

// The frame's struct of each kind: its number and its name as people read it.
template <class Element>
struct FrameKind;
template <>
struct FrameKind<gauge::StaticImageElement> {
    static constexpr gauge::ElementKind kKind = gauge::kStaticImage;
    static constexpr const char* kName = "static image";
};
template <>
struct FrameKind<gauge::NeedleElement> {
    static constexpr gauge::ElementKind kKind = gauge::kNeedle;
    static constexpr const char* kName = "needle";
};
template <>
struct FrameKind<gauge::StringElement> {
    static constexpr gauge::ElementKind kKind = gauge::kString;
    static constexpr const char* kName = "string";
};
template <>
struct FrameKind<gauge::SliderElement> {
    static constexpr gauge::ElementKind kKind = gauge::kSlider;
    static constexpr const char* kName = "slider";
};
template <>
struct FrameKind<gauge::IconElement> {
    static constexpr gauge::ElementKind kKind = gauge::kIcon;
    static constexpr const char* kName = "icon";
};
template <>
struct FrameKind<gauge::MovingImageElement> {
    static constexpr gauge::ElementKind kKind = gauge::kMovingImage;
    static constexpr const char* kName = "moving image";
};
template <>
struct FrameKind<gauge::SpriteElement> {
    static constexpr gauge::ElementKind kKind = gauge::kSprite;
    static constexpr const char* kName = "sprite";
};

// The element as the struct of its kind, const where the element is.
template <class Typed, class Common>
auto& asKind(Common& element) {
    using Target = std::conditional_t<std::is_const_v<Common>, const Typed, Typed>;
    return reinterpret_cast<Target&>(element);
}

// Calls visit with the element as the struct of its kind and returns what it returns. Every
// element of a loaded module has a known kind (the loader checks them); any other throws.
template <class Common, class Visit>
decltype(auto) withKind(Common& element, Visit&& visit) {
    switch (element.kind) {
        case gauge::kStaticImage: return visit(asKind<gauge::StaticImageElement>(element));
        case gauge::kNeedle: return visit(asKind<gauge::NeedleElement>(element));
        case gauge::kString: return visit(asKind<gauge::StringElement>(element));
        case gauge::kSlider: return visit(asKind<gauge::SliderElement>(element));
        case gauge::kIcon: return visit(asKind<gauge::IconElement>(element));
        case gauge::kMovingImage: return visit(asKind<gauge::MovingImageElement>(element));
        case gauge::kSprite: return visit(asKind<gauge::SpriteElement>(element));
    }
    throw HostError("element of unknown kind " + std::to_string(element.kind));
}

// One callable from several lambdas, each taking the kinds its parameter names.
template <class... Lambdas>
struct Overloaded : Lambdas... {
    using Lambdas::operator()...;
};
// Spelled out for Clang, which deduces an aggregate's template arguments only from version 17.
template <class... Lambdas>
Overloaded(Lambdas...) -> Overloaded<Lambdas...>;

}  // namespace gaugehost::loader

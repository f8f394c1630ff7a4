#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "variables.h"

// The single table of every host variable (HostVariableToken) that the gauges
// of the eight modules read, as bound into elements or refreshed with
// lookup_var. The bench host uses it to know how to
// fill a ModuleVariable's value for each token and what value to start from.

namespace gaugehost::inline runtime {

// How a host variable's value lies in a ModuleVariable: a FLOAT64, or a 32-bit integer in the first four bytes.
enum class VariableForm { Real, Integer, Enumeration, Flag, Bcd };

// "real", "integer", "enumeration", "flag", "BCD".
const char* formName(VariableForm form);

// A value of an enumeration that the gauges tell apart, and its name.
struct NamedValue {
    std::int32_t value;
    std::string_view name;
};

// The values a real or integer variable takes in the aircraft: its instrument's scale or travel
// where one states it, plausible physical limits otherwise. A value outside is still set (to try a
// gauge against it) and shown as outside.
struct ValueRange {
    double lowest;
    double highest;
};

// Travels the instruments themselves set, which the aircraft model keeps its values within.
inline constexpr ValueRange kLeverRange{0, 16383};                // a lever, the flaps, the gear
inline constexpr ValueRange kElevatorTrimRange{-0.44, 0.44};      // the indicator's tab at the end of its slot
inline constexpr ValueRange kRudderTrimRange{-0.45, 0.45};
inline constexpr ValueRange kAltimeterSettingRange{28.10, 31.00};  // the Kollsman window

struct HostVariableInfo {
    std::uint32_t token;
    VariableForm form;
    std::string_view unit;      // e.g. "knots", "metres per second", "degrees Rankine", "bool", "BCD frequency", "enum", "0..16383 of full travel"
    double defaultValue;        // plausible for an aircraft parked, engine off, battery off; for integer forms an exact integer (BCD as its raw bits, e.g. 0x2250 for 122.50)
    std::string_view role;      // one short line: what the gauges read it for
    std::span<const NamedValue> names = {};  // an enumeration's values, each named; others none
    std::optional<ValueRange> range = {};    // real and integer values, but those no gauge reads or whose values are codes

    // The framework's name of the token, e.g. "GEAR_HANDLE_POSITION".
    constexpr std::string_view name() const { return gauge::var::nameOf(token); }
};

// Every host variable any gauge of the set reads, ordered by token.
std::span<const HostVariableInfo> hostVariables();
// The entry for a token, or nullptr when no gauge reads that token.
const HostVariableInfo* findHostVariable(std::uint32_t token);
// The entry with exactly this (upper-case) name, or nullptr.
const HostVariableInfo* findHostVariable(std::string_view name);

// What a value is not, for its variable: "" when it lies in the range or is a named value,
// otherwise e.g. "above 16383, the top of the range 0 to 16383", "not one of the named values",
// "not 0 or 1". BCD values are told by what they hold instead.
std::string valueOutside(const HostVariableInfo& info, double value);

}  // namespace gaugehost::runtime

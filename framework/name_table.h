// What every name table of the frame is made of. A table lists its rows once, X(name, number);
// from that list come the named constants and the lookups between names and numbers.
#pragma once

#include <cstddef>
#include <string_view>

#include "gauge.h"

namespace gauge {

// One row of a table as the lookups read it.
struct NamedNumber {
    std::string_view name;
    UINT32 number;
};

// X-macro rows: a row as a constant of the table's namespace, and as an entry of its lookup list.
// Every number the tables name (tokens, ids) is a UINT32.
#define GAUGE_NAMED_CONSTANT(name, number) inline constexpr ::gauge::UINT32 name = number;
#define GAUGE_NAMED_NUMBER(name, number) ::gauge::NamedNumber{#name, number},

// The name a number is known by, or an empty text for a number the table does not name.
template <std::size_t count>
constexpr std::string_view nameIn(const NamedNumber (&rows)[count], UINT32 number) {
    for (const NamedNumber& row : rows) {
        if (row.number == number) return row.name;
    }
    return {};
}

// The number of a name, or 0 for a name the table does not have.
template <std::size_t count>
constexpr UINT32 numberIn(const NamedNumber (&rows)[count], std::string_view name) {
    for (const NamedNumber& row : rows) {
        if (row.name == name) return row.number;
    }
    return 0;
}

}  // namespace gauge

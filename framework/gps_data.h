// The host's GPS data record as the gauges read it. The host owns and fills it; a gauge reaches it
// by binding the host's named variable "FS2002 GPS DATA", whose data pointer then points at it.
// The record begins with its own size in bytes, and only a record of at least kLeastSize bytes
// holds the fields below: a shorter one is read as holding none of them.
#pragma once

#include <cstddef>
#include <cstring>

#include "gauge.h"

namespace gauge::gps {

inline constexpr char kRecordName[] = "FS2002 GPS DATA";
inline constexpr UINT32 kLeastSize = 176;

// A field of the record: its byte offset from the record's start, and what it holds.
template <class Value>
struct Field {
    using Type = Value;
    std::size_t offset;
};

// X(name, offset, type): one row per field the gauges read, ordered by offset.
#define GAUGE_GPS_FIELDS(X)                                                                        \
    X(RECORD_SIZE, 0x00, UINT32)                                                                   \
    X(FIRST_APPROACH_INDICATION, 0x40, UINT32)                                                     \
    X(DESTINATION_ACTIVE, 0x44, UINT32)                                                            \
    X(THIRD_APPROACH_INDICATION, 0x48, UINT32)                                                     \
    X(DESTINATION_DISTANCE, 0x80, FLOAT64)

#define GAUGE_GPS_FIELD_CONSTANT(name, offset, type) inline constexpr Field<type> name{offset};
GAUGE_GPS_FIELDS(GAUGE_GPS_FIELD_CONSTANT)
#undef GAUGE_GPS_FIELD_CONSTANT

// RECORD_SIZE: bytes the record holds. DESTINATION_ACTIVE: non-zero while the GPS has a
// destination. DESTINATION_DISTANCE: metres to the destination. The GPS units light ARM while any
// of the three fields from 0x40 to 0x48 is non-zero, DESTINATION_ACTIVE among them.

#define GAUGE_GPS_FIELD_FITS(name, offset, type) static_assert((offset) + sizeof(type) <= kLeastSize);
GAUGE_GPS_FIELDS(GAUGE_GPS_FIELD_FITS)
#undef GAUGE_GPS_FIELD_FITS

// The field's value; the record may lie at any address, so it is copied out byte by byte.
template <class Value>
Value read(const unsigned char* record, Field<Value> field) {
    Value value;
    std::memcpy(&value, record + field.offset, sizeof value);
    return value;
}

// Whether there is a record and it is long enough to hold the fields.
inline bool holdsFields(const unsigned char* record) {
    return record != nullptr && read(record, RECORD_SIZE) >= kLeastSize;
}

}  // namespace gauge::gps

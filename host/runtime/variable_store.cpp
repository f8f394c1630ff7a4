/*
 * Holds each host variable as eight raw value bytes in a map keyed by token, in the variable's own
 * form: a double for real-form and unlisted tokens, a 32-bit integer in the first four bytes for
 * integer forms. Writes go through set or setInteger; reads through raw, which falls back to the
 * table's default and then to zero bytes for a token never set. value and decode turn the bytes
 * back into a number by the token's form, and read also remembers tokens that are neither listed
 * nor set.
 */
#include "runtime/variable_store.h"

#include "truncation.h"

namespace gaugehost::inline runtime {

bool VariableStore::isIntegerForm(std::uint32_t token) {
    const auto* info = findHostVariable(token);
    return info != nullptr && info->form != VariableForm::Real;
}

// Integer-form tokens are routed through setInteger, so a later decode reads the same four bytes
// back; 3.9 is stored as the integer 3.
void VariableStore::set(std::uint32_t token, double value) {
    if (isIntegerForm(token)) {
        setInteger(token, gauge::truncateToInt32(value));
        return;
    }
    Raw raw;
    std::memcpy(raw.bytes, &value, sizeof value);
    values_[token] = raw;
}

void VariableStore::setInteger(std::uint32_t token, std::int32_t value) {
    Raw raw;
    std::memcpy(raw.bytes, &value, sizeof value);
    values_[token] = raw;
}

// A set value wins over the table default; a token never set and not in the table gives the eight
// zero bytes Raw starts with.
VariableStore::Raw VariableStore::raw(std::uint32_t token) const {
    if (auto it = values_.find(token); it != values_.end()) return it->second;
    Raw raw;
    if (const auto* info = findHostVariable(token)) {
        if (info->form == VariableForm::Real) {
            std::memcpy(raw.bytes, &info->defaultValue, sizeof info->defaultValue);
        } else {
            // Integer defaults up to 0xFFFFFFFF are kept as their 32 bits.
            const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(info->defaultValue));
            std::memcpy(raw.bytes, &bits, sizeof bits);
        }
    }
    return raw;
}

double VariableStore::decode(std::uint32_t token, const unsigned char (&bytes)[8]) {
    if (isIntegerForm(token)) {
        std::int32_t integer;
        std::memcpy(&integer, bytes, sizeof integer);
        return integer;
    }
    double real;
    std::memcpy(&real, bytes, sizeof real);
    return real;
}

double VariableStore::value(std::uint32_t token) const { return decode(token, raw(token).bytes); }

// A token counts as unknown only when it is neither in the table nor ever set, so setting an
// unlisted token first keeps it out of the list.
void VariableStore::read(std::uint32_t token, unsigned char (&bytes)[8]) {
    if (findHostVariable(token) == nullptr && !values_.contains(token)) unknownTokensRead_.insert(token);
    const Raw r = raw(token);
    std::memcpy(bytes, r.bytes, sizeof bytes);
}

}  // namespace gaugehost::runtime

/*
 * Turns text as people write it into host-variable tokens and values, and turns BCD bits back into
 * text. readWholeNumber and readReal accept decimal or 0x-prefixed hexadecimal. readVariableValue
 * picks the parser from the variable's form, so reals stay doubles and whole or BCD values become
 * 32-bit patterns that applyTo writes with setInteger.
 */
#include "runtime/value_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "base/nearest_names.h"
#include "base/text.h"
#include "base/hex_text.h"
#include "runtime/host_variables.h"

namespace gaugehost::inline runtime {

// Needs at least one character after the prefix, so "0x" alone is not hexadecimal.
bool isHexadecimal(std::string_view text) { return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'); }

std::optional<std::int64_t> readWholeNumber(std::string_view text) {
    // The sign is stripped here because from_chars into an unsigned type rejects '-'.
    const bool negative = text.starts_with('-');
    std::string_view digits = negative ? text.substr(1) : text;
    int base = 10;
    if (isHexadecimal(digits)) {
        digits.remove_prefix(2);
        base = 16;
    }
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // Negatives reach -2147483648 and positives reach 0xFFFFFFFF, so either can become a 32-bit
    // pattern.
    if (negative ? magnitude > 0x80000000ull : magnitude > 0xFFFFFFFFull) return std::nullopt;
    return negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
}

std::optional<double> readReal(std::string_view text) {
    // Hexadecimal reals go through readWholeNumber, so "0x10" reads as 16.0.
    if (isHexadecimal(text)) {
        if (const auto whole = readWholeNumber(text)) return static_cast<double>(*whole);
        return std::nullopt;
    }
    // from_chars does not accept a leading '+', so it is dropped first.
    std::string_view digits = text.starts_with('+') ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Also rejects "inf" and "nan", and any text left after the number.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::uint32_t readHostVariable(std::string_view text) {
    if (isHexadecimal(text)) {
        // A token of 0 falls through to the name lookup and so ends in the error.
        if (const auto token = readWholeNumber(text); token && *token > 0) return static_cast<std::uint32_t>(*token);
    }
    if (const HostVariableInfo* info = findHostVariable(std::string_view(upperCase(text)))) return info->token;
    std::vector<std::string> names;
    for (const HostVariableInfo& info : hostVariables()) names.emplace_back(info.name());
    throw HostError("unknown host variable \"" + std::string(text) + "\"" + didYouMean(text, names) +
                    " (expected a name of `gaugehost vars` or a hexadecimal token such as 0x14D)");
}

void VariableValue::applyTo(VariableStore& variables) const {
    if (const auto* bits = std::get_if<std::int32_t>(&value)) {
        variables.setInteger(token, *bits);
    } else {
        variables.set(token, std::get<double>(value));
    }
}

VariableValue readVariableValue(std::uint32_t token, std::string_view text) {
    const HostVariableInfo* info = findHostVariable(token);
    // A token with no table entry is read as a real.
    const VariableForm form = info != nullptr ? info->form : VariableForm::Real;
    const auto refuse = [&](const char* expected) {
        return HostError(std::string("expected ") + expected + ", found \"" + std::string(text) + "\"");
    };
    if (form == VariableForm::Real) {
        const auto real = readReal(text);
        if (!real) throw refuse("a finite number");
        return {.token = token, .value = *real};
    }
    if (form == VariableForm::Bcd && !isHexadecimal(text)) throw refuse("a BCD value in hexadecimal such as 0x2250");
    const auto whole = readWholeNumber(text);
    if (!whole) throw refuse(form == VariableForm::Bcd ? "a BCD value in hexadecimal such as 0x2250" : "a whole number");
    // Negatives wrap through uint32, so "-1" and "0xFFFFFFFF" both store as -1.
    return {.token = token, .value = static_cast<std::int32_t>(static_cast<std::uint32_t>(*whole))};
}

bool isBcd(std::uint32_t bits) {
    // Only the low four nibbles are checked, matching the four digits bcdText shows.
    for (int shift = 0; shift < 16; shift += 4) {
        if (((bits >> shift) & 0xF) > 9) return false;
    }
    return true;
}

std::string bcdText(const HostVariableInfo& info, std::uint32_t bits) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", bits & 0xFFFF);
    const std::string_view name = info.name();
    const bool megahertz = name.starts_with("COM") || name.starts_with("NAV");
    const bool frequency = megahertz || name.starts_with("ADF");
    if (!isBcd(bits)) return hex(bits) + (frequency ? " — not a BCD frequency" : " — not a BCD code");
    // The leading 1 is implied, so 0x2250 shows as "122.50 MHz".
    if (megahertz) return "1" + std::string(digits, 2) + "." + std::string(digits + 2, 2) + " MHz";
    if (frequency) {
        const std::string_view kilohertz(digits);
        // Leading zeros are dropped but one digit is always kept: 0x0350 gives "350 kHz" and
        // 0x0000 gives "0 kHz".
        return std::string(kilohertz.substr(std::min(kilohertz.find_first_not_of('0'), kilohertz.size() - 1))) + " kHz";
    }
    // Other BCD codes keep all four digits, so 0x0200 shows as "0200".
    return digits;
}

}  // namespace gaugehost::runtime

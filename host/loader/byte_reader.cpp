/*
 * Carries ByteReader's bounds check and the UTF-16 helpers. readUtf16Units reads little-endian
 * code units through one checked sub-range, and utf16ToUtf8 turns them into UTF-8, joining
 * surrogate pairs and replacing lone surrogates.
 */
#include "loader/byte_reader.h"

#include "base/host_error.h"

namespace gaugehost::inline loader {
namespace {

// Encodes a code point in one to four bytes chosen by its range: U+00E9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xc0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xe0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (codePoint & 0x3f));
    }
}

}  // namespace

std::span<const std::uint8_t> ByteReader::slice(std::uint64_t offset, std::uint64_t length, std::string_view what) const {
    // The offset is checked first, so the subtraction cannot wrap, and the length is compared with
    // the bytes left, so offset plus length is never computed and cannot overflow.
    if (offset > bytes_.size() || length > bytes_.size() - offset) {
        throw HostError(std::string(what) + " (" + std::to_string(length) + " bytes at offset " + std::to_string(offset) +
                        ") runs past the end of " + label_ + " (" + std::to_string(bytes_.size()) + " bytes)");
    }
    return bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

std::string utf16ToUtf8(const std::vector<std::uint16_t>& units) {
    constexpr std::uint32_t replacement = 0xfffd;
    std::string out;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        const std::uint32_t unit = units[i];
        // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xd800 && unit < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000) {
            appendUtf8(out, 0x10000 + ((unit - 0xd800) << 10) + (units[i + 1] - 0xdc00));
            ++i;
        } else if (unit >= 0xd800 && unit < 0xe000) {
            appendUtf8(out, replacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::vector<std::uint16_t> readUtf16Units(const ByteReader& reader, std::uint64_t offset, std::uint64_t count,
                                          std::string_view what) {
    // All count * 2 bytes are checked once here, so the unit reads that follow stay within the
    // sub-range.
    const ByteReader units = reader.sub(offset, count * 2, what);
    std::vector<std::uint16_t> result;
    result.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) result.push_back(units.u16(i * 2, what));
    return result;
}

}  // namespace gaugehost::loader

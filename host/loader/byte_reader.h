// Bounded reading of a file's bytes: a named byte range whose every read is checked against its
// end, little-endian numbers, and UTF-16 text decoded to UTF-8. pe_image.cpp's tool.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gaugehost::inline loader {

// A named byte range whose every read is checked against its end; a read past it throws HostError
// naming what was read and the range.
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, std::string label) : bytes_(bytes), label_(std::move(label)) {}

    std::uint64_t size() const { return bytes_.size(); }

    std::span<const std::uint8_t> slice(std::uint64_t offset, std::uint64_t length, std::string_view what) const;

    ByteReader sub(std::uint64_t offset, std::uint64_t length, std::string_view what) const {
        return ByteReader(slice(offset, length, what), std::string(what));
    }

    std::uint16_t u16(std::uint64_t offset, std::string_view what) const {
        const auto b = slice(offset, 2, what);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }

    std::uint32_t u32(std::uint64_t offset, std::string_view what) const {
        const auto b = slice(offset, 4, what);
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
               (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }

    std::int32_t i32(std::uint64_t offset, std::string_view what) const { return static_cast<std::int32_t>(u32(offset, what)); }

private:
    std::span<const std::uint8_t> bytes_;
    std::string label_;
};

// Decodes UTF-16LE code units up to the first NUL or the end of the units; a lone surrogate
// becomes U+FFFD.
std::string utf16ToUtf8(const std::vector<std::uint16_t>& units);

// `count` UTF-16 code units at the offset.
std::vector<std::uint16_t> readUtf16Units(const ByteReader& reader, std::uint64_t offset, std::uint64_t count,
                                          std::string_view what);

}  // namespace gaugehost::loader

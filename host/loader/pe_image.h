// A Windows module file (a PE image: DLL or EXE) read from its bytes, portable and independent of any
// Windows header. The Windows build reads every .gau with it before the system's loader maps it: the
// loader trusts the headers, the section table, the export, import and base relocation directories,
// and a wrong offset in them makes it fault inside LoadLibrary. The checks of the shipped files read them with it
// too, with their version and bitmap resources.
//
// Every read is checked against the bytes given and every offset against the image: a truncated or
// corrupted file raises HostError naming what is wrong (the RVA, size and part of the image, any text
// in printable form), never a read outside the bytes. The work is bounded by the file's size: counts
// the format allows beyond what the file can hold are refused, not walked.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gaugehost::inline loader {

inline constexpr std::uint16_t kMachineI386 = 0x014c;
inline constexpr std::uint32_t kResourceTypeBitmap = 2;
inline constexpr std::uint32_t kResourceTypeVersion = 16;
inline constexpr std::uint32_t kBitmapCompressionRgb = 0;

// A data directory of the optional header: where in the image a table lies, and its size.
struct PeDirectory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

struct PeSection {
    std::string name;  // printable; long names resolved through the COFF string table while it is present
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
    std::uint32_t characteristics = 0;

    // Linkers may leave VirtualSize zero; the raw size then gives the extent.
    std::uint64_t virtualExtent() const { return virtualSize != 0 ? virtualSize : rawSize; }
    // The part of the section the file holds; the rest is zeros when mapped.
    std::uint64_t fileBackedSize() const { return virtualExtent() < rawSize ? virtualExtent() : rawSize; }
    bool contains(std::uint64_t rva) const { return rva >= virtualAddress && rva - virtualAddress < virtualExtent(); }
    bool executable() const;
};

struct PeExport {
    std::string name;  // empty for an export by ordinal only
    std::uint32_t ordinal = 0;
    std::uint32_t rva = 0;
    bool inExecutableSection = false;
};

struct PeImport {
    std::string dll;
    std::string function;  // "#<ordinal>" for an import by ordinal
};

// One level of a resource path: either a number or a name.
struct PeResourceId {
    bool named = false;
    std::uint32_t number = 0;  // meaningful when !named
    std::string text;          // UTF-8, meaningful when named

    bool isNumber(std::uint32_t value) const { return !named && number == value; }
};

struct PeResource {
    PeResourceId type;
    PeResourceId name;
    PeResourceId language;
    std::span<const std::uint8_t> data;  // within the bytes given to readPeImage
};

struct PeImage {
    std::uint16_t machine = 0;
    std::uint16_t characteristics = 0;
    std::uint32_t sizeOfImage = 0;
    PeDirectory exportDirectory;
    PeDirectory importDirectory;
    std::string exportDllName;             // empty when the image has no export directory
    std::vector<PeExport> exports;         // ordered by ordinal
    std::vector<std::string> importedDlls;  // in import directory order
    std::vector<PeImport> imports;         // every imported function, in import directory order
    std::vector<PeSection> sections;       // in section table order
    std::vector<PeResource> resources;     // in resource directory order

    bool isDll() const;
    // Where in the file the byte at this RVA lies; nullopt where no section's file data holds it.
    std::optional<std::uint64_t> fileOffsetOf(std::uint64_t rva) const;
};

// Reads and checks the whole image at once, so any fault surfaces here. The resources' data views the
// bytes given, which must outlive the result. Throws HostError.
PeImage readPeImage(std::span<const std::uint8_t> bytes);

using VersionQuad = std::array<std::uint16_t, 4>;  // major, minor, build, revision

struct VersionString {
    std::string key;
    std::string value;
};

struct VersionInfo {
    VersionQuad fileVersion{};
    VersionQuad productVersion{};
    std::vector<VersionString> strings;  // all string tables, in file order

    std::optional<std::string> findString(const std::string& key) const;
};

// Reads the data of an RT_VERSION resource (a VS_VERSIONINFO block). Throws HostError.
VersionInfo readVersionInfo(std::span<const std::uint8_t> data);

struct DibHeader {
    std::uint32_t headerSize = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;  // absolute: top-down bitmaps store it negated
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t paletteEntries = 0;
};

// Reads the header of a packed DIB, the data of an RT_BITMAP resource, and checks that its palette and
// (for uncompressed bitmaps) its pixels are present. Throws HostError.
DibHeader readDibHeader(std::span<const std::uint8_t> data);

}  // namespace gaugehost::loader

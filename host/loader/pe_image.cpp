// The one reader of PE files (.gau modules) before any of their code runs: every offset checked
// against the file (through byte_reader.h), every count against a limit. Sections:
//   Limits and message text      kLargestRva, kMostSections, how RVAs and places are written
//   The image parser             headers and sections, exports, imports, relocations, resources
//   Version resources            VS_VERSIONINFO blocks
//   The answers                  PeImage's questions, readPeImage, readVersionInfo, readDibHeader
#include "loader/pe_image.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <string_view>
#include <utility>

#include "base/hex_text.h"
#include "base/host_error.h"
#include "base/text.h"
#include "loader/byte_reader.h"

namespace gaugehost::inline loader {
namespace {

// ---------------------------------------------------------------------------------------------
// Limits and message text

constexpr std::uint64_t kLargestRva = 0xFFFFFFFF;
// The most sections the system's loader of the simulator's time maps; more is a corrupt count.
constexpr std::uint16_t kMostSections = 96;
// Ordinals are 16 bits: no export table lists more functions or names than this.
constexpr std::uint32_t kMostExports = 0x10000;

// An RVA as the messages write it: a field plus an offset can pass the 32 bits an RVA has.
std::string rvaText(std::uint64_t rva) {
    // An RVA up to 0xFFFFFFFF is written with hex; 0x100000000 gives "an RVA past 4 GiB" instead
    // of a value cut to 32 bits.
    return rva <= kLargestRva ? "RVA " + hex(static_cast<std::uint32_t>(rva)) : "an RVA past 4 GiB";
}

std::string placeText(std::string_view what, std::uint64_t rva, std::uint64_t size) {
    return std::string(what) + " (" + rvaText(rva) + ", " + std::to_string(size) + " bytes)";
}

// Rounds up to a multiple of 4: 6 gives 8, and 8 stays 8.
constexpr std::uint64_t alignUp4(std::uint64_t offset) { return (offset + 3) & ~std::uint64_t{3}; }

// Positions in the optional header's data directory array, numbered as the PE format numbers them.
enum DirectoryIndex : std::size_t {
    kExportDirectory = 0,
    kImportDirectory = 1,
    kResourceDirectory = 2,
    kCertificateDirectory = 4,
    kRelocationDirectory = 5
};
// ---------------------------------------------------------------------------------------------
// The image parser

constexpr std::array<const char*, 16> kDirectoryNames = {
    "export", "import", "resource", "exception", "certificate", "base relocation", "debug", "architecture",
    "global pointer", "TLS", "load configuration", "bound import", "import address table", "delay import", "CLR header", "reserved"};

// Parses one file once, because parse moves image_ out. textLeft_ starts at the file size and is
// the budget that every name read spends.
class ImageParser {
public:
    explicit ImageParser(std::span<const std::uint8_t> bytes) : file_(bytes, "the file"), textLeft_(bytes.size()) {}

    // Headers come first because every later step finds its bytes through the section table and
    // the directories they fill.
    PeImage parse() {
        parseHeaders();
        parseExports();
        parseImports();
        checkRelocations();
        parseResources();
        return std::move(image_);
    }

private:
    void parseHeaders() {
        constexpr std::uint16_t dosSignature = 0x5a4d;     // "MZ"
        constexpr std::uint32_t peSignature = 0x00004550;  // "PE\0\0"
        constexpr std::uint16_t pe32Magic = 0x10b;
        constexpr std::uint16_t pe32PlusMagic = 0x20b;
        constexpr std::uint32_t coffHeaderSize = 20;
        constexpr std::uint32_t sectionHeaderSize = 40;

        // Offset 0x3c of the DOS header holds the file offset of the PE signature, as the PE
        // format places it.
        if (file_.u16(0, "the DOS header") != dosSignature) throw HostError("the DOS header lacks its MZ signature");
        const std::uint64_t peOffset = file_.u32(0x3c, "the offset of the PE header");
        if (file_.u32(peOffset, "the PE signature") != peSignature) {
            throw HostError("there is no PE signature at offset " + std::to_string(peOffset));
        }
        // The COFF header's fields: machine at 0, section count at 2, symbol table offset at 8,
        // symbol count at 12, optional header size at 16, characteristics at 18.
        const ByteReader coff = file_.sub(peOffset + 4, coffHeaderSize, "the COFF file header");
        image_.machine = coff.u16(0, "the machine");
        const std::uint16_t sectionCount = coff.u16(2, "the number of sections");
        const std::uint16_t optionalHeaderSize = coff.u16(16, "the size of the optional header");
        constexpr std::uint64_t symbolSize = 18;
        const std::uint64_t symbolTable = coff.u32(8, "the symbol table offset");
        // Symbols are 18-byte records and the string table follows them; the sum is done in 64
        // bits, so a large count cannot wrap.
        const std::uint64_t stringTable = symbolTable + symbolSize * coff.u32(12, "the number of symbols");
        image_.characteristics = coff.u16(18, "the characteristics");

        const std::uint64_t optionalOffset = peOffset + 4 + coffHeaderSize;
        // The reader is bounded by the declared optional header size, so a directory count or a
        // directory past that size throws instead of reading into the section table.
        const ByteReader optional = file_.sub(optionalOffset, optionalHeaderSize, "the optional header");
        const std::uint16_t magic = optional.u16(0, "the optional header's magic");
        std::uint64_t directoryCountOffset = 0;
        // The data directories start at 96 in a PE32 header and at 112 in a PE32+ one, each right
        // after its count; the size of the image is at 56 in both.
        if (magic == pe32Magic) {
            directoryCountOffset = 92;
        } else if (magic == pe32PlusMagic) {
            directoryCountOffset = 108;
        } else {
            throw HostError("the optional header's magic " + hex(magic) + " is neither PE32 nor PE32+");
        }
        image_.sizeOfImage = optional.u32(56, "the size of the image");
        const std::uint32_t directoryCount = optional.u32(directoryCountOffset, "the number of data directories");
        // At most 16 directories are read. Extra ones are ignored, and missing ones stay zero,
        // which later steps read as absent.
        for (std::uint32_t i = 0; i < std::min<std::uint64_t>(directoryCount, directories_.size()); ++i) {
            const std::uint64_t at = directoryCountOffset + 4 + std::uint64_t{i} * 8;
            directories_[i] = {optional.u32(at, "a data directory"), optional.u32(at + 4, "a data directory")};
        }

        // This is checked before the table is read, so a corrupt count cannot make the table
        // reader span a huge range.
        if (sectionCount > kMostSections) {
            throw HostError("the section table lists " + std::to_string(sectionCount) + " sections; the loader maps at most " +
                            std::to_string(kMostSections));
        }
        const ByteReader table = file_.sub(optionalOffset + optionalHeaderSize, std::uint64_t{sectionCount} * sectionHeaderSize,
                                           "the section table");
        for (std::uint16_t i = 0; i < sectionCount; ++i) {
            const std::uint64_t at = std::uint64_t{i} * sectionHeaderSize;
            std::string name;
            // A name fills at most 8 bytes and has no NUL when it uses all 8.
            for (const std::uint8_t c : table.slice(at, 8, "a section name")) {
                if (c == 0) break;
                name += static_cast<char>(c);
            }
            // A name longer than eight characters is "/<offset>" into the COFF string table.
            if (name.size() > 1 && name[0] == '/' && symbolTable != 0) {
                std::uint64_t offset = 0;
                for (const char c : name.substr(1)) {
                    // The offset is refused once it has passed the file size, before the next
                    // digit is added, which keeps the value small until cStringAt checks it
                    // against the file; "/4" gives offset 4 into the string table.
                    if (c < '0' || c > '9' || offset > file_.size()) {
                        throw HostError("section name " + printableText(name) + " is neither a name nor a string table offset");
                    }
                    offset = offset * 10 + static_cast<std::uint64_t>(c - '0');
                }
                name = cStringAt(stringTable + offset, "a long section name");
            }
            PeSection section;
            section.name = printableText(name);
            section.virtualSize = table.u32(at + 8, "a section's virtual size");
            section.virtualAddress = table.u32(at + 12, "a section's address");
            section.rawSize = table.u32(at + 16, "a section's raw size");
            section.rawOffset = table.u32(at + 20, "a section's raw offset");
            section.characteristics = table.u32(at + 36, "a section's characteristics");
            // This is only a check: the section's raw data must lie in the file even where nothing
            // reads it, and the slice is dropped.
            file_.slice(section.rawOffset, section.rawSize, "the raw data of section " + section.name);
            // A section must end within SizeOfImage, so every RVA a section holds is also inside
            // the image.
            if (section.virtualAddress + section.virtualExtent() > image_.sizeOfImage) {
                throw HostError(placeText("section " + section.name, section.virtualAddress, section.virtualExtent()) +
                                " lies outside the image, which ends at " + rvaText(image_.sizeOfImage));
            }
            image_.sections.push_back(std::move(section));
        }

        // Every table the loader may look for lies within the image; the certificates alone are
        // found by their offset in the file, and the loader never reads them.
        for (std::size_t i = 0; i < directories_.size(); ++i) {
            const PeDirectory& directory = directories_[i];
            if (i == kCertificateDirectory || directory.rva == 0) continue;
            // The sum is done in 64 bits, so an RVA near 4 GiB plus a size cannot wrap below
            // SizeOfImage.
            if (std::uint64_t{directory.rva} + directory.size > image_.sizeOfImage) {
                throw HostError(placeText("the " + std::string(kDirectoryNames[i]) + " directory", directory.rva, directory.size) +
                                " lies outside the image, which ends at " + rvaText(image_.sizeOfImage));
            }
        }
        image_.exportDirectory = directories_[kExportDirectory];
        image_.importDirectory = directories_[kImportDirectory];
    }

    // Names all together take no more bytes than the file holds: names that share their bytes over and
    // over (as no linker lays them out) would otherwise make the work grow with the square of the size.
    void spendText(std::uint64_t bytes) {
        // Example: in a 1000-byte file, names totalling 1001 bytes with their NULs throw. Bytes
        // are counted each time they are read, so bytes shared by names are counted again for each
        // name.
        if (bytes > textLeft_) throw HostError("its names take more bytes than the file holds: they overlap, as no linker lays them out");
        textLeft_ -= bytes;
    }

    std::string cStringAt(std::uint64_t offset, std::string_view what) {
        // An offset at or past the end gives an empty span, which fails as a text with no NUL.
        const auto rest = offset < file_.size() ? file_.slice(offset, file_.size() - offset, what) : std::span<const std::uint8_t>();
        const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
        if (end == rest.end()) {
            throw HostError(std::string(what) + " at offset " + std::to_string(offset) + " has no terminating NUL within the file");
        }
        spendText(static_cast<std::uint64_t>(end - rest.begin()) + 1);
        return std::string(rest.begin(), end);
    }

    // Returns the first section holding the RVA; the error tells an RVA past the image apart from
    // one in a gap between sections.
    const PeSection& requireSection(std::uint64_t rva, std::string_view what) const {
        for (const PeSection& section : image_.sections) {
            if (section.contains(rva)) return section;
        }
        if (rva >= image_.sizeOfImage) {
            throw HostError(std::string(what) + " lies outside the image, which ends at " + rvaText(image_.sizeOfImage));
        }
        throw HostError(std::string(what) + " lies in no section of the image");
    }

    ByteReader atRva(std::uint64_t rva, std::uint64_t size, std::string_view what) const {
        const std::string place = placeText(what, rva, size);
        const PeSection& section = requireSection(rva, place);
        const std::uint64_t inSection = rva - section.virtualAddress;
        // Written as two comparisons so that no sum can wrap: with 0x200 file-backed bytes, 0x20
        // bytes at 0x1F0 are refused because 0x1F0 > 0x200 - 0x20. Bytes a section has only in
        // memory, past its file data, are refused too.
        if (size > section.fileBackedSize() || inSection > section.fileBackedSize() - size) {
            throw HostError(place + " runs past the file data of section " + section.name);
        }
        return file_.sub(section.rawOffset + inSection, size, what);
    }

    // A name the loader reads: NUL-terminated within its section's file data, and printable.
    std::string cStringAtRva(std::uint64_t rva, std::string_view what) {
        const std::string place = std::string(what) + " at " + rvaText(rva);
        const PeSection& section = requireSection(rva, place);
        const std::uint64_t inSection = rva - section.virtualAddress;
        // An RVA in the part of a section with no file data leaves nothing to search, which fails
        // as a missing NUL.
        const std::uint64_t available = section.fileBackedSize() > inSection ? section.fileBackedSize() - inSection : 0;
        const auto rest = file_.slice(section.rawOffset + inSection, available, what);
        const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
        if (end == rest.end()) throw HostError(place + " has no terminating NUL within section " + section.name);
        std::string text(rest.begin(), end);
        // Only printable ASCII, 0x20 to 0x7E, passes.
        if (!std::ranges::all_of(text, [](unsigned char c) { return c >= 0x20 && c < 0x7F; })) {
            throw HostError(place + " is not printable text: \"" + printableText(text) + "\"");
        }
        spendText(text.size() + 1);
        return text;
    }

    void parseExports() {
        constexpr std::uint64_t headerSize = 40;
        const PeDirectory directory = image_.exportDirectory;
        if (directory.rva == 0) return;
        // The whole directory, and at least its 40-byte header, must lie in file data before any
        // field is read.
        atRva(directory.rva, std::max<std::uint64_t>(directory.size, headerSize), "the export directory");
        // The header's fields as the PE format places them: DLL name RVA at 12, ordinal base at
        // 16, function and name counts at 20 and 24, and the address, name and ordinal tables at
        // 28, 32 and 36.
        const ByteReader header = atRva(directory.rva, headerSize, "the export directory");
        image_.exportDllName = cStringAtRva(header.u32(12, "the export directory's DLL name"), "the export directory's DLL name");
        const std::uint32_t ordinalBase = header.u32(16, "the export ordinal base");
        const std::uint32_t functionCount = header.u32(20, "the export function count");
        const std::uint32_t nameCount = header.u32(24, "the export name count");
        if (functionCount > kMostExports || nameCount > kMostExports) {
            throw HostError("the export directory lists " + std::to_string(functionCount) + " functions and " +
                            std::to_string(nameCount) + " names; ordinals allow at most " + std::to_string(kMostExports));
        }
        if (functionCount == 0) return;

        const ByteReader functions =
            atRva(header.u32(28, "the export address table"), std::uint64_t{functionCount} * 4, "the export address table");
        // Names are indexed by function slot. A slot with no name stays empty and is written as
        // #ordinal, and a slot named twice keeps the later name.
        std::vector<std::string> names(functionCount);
        if (nameCount != 0) {
            const ByteReader namePointers =
                atRva(header.u32(32, "the export name table"), std::uint64_t{nameCount} * 4, "the export name table");
            const ByteReader nameIndices =
                atRva(header.u32(36, "the export ordinal table"), std::uint64_t{nameCount} * 2, "the export ordinal table");
            for (std::uint32_t i = 0; i < nameCount; ++i) {
                const std::uint16_t index = nameIndices.u16(std::uint64_t{i} * 2, "an export ordinal");
                // The ordinal table holds indices into the address table, not ordinals, so they
                // are compared with the function count without the base.
                if (index >= functionCount) {
                    throw HostError("export name " + std::to_string(i) + " refers to function " + std::to_string(index) + " of " +
                                    std::to_string(functionCount));
                }
                names[index] = cStringAtRva(namePointers.u32(std::uint64_t{i} * 4, "an export name"), "export name " + std::to_string(i));
            }
        }
        for (std::uint32_t i = 0; i < functionCount; ++i) {
            const std::uint32_t rva = functions.u32(std::uint64_t{i} * 4, "an export address");
            if (rva == 0) continue;  // unused ordinal slot
            // Example: ordinal base 1 and slot 2 give ordinal 3.
            const std::uint64_t ordinal = std::uint64_t{ordinalBase} + i;
            if (ordinal > 0xffff) throw HostError("export ordinal " + std::to_string(ordinal) + " exceeds 65535");
            const std::string what = "export " + (names[i].empty() ? "#" + std::to_string(ordinal) : names[i]);
            const PeSection& section = requireSection(rva, what + " at " + rvaText(rva));
            // An address within the export directory is another DLL's function named as text, which
            // the loader reads when the export is asked for.
            if (rva - directory.rva < directory.size) cStringAtRva(rva, "the forwarder of " + what);
            image_.exports.push_back({names[i], static_cast<std::uint32_t>(ordinal), rva, section.executable()});
        }
    }

    void parseImports() {
        constexpr std::uint64_t descriptorSize = 20;
        constexpr std::uint32_t byOrdinal = 0x80000000u;
        const PeDirectory directory = image_.importDirectory;
        if (directory.rva == 0) return;
        // Each table has entries of its own in a file a linker wrote: more than the file's words would
        // be tables walked over and over.
        std::uint64_t entriesLeft = file_.size() / 4;
        // The table ends with an all-zero descriptor; every read stays bounded by its section.
        std::uint64_t at = directory.rva;
        // The descriptor loop has no count of its own: each non-zero descriptor spends at least
        // one byte of textLeft_ on its DLL name, so the loop ends within as many descriptors as
        // the file has bytes.
        for (std::size_t index = 0;; ++index, at += descriptorSize) {
            const std::string descriptorName = "import descriptor " + std::to_string(index);
            const ByteReader descriptor = atRva(at, descriptorSize, descriptorName);
            const auto raw = descriptor.slice(0, descriptorSize, descriptorName);
            if (std::all_of(raw.begin(), raw.end(), [](std::uint8_t b) { return b == 0; })) return;
            // The descriptor's fields: lookup table RVA at 0, DLL name RVA at 12, address table
            // RVA at 16.
            const std::string dll = cStringAtRva(descriptor.u32(12, "a DLL name"), "the DLL name of " + descriptorName);
            const std::string imports = dll + "'s imports";
            image_.importedDlls.push_back(dll);
            // The lookup table, or the address table where a linker leaves it out: one 32-bit entry a
            // function (an ordinal when the top bit is set, else the RVA of a hint and a name), then 0.
            // The loader writes each function's address over the address table's entry.
            const std::uint32_t lookup = descriptor.u32(0, "an import lookup table");
            const std::uint32_t addresses = descriptor.u32(16, "an import address table");
            if (addresses == 0) throw HostError(descriptorName + " (" + dll + ") has no import address table");
            std::uint64_t count = 0;
            for (std::uint64_t entry = lookup != 0 ? lookup : addresses;; entry += 4, ++count) {
                // The budget is counted across all descriptors together, not per table.
                if (entriesLeft-- == 0) throw HostError("the import lookup tables list more functions than the file has words");
                const std::uint32_t value = atRva(entry, 4, "the lookup table of " + imports).u32(0, "an import lookup entry");
                if (value == 0) break;
                const std::string function = "function " + std::to_string(count) + " imported from " + dll;
                // With the top bit set, the low 16 bits are the ordinal; otherwise the value is
                // the RVA of a 2-byte hint, and the name starts after it.
                image_.imports.push_back({dll, (value & byOrdinal) != 0 ? "#" + std::to_string(value & 0xffffu)
                                                                        : cStringAtRva(std::uint64_t{value} + 2, "the name of " + function)});
            }
            // The address table must hold a slot for each function read plus the closing zero,
            // since the loader writes there: 3 functions need 16 bytes.
            atRva(addresses, (count + 1) * 4, "the address table of " + imports);
        }
    }

    // A module placed away from its preferred address (as the system does for every module that asks for
    // it) has the addresses in its image moved by the loader, which writes where each relocation says:
    // blocks of one page's RVA, their size, and 16-bit entries of a type and an offset in the page.
    void checkRelocations() {
        constexpr std::uint64_t blockHeaderSize = 8;
        const PeDirectory directory = directories_[kRelocationDirectory];
        if (directory.rva == 0) return;
        const ByteReader blocks = atRva(directory.rva, directory.size, "the base relocation directory");
        // The loop advances by each block's size, which is at least 8, so it always ends.
        for (std::uint64_t at = 0, index = 0; at < blocks.size(); ++index) {
            const std::uint32_t page = blocks.u32(at, "a relocation block's page");
            const std::uint32_t size = blocks.u32(at + 4, "a relocation block's size");
            const std::string block = "relocation block " + std::to_string(index) + " (for the page at " + rvaText(page) + ", " +
                                      std::to_string(size) + " bytes)";
            // Written as size > blocks.size() - at so that no sum wraps; inside the loop, at stays
            // below blocks.size().
            if (size < blockHeaderSize || size % 2 != 0 || size > blocks.size() - at) {
                throw HostError(block + " does not fit the directory of " + std::to_string(blocks.size()) + " bytes");
            }
            for (std::uint64_t entry = at + blockHeaderSize; entry < at + size; entry += 2) {
                const std::uint16_t value = blocks.u16(entry, "a relocation");
                // Example: page 0x1000 and entry 0x3010 give type 3 at 0x1010, and the four bytes
                // from there must end within SizeOfImage.
                const std::uint64_t target = std::uint64_t{page} + (value & 0xfffu);
                std::uint64_t width = 0;
                switch (value >> 12) {
                    case 0: continue;  // padding to the next 32-bit boundary
                    case 1:
                    case 2: width = 2; break;  // the high or low half of an address
                    case 3: width = 4; break;  // a 32-bit address
                    case 10: width = 8; break;  // a 64-bit address
                    default:
                        throw HostError(block + " holds a relocation of unknown type " + std::to_string(value >> 12));
                }
                if (target + width > image_.sizeOfImage) {
                    throw HostError(block + " moves the address at " + rvaText(target) + ", outside the image, which ends at " +
                                    rvaText(image_.sizeOfImage));
                }
            }
            at += size;
        }
    }

    void parseResources() {
        const PeDirectory directory = directories_[kResourceDirectory];
        if (directory.rva == 0) return;
        // Offsets inside the resource tree are relative to the directory's RVA; path holds the
        // type, name and language ids as the walk descends.
        resourceBase_ = directory.rva;
        std::array<PeResourceId, 3> path;
        parseResourceDirectory(0, 0, path);
    }

    // With the top bit clear, the field is a numeric id. With it set, the low bits are an offset
    // from the resource base to a 16-bit unit count followed by that many UTF-16 units.
    PeResourceId resourceIdOf(std::uint32_t nameField) {
        constexpr std::uint32_t isName = 0x80000000;
        PeResourceId id;
        if ((nameField & isName) == 0) {
            id.number = nameField;
            return id;
        }
        const std::uint64_t at = resourceBase_ + (nameField & ~isName);
        const std::uint16_t length = atRva(at, 2, "a resource name's length").u16(0, "a resource name's length");
        // The budget is spent before the characters are read, at two bytes a unit.
        spendText(std::uint64_t{length} * 2);
        const ByteReader chars = atRva(at + 2, std::uint64_t{length} * 2, "a resource name");
        id.named = true;
        id.text = utf16ToUtf8(readUtf16Units(chars, 0, length, "a resource name"));
        return id;
    }

    // Levels: 0 type, 1 name, 2 language; data entries hang off the language level only.
    void parseResourceDirectory(std::uint32_t offset, int level, std::array<PeResourceId, 3>& path) {
        constexpr std::uint32_t isSubdirectory = 0x80000000;
        static constexpr const char* levelNames[] = {"type", "name", "language"};
        // A directory reached twice means a cycle or shared subtree, which no linker writes.
        if (!visitedDirectories_.insert(offset).second) {
            throw HostError("the resource directory at offset " + std::to_string(offset) + " is referenced twice");
        }
        const ByteReader header = atRva(resourceBase_ + offset, 16, "a resource directory");
        // Named and id entries follow the 16-byte header together, 8 bytes each.
        const std::uint64_t entryCount = std::uint64_t{header.u16(12, "a named entry count")} + header.u16(14, "an id entry count");
        const ByteReader entries = atRva(resourceBase_ + offset + 16, entryCount * 8, "a resource directory's entries");
        for (std::uint64_t i = 0; i < entryCount; ++i) {
            path[level] = resourceIdOf(entries.u32(i * 8, "a resource entry's name"));
            const std::uint32_t target = entries.u32(i * 8 + 4, "a resource entry's target");
            const bool subdirectory = (target & isSubdirectory) != 0;
            // Type and name entries must point to subdirectories; language entries must point to
            // data entries.
            if (subdirectory != (level < 2)) {
                throw HostError(std::string("resource ") + levelNames[level] + " entry " + std::to_string(i) +
                                (subdirectory ? " has a subdirectory below the language level" : " points to data above the language level"));
            }
            if (subdirectory) {
                parseResourceDirectory(target & ~isSubdirectory, level + 1, path);
                continue;
            }
            // A data entry's first field is an RVA in the image, not an offset from the resource
            // base; the size follows it.
            const ByteReader entry = atRva(resourceBase_ + target, 16, "a resource data entry");
            const ByteReader data = atRva(entry.u32(0, "a resource's data"), entry.u32(4, "a resource's size"), "a resource's data");
            // Each resource holds its own copy of its path's names.
            spendText(path[0].text.size() + path[1].text.size() + path[2].text.size());
            image_.resources.push_back({path[0], path[1], path[2], data.slice(0, data.size(), "a resource's data")});
        }
    }

    ByteReader file_;
    PeImage image_;
    std::array<PeDirectory, 16> directories_{};
    // Bytes of names the parse may still read; see spendText.
    std::uint64_t textLeft_;
    std::uint64_t resourceBase_ = 0;
    // Offsets of the resource directories parsed so far.
    std::set<std::uint32_t> visitedDirectories_;
};

// ---------------------------------------------------------------------------------------------
// Version resources

// Header of one VS_VERSIONINFO-style block: length, value length, type, key, value, children.
struct VersionBlock {
    // Offsets are counted from the start of the version resource; end is one past the block's last
    // byte.
    std::string key;
    std::uint64_t valueOffset = 0;
    std::uint64_t valueSize = 0;  // bytes
    std::uint64_t childrenOffset = 0;
    std::uint64_t end = 0;
};

// Reads the header of the block at offset, which must fit within parentEnd. Example: a block at 0
// with the 15-unit key VS_VERSION_INFO has its key from 6 to 36 and its NUL at 36. Its value
// starts at alignUp4(38) = 40, and with a 52-byte binary value its children start at 92.
VersionBlock readVersionBlock(const ByteReader& data, std::uint64_t offset, std::uint64_t parentEnd) {
    constexpr std::uint16_t textType = 1;
    constexpr std::uint64_t fixedPart = 6;
    const std::uint16_t length = data.u16(offset, "a version block's length");
    // Callers pass an offset below parentEnd, so the subtraction cannot wrap; a length under 6
    // cannot hold the fixed fields.
    if (length < fixedPart || length > parentEnd - offset) {
        throw HostError("the version block at offset " + std::to_string(offset) + " has length " + std::to_string(length) +
                        ", which does not fit its parent");
    }
    VersionBlock block;
    block.end = offset + length;
    const std::uint16_t valueLength = data.u16(offset + 2, "a version block's value length");
    const std::uint16_t type = data.u16(offset + 4, "a version block's type");

    std::vector<std::uint16_t> keyUnits;
    std::uint64_t at = offset + fixedPart;
    for (;; at += 2) {
        if (at + 2 > block.end) throw HostError("the key of the version block at offset " + std::to_string(offset) + " is not terminated");
        const std::uint16_t unit = data.u16(at, "a version block's key");
        if (unit == 0) break;
        keyUnits.push_back(unit);
    }
    block.key = utf16ToUtf8(keyUnits);
    block.valueOffset = alignUp4(at + 2);
    // A text value's length counts UTF-16 units, while a binary value's length counts bytes.
    block.valueSize = type == textType ? std::uint64_t{valueLength} * 2 : valueLength;
    // An empty value is not checked, so a key that ends right at the block's end still passes.
    if (block.valueSize != 0 && (block.valueOffset > block.end || block.valueSize > block.end - block.valueOffset)) {
        throw HostError("the value of version block \"" + printableText(block.key) + "\" runs past the block's end");
    }
    block.childrenOffset = alignUp4(block.valueOffset + block.valueSize);
    return block;
}

template <typename Visit>
void forEachChild(const ByteReader& data, const VersionBlock& parent, Visit visit) {
    // Children start at 4-byte boundaries and each is at least 6 bytes long, so the walk always
    // moves forward.
    for (std::uint64_t at = parent.childrenOffset; at < parent.end;) {
        const VersionBlock child = readVersionBlock(data, at, parent.end);
        visit(child);
        at = alignUp4(child.end);
    }
}

// Example: 0x00010002 and 0x00030004 give 1.2.3.4.
VersionQuad versionQuad(std::uint32_t mostSignificant, std::uint32_t leastSignificant) {
    return {static_cast<std::uint16_t>(mostSignificant >> 16), static_cast<std::uint16_t>(mostSignificant & 0xffff),
            static_cast<std::uint16_t>(leastSignificant >> 16), static_cast<std::uint16_t>(leastSignificant & 0xffff)};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The answers

bool PeSection::executable() const {
    constexpr std::uint32_t containsCode = 0x00000020;
    constexpr std::uint32_t memoryExecute = 0x20000000;
    // Either the code-content flag or the execute-permission flag counts.
    return (characteristics & (containsCode | memoryExecute)) != 0;
}

bool PeImage::isDll() const {
    constexpr std::uint16_t dllFlag = 0x2000;
    return (characteristics & dllFlag) != 0;
}

// Gives no offset when the RVA is in no section, or in the part of a section that has no file
// data.
std::optional<std::uint64_t> PeImage::fileOffsetOf(std::uint64_t rva) const {
    for (const PeSection& section : sections) {
        if (section.contains(rva) && rva - section.virtualAddress < section.fileBackedSize()) {
            return section.rawOffset + (rva - section.virtualAddress);
        }
    }
    return std::nullopt;
}

PeImage readPeImage(std::span<const std::uint8_t> bytes) { return ImageParser(bytes).parse(); }

// The key must match exactly, and the first entry with that key wins.
std::optional<std::string> VersionInfo::findString(const std::string& key) const {
    for (const VersionString& entry : strings) {
        if (entry.key == key) return entry.value;
    }
    return std::nullopt;
}

VersionInfo readVersionInfo(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t fixedInfoSignature = 0xfeef04bd;
    constexpr std::uint64_t fixedInfoSize = 52;
    const ByteReader data(bytes, "the version resource");
    const VersionBlock root = readVersionBlock(data, 0, data.size());
    if (root.key != "VS_VERSION_INFO") {
        throw HostError("the version resource's root key is \"" + printableText(root.key) + "\", not \"VS_VERSION_INFO\"");
    }
    if (root.valueSize < fixedInfoSize) {
        throw HostError("the version resource's VS_FIXEDFILEINFO is missing or short (" + std::to_string(root.valueSize) + " bytes)");
    }
    const ByteReader fixed = data.sub(root.valueOffset, fixedInfoSize, "VS_FIXEDFILEINFO");
    if (fixed.u32(0, "the VS_FIXEDFILEINFO signature") != fixedInfoSignature) {
        throw HostError("the version resource's VS_FIXEDFILEINFO lacks its signature");
    }
    VersionInfo info;
    // The file version is at 8 and 12 and the product version at 16 and 20, each as a high and a
    // low 32-bit half.
    info.fileVersion = versionQuad(fixed.u32(8, "the file version"), fixed.u32(12, "the file version"));
    info.productVersion = versionQuad(fixed.u32(16, "the product version"), fixed.u32(20, "the product version"));

    // Strings sit three levels down: StringFileInfo, then one table per language, then one block
    // per string; other children of the root are skipped.
    forEachChild(data, root, [&](const VersionBlock& fileInfo) {
        if (fileInfo.key != "StringFileInfo") return;  // VarFileInfo holds no strings
        forEachChild(data, fileInfo, [&](const VersionBlock& table) {
            forEachChild(data, table, [&](const VersionBlock& entry) {
                // A text block's valueSize is twice its unit count, so halving it gives the units
                // back.
                const auto units = readUtf16Units(data, entry.valueOffset, entry.valueSize / 2, "a version string");
                info.strings.push_back({entry.key, utf16ToUtf8(units)});
            });
        });
    });
    return info;
}

DibHeader readDibHeader(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t infoHeaderSize = 40;
    const ByteReader data(bytes, "the bitmap");
    DibHeader header;
    header.headerSize = data.u32(0, "the bitmap header's size");
    // The header's fields as BITMAPINFOHEADER places them: width at 4, height at 8, bit count at
    // 14, compression at 16, colours used at 32.
    if (header.headerSize < infoHeaderSize) {
        throw HostError("the bitmap's header of " + std::to_string(header.headerSize) + " bytes is not a BITMAPINFOHEADER");
    }
    data.slice(0, header.headerSize, "the bitmap header");
    const std::int32_t width = data.i32(4, "the bitmap's width");
    const std::int32_t height = data.i32(8, "the bitmap's height");
    if (width < 0) throw HostError("the bitmap's width " + std::to_string(width) + " is negative");
    header.width = static_cast<std::uint32_t>(width);
    // A negative height marks a top-down bitmap. The height is widened to 64 bits before it is
    // negated, so the most negative height does not overflow.
    header.height = static_cast<std::uint32_t>(height < 0 ? -std::int64_t{height} : height);
    header.bitCount = data.u16(14, "the bitmap's bit count");
    header.compression = data.u32(16, "the bitmap's compression");
    const std::uint32_t colorsUsed = data.u32(32, "the bitmap's colours used");
    // Palette entries are the colours-used count when it is set, or else 2 to the power of the bit
    // count for 8 bits or fewer: 8 bits give 256 entries, which take 1024 bytes after the header.
    if (colorsUsed != 0) {
        header.paletteEntries = colorsUsed;
    } else if (header.bitCount != 0 && header.bitCount <= 8) {
        header.paletteEntries = std::uint32_t{1} << header.bitCount;
    }
    const std::uint64_t paletteEnd = std::uint64_t{header.headerSize} + std::uint64_t{header.paletteEntries} * 4;
    data.slice(header.headerSize, paletteEnd - header.headerSize, "the bitmap's palette");
    if (header.compression == kBitmapCompressionRgb) {
        // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes.
        // Pixels are checked for uncompressed bitmaps only.
        const std::uint64_t rowBytes = (std::uint64_t{header.width} * header.bitCount + 31) / 32 * 4;
        data.slice(paletteEnd, rowBytes * header.height, "the bitmap's pixels");
    }
    return header;
}

}  // namespace gaugehost::loader

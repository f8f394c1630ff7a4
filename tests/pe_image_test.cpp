// The reader of Windows module files, on small images built here: what it reads from a sound one, and
// for each way a file can be broken (a truncation, an offset out of range, a count past what the file
// holds, a name without its NUL or not printable) the message that names it.
#include "loader/pe_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/host_error.h"

namespace {

using gaugehost::HostError;

// Little-endian byte buffer for building fixtures; writers return the field's offset.
class Buffer {
public:
    // Writes the low byte first and returns where the value starts, so the field can be patched
    // later. On an empty buffer, u16(0x5a4d) writes 4D 5A and returns 0.
    std::size_t u16(std::uint16_t value) {
        const std::size_t at = bytes.size();
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        return at;
    }
    // Writes two 16-bit halves, low half first, making four little-endian bytes. The returned
    // offset is the first byte's.
    std::size_t u32(std::uint32_t value) {
        const std::size_t at = u16(static_cast<std::uint16_t>(value));
        u16(static_cast<std::uint16_t>(value >> 16));
        return at;
    }
    std::size_t append(std::span<const std::uint8_t> data) {
        const std::size_t at = bytes.size();
        bytes.insert(bytes.end(), data.begin(), data.end());
        return at;
    }
    // Appends the text and a NUL and returns the text's offset, which callers turn into an RVA for
    // a pointer field.
    std::size_t cString(std::string_view text) {
        const std::size_t at = bytes.size();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
    }
    // Writes one 16-bit unit per character with no terminator; callers add the NUL where the
    // format needs one.
    std::size_t utf16(std::u16string_view text) {
        const std::size_t at = bytes.size();
        for (const char16_t unit : text) u16(static_cast<std::uint16_t>(unit));
        return at;
    }
    void zeros(std::size_t count) { bytes.resize(bytes.size() + count, 0); }
    // Pads with zeros up to the next multiple: 13 bytes aligned to 4 become 16, and a size that is
    // already aligned stays as it is.
    void alignTo(std::size_t alignment) { bytes.resize((bytes.size() + alignment - 1) / alignment * alignment, 0); }
    // at() throws out_of_range when the field lies past the end, so a patch never grows the
    // buffer.
    void patch16(std::size_t at, std::uint16_t value) {
        bytes.at(at) = static_cast<std::uint8_t>(value);
        bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
    }
    void patch32(std::size_t at, std::uint32_t value) {
        patch16(at, static_cast<std::uint16_t>(value));
        patch16(at + 2, static_cast<std::uint16_t>(value >> 16));
    }
    std::size_t size() const { return bytes.size(); }

    // Public, so fixtures can move whole byte vectors in and out.
    std::vector<std::uint8_t> bytes;
};

// Makes one UTF-16 unit per byte, which is right only for ASCII text such as the version keys.
std::u16string widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

// ---------------------------------------------------------------------------
// A small PE32 DLL: .text and .data hold the exported objects, .rdata the
// export and import directories, .rsrc a three-level resource tree.

constexpr std::uint32_t kTextRva = 0x1000;
// Each section starts on its own 0x1000-byte page, and SizeOfImage ends right after .rsrc. So
// 0x5000 is the first RVA outside the image, as the messages below state.
constexpr std::uint32_t kDataRva = 0x2000;
constexpr std::uint32_t kRdataRva = 0x3000;
constexpr std::uint32_t kRsrcRva = 0x4000;
constexpr std::uint32_t kImageEnd = 0x5000;  // SizeOfImage
// Section characteristics: code, executable and readable for .text; initialised data and readable
// for the other sections.
constexpr std::uint32_t kCodeExecuteRead = 0x60000020;
constexpr std::uint32_t kInitialisedDataRead = 0x40000040;

// A node of the three-level resource tree (type, name, language). A node with children is written
// as a subdirectory, and a node without children as a data entry that holds data.
struct ResourceNode {
    std::u16string name;  // a named entry when not empty
    std::uint32_t number = 0;
    std::vector<ResourceNode> children;  // empty: a data leaf
    std::string data;
};

// File offsets of the fields the corruption cases overwrite.
struct Fixture {
    std::vector<std::uint8_t> bytes;
    // Start of .rdata's raw data, used by the reader test to check how RVAs map to file offsets.
    std::size_t rdataOffset = 0;
    std::size_t dosSignature = 0;
    std::size_t peHeaderOffsetField = 0;
    std::size_t peSignature = 0;
    std::size_t sectionCount = 0;
    std::size_t optionalMagic = 0;
    std::size_t exportDirectoryRva = 0;
    std::size_t exportDirectorySize = 0;
    std::size_t importDirectoryRva = 0;
    std::size_t resourceDirectoryRva = 0;
    std::size_t rsrcVirtualSize = 0;
    std::size_t rsrcRawSize = 0;
    std::size_t exportDllNameRva = 0;
    std::size_t exportFunctionCount = 0;
    std::size_t firstExportAddress = 0;
    std::size_t firstExportNamePointer = 0;
    std::size_t firstExportNameText = 0;
    std::size_t firstNameOrdinal = 0;
    std::size_t firstImportNameRva = 0;
    std::size_t firstImportLookupTable = 0;
    std::size_t firstImportAddressTable = 0;
    std::size_t firstImportLookupEntry = 0;
    std::size_t relocationPage = 0;
    std::size_t relocationBlockSize = 0;
    std::size_t firstRelocation = 0;
    std::size_t lastNameTerminator = 0;  // the NUL of the last imported name, the last byte of .rdata
    // The target field of the root directory's first entry, the PNG type, which points to that
    // type's subdirectory.
    std::size_t resourceRootFirstTarget = 0;
    // The RVA field of the first data entry written, which holds the PNG resource's "f".
    std::size_t firstResourceDataRva = 0;
};

// A section's header values together with the bytes it holds. The content is built first and
// copied into the file after the section table.
struct SectionContent {
    const char* name;
    std::uint32_t rva;
    std::uint32_t characteristics;
    Buffer content;
};

// Writes a resource directory with its subtrees after it; returns its offset in the section.
std::uint32_t writeResourceDirectory(Buffer& rsrc, const std::vector<ResourceNode>& nodes,
                                     std::vector<std::size_t>& dataRvaFields, std::vector<std::size_t>& targetFields) {
    // The directory's offset within .rsrc. A parent entry stores this offset with its high bit set
    // to mark a subdirectory.
    const std::uint32_t offset = static_cast<std::uint32_t>(rsrc.size());
    std::uint16_t namedCount = 0;
    // The directory header counts named and numbered entries separately. Entries are written in
    // the order given, so named nodes must come first, as PNG does in the tree below.
    for (const ResourceNode& node : nodes) namedCount += node.name.empty() ? 0 : 1;
    // Characteristics, time stamp and version, all zero; with the two counts the header is 16
    // bytes.
    rsrc.zeros(12);
    rsrc.u16(namedCount);
    rsrc.u16(static_cast<std::uint16_t>(nodes.size() - namedCount));
    std::vector<std::size_t> entries;
    // All 8-byte entries are written before any subtree, because a directory's entries must be
    // contiguous; their fields are patched once the subtrees are placed. The root's entries are
    // pushed to targetFields first, so targetFields.front() is the root's first target.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        entries.push_back(rsrc.u32(0));
        targetFields.push_back(rsrc.u32(0));
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const ResourceNode& node = nodes[i];
        if (node.name.empty()) {
            rsrc.patch32(entries[i], node.number);
        } else {
            // A named entry stores the high bit plus the offset of a length-prefixed UTF-16 name,
            // written right here. The length counts units, so "PNG" takes 2 + 6 bytes, padded to
            // 8.
            rsrc.patch32(entries[i], 0x80000000u | static_cast<std::uint32_t>(rsrc.u16(static_cast<std::uint16_t>(node.name.size()))));
            rsrc.utf16(node.name);
            rsrc.alignTo(4);
        }
        if (!node.children.empty()) {
            // Subtrees are written depth-first after this directory's entries. The target keeps
            // the high bit to mark a directory.
            const std::uint32_t child = writeResourceDirectory(rsrc, node.children, dataRvaFields, targetFields);
            rsrc.patch32(entries[i] + 4, 0x80000000u | child);
            continue;
        }
        // A leaf's target is the offset of a 16-byte data entry (RVA, size, code page, reserved)
        // followed by the data, so the data's RVA is kRsrcRva + entry + 16; an entry at 0x60
        // points to 0x4070. This relies on .rsrc's content starting at kRsrcRva.
        const std::size_t entry = rsrc.size();
        rsrc.patch32(entries[i] + 4, static_cast<std::uint32_t>(entry));
        dataRvaFields.push_back(rsrc.u32(kRsrcRva + static_cast<std::uint32_t>(entry) + 16));
        rsrc.u32(static_cast<std::uint32_t>(node.data.size()));
        rsrc.zeros(8);
        rsrc.append(std::span(reinterpret_cast<const std::uint8_t*>(node.data.data()), node.data.size()));
        rsrc.alignTo(4);
    }
    return offset;
}

// With sharedNames, the export name table lists that many names, each the same 1000-byte text.
Fixture buildFixture(std::uint32_t sharedNames = 0) {
    // This order fixes the indexes used below: 0 is .text, 1 .data, 2 .rdata and 3 .rsrc.
    std::vector<SectionContent> sections;
    sections.push_back({".text", kTextRva, kCodeExecuteRead, {}});
    sections.push_back({".data", kDataRva, kInitialisedDataRead, {}});
    sections.push_back({".rdata", kRdataRva, kInitialisedDataRead, {}});
    sections.push_back({".rsrc", kRsrcRva, kInitialisedDataRead, {}});
    // Sixteen bytes each, enough for the exports at .data+4 and .text+8. The 16-byte end of .text
    // is also the boundary for the straddling and past-the-file-data cases.
    sections[0].content.zeros(16);
    sections[1].content.zeros(16);

    // Export directory: ordinal base 5, a gap at ordinal 6, names listed in
    // an order different from the functions so that the mapping matters.
    Buffer& rdata = sections[2].content;
    // .rdata's content starts at the section's RVA, so an offset within it plus kRdataRva gives
    // its RVA.
    const auto rvaInRdata = [](std::size_t at) { return kRdataRva + static_cast<std::uint32_t>(at); };
    // A 40-byte export directory: characteristics, time stamp and version, then the name RVA,
    // ordinal base 5, three functions, two names and the RVAs of the three tables.
    rdata.zeros(12);
    const std::size_t dllNameField = rdata.u32(0);
    rdata.u32(5);
    const std::size_t functionCountField = rdata.u32(3);
    const std::size_t nameCountField = rdata.u32(2);
    const std::size_t functionsField = rdata.u32(0);
    const std::size_t namesField = rdata.u32(0);
    const std::size_t ordinalsField = rdata.u32(0);
    // The address table follows the 40-byte directory at RVA 0x3028, the address the
    // oversized-table case names.
    rdata.patch32(functionsField, rvaInRdata(rdata.size()));
    // Ordinal 5 points into .data, ordinal 6 is empty (a gap the reader leaves out), and ordinal 7
    // points into .text.
    const std::size_t firstFunction = rdata.u32(kDataRva + 4);
    rdata.u32(0);
    rdata.u32(kTextRva + 8);
    // Name pointers are sorted by name, Alpha before Beta, while their ordinals below reverse that
    // order.
    rdata.patch32(namesField, rvaInRdata(rdata.size()));
    const std::size_t alphaName = rdata.u32(0);
    const std::size_t betaName = rdata.u32(0);
    rdata.patch32(ordinalsField, rvaInRdata(rdata.size()));
    // Name ordinals are indexes into the address table: Alpha maps to index 2 (ordinal 7) and Beta
    // to index 0 (ordinal 5). The reader lists exports by ordinal, so Beta comes first.
    const std::size_t firstOrdinal = rdata.u16(2);
    rdata.u16(0);
    rdata.patch32(dllNameField, rvaInRdata(rdata.cString("Fixture.gau")));
    const std::size_t alphaText = rdata.cString("Alpha");
    rdata.patch32(alphaName, rvaInRdata(alphaText));
    rdata.patch32(betaName, rvaInRdata(rdata.cString("Beta")));
    // The export directory's size covers the directory, its three tables and the three strings.
    const std::uint32_t exportSize = static_cast<std::uint32_t>(rdata.size());

    // Import directory: KERNEL32.dll by name and by ordinal, USER32.dll by name; each descriptor with
    // its lookup table and an address table of the same entries, as linkers write them.
    rdata.alignTo(4);
    // Three 20-byte descriptors, the zero terminator included, make 60 bytes, the size written to
    // the import directory entry. In each descriptor the lookup table's RVA is at +0, the DLL
    // name's at +12 and the address table's at +16.
    const std::size_t importStart = rdata.size();
    const std::size_t kernelDescriptor = rdata.size();
    rdata.zeros(20);
    const std::size_t userDescriptor = rdata.size();
    rdata.zeros(20);
    rdata.zeros(20);  // terminator
    rdata.patch32(kernelDescriptor + 12, rvaInRdata(rdata.cString("KERNEL32.dll")));
    rdata.patch32(userDescriptor + 12, rvaInRdata(rdata.cString("USER32.dll")));
    rdata.alignTo(4);
    std::vector<std::size_t> kernelEntries;
    std::vector<std::size_t> userEntries;
    // The lookup and address tables get the same entries: a hint/name RVA patched below, ordinal 5
    // with the high bit marking an import by ordinal, and a zero terminator. Each table is 12
    // bytes.
    for (const std::size_t field : {kernelDescriptor, kernelDescriptor + 16}) {
        rdata.patch32(field, rvaInRdata(rdata.size()));
        kernelEntries.push_back(rdata.u32(0));
        rdata.u32(0x80000005u);  // ordinal 5
        rdata.u32(0);
    }
    // USER32.dll imports one function by name: 8 bytes per table, including the terminator.
    for (const std::size_t field : {userDescriptor, userDescriptor + 16}) {
        rdata.patch32(field, rvaInRdata(rdata.size()));
        userEntries.push_back(rdata.u32(0));
        rdata.u32(0);
    }
    // Base relocations: one block, for the page of .data, moving its 32-bit address at offset 4.
    const std::size_t relocationStart = rdata.size();
    // A block is its 8-byte header plus 2-byte entries: 8 + 2 + 2 = 12, which is both the block
    // size and the relocation directory's size.
    const std::size_t relocationPage = rdata.u32(kDataRva);
    const std::size_t relocationBlockSize = rdata.u32(12);
    // The top four bits are the type (3, a 32-bit address) and the low twelve bits the offset in
    // the page, so this entry moves the address at 0x2004. Writing 0x5004 gives the unknown type 5
    // case.
    const std::size_t firstRelocation = rdata.u16(0x3004);
    rdata.u16(0);  // padding
    // A hint/name entry is a 2-byte hint followed by the NUL-terminated name. So a lookup entry
    // patched to 0xF00000 makes the reader report the name at 0xF00002.
    const std::uint32_t tickCount = rvaInRdata(rdata.u16(0x1f0));
    rdata.cString("GetTickCount");
    // Hint/name entries start on an even address.
    rdata.alignTo(2);
    const std::uint32_t print = rvaInRdata(rdata.u16(0x2a1));
    rdata.cString("wsprintfA");
    // Only the by-name entries are patched; the ordinal entries keep their high bit.
    for (const std::size_t entry : kernelEntries) rdata.patch32(entry, tickCount);
    for (const std::size_t entry : userEntries) rdata.patch32(entry, print);
    // The NUL after wsprintfA. Without sharedNames nothing follows it, so overwriting it leaves
    // that name without a terminator inside .rdata.
    const std::size_t lastNul = rdata.size() - 1;
    // Replaces the name tables with sharedNames pointers, all aimed at one 1000-byte text, with
    // ordinal 0 for each. 300 names then add up to 300000 bytes of name text in a far smaller
    // file.
    if (sharedNames != 0) {
        rdata.alignTo(4);
        rdata.patch32(nameCountField, sharedNames);
        rdata.patch32(namesField, rvaInRdata(rdata.size()));
        std::vector<std::size_t> pointers;
        for (std::uint32_t i = 0; i < sharedNames; ++i) pointers.push_back(rdata.u32(0));
        rdata.patch32(ordinalsField, rvaInRdata(rdata.size()));
        for (std::uint32_t i = 0; i < sharedNames; ++i) rdata.u16(0);
        const std::uint32_t text = rvaInRdata(rdata.cString(std::string(1000, 'a')));
        for (const std::size_t pointer : pointers) rdata.patch32(pointer, text);
    }

    // The PNG type, named, holds name 1 in language 1033. Type 2, the bitmap type, holds id 0x100
    // in language 1033 and id 0x101 in language 1031. Each leaf holds a short text as its data.
    const std::vector<ResourceNode> tree = {
        {u"PNG", 0, {{{}, 1, {{{}, 1033, {}, "f"}}, {}}}, {}},
        {{}, 2, {{{}, 0x100, {{{}, 1033, {}, "abc"}}, {}}, {{}, 0x101, {{{}, 1031, {}, "de"}}, {}}}, {}},
    };
    std::vector<std::size_t> dataRvaFields;
    std::vector<std::size_t> targetFields;
    // Written before the headers, because the resource directory entry records the section's size.
    writeResourceDirectory(sections[3].content, tree, dataRvaFields, targetFields);

    // Headers: DOS stub, PE signature, COFF header, PE32 optional header, section table.
    Fixture fixture;
    Buffer file;
    // Of the DOS header, only the MZ signature and the PE header offset at 0x3C are filled. 2 +
    // 0x3A bytes reach 0x3C, and the 4-byte offset ends at 0x40, where the PE signature is placed.
    fixture.dosSignature = file.u16(0x5a4d);
    file.zeros(0x3a);
    fixture.peHeaderOffsetField = file.u32(0x40);
    fixture.peSignature = file.u32(0x00004550);
    // The COFF header: machine i386, the section count, 12 bytes of time stamp and symbol table
    // fields, optional header size 224 (a PE32 header with 16 directories) and the
    // characteristics.
    file.u16(0x14c);
    fixture.sectionCount = file.u16(static_cast<std::uint16_t>(sections.size()));
    file.zeros(12);
    file.u16(224);
    file.u16(0x2102);  // executable, 32-bit, DLL
    const std::size_t optional = file.size();
    fixture.optionalMagic = file.u16(0x10b);
    // Zeroed fields up to SizeOfImage, which sits at offset 56 of the PE32 optional header.
    file.zeros(54);
    file.u32(kImageEnd);  // SizeOfImage
    // Zeroed fields up to the directory count, which is 16.
    file.zeros(32);
    file.u32(16);
    // Directories come in their fixed order: export, import (60 bytes), resource (the whole
    // .rsrc), two zeroed entries, then base relocations.
    fixture.exportDirectoryRva = file.u32(kRdataRva);
    fixture.exportDirectorySize = file.u32(exportSize);
    fixture.importDirectoryRva = file.u32(rvaInRdata(importStart));
    file.u32(60);
    fixture.resourceDirectoryRva = file.u32(kRsrcRva);
    file.u32(static_cast<std::uint32_t>(sections[3].content.size()));
    file.zeros(16);  // exception and certificate directories
    file.u32(rvaInRdata(relocationStart));
    file.u32(12);
    // Pads the optional header to the 224 bytes declared above.
    file.zeros(optional + 224 - file.size());

    std::vector<std::size_t> rawOffsetFields;
    std::vector<std::size_t> rawSizeFields;
    std::vector<std::size_t> virtualSizeFields;
    // One 40-byte section header each: an 8-byte name, virtual size, RVA, raw size, a raw offset
    // patched later, 12 zeroed bytes and the characteristics. Virtual and raw sizes both equal the
    // content size. The longest name, ".rdata", fits the 8-byte field with its NUL.
    for (const SectionContent& section : sections) {
        Buffer name;
        name.cString(section.name);
        name.zeros(8 - name.size());
        file.append(name.bytes);
        virtualSizeFields.push_back(file.u32(static_cast<std::uint32_t>(section.content.size())));
        file.u32(section.rva);
        rawSizeFields.push_back(file.u32(static_cast<std::uint32_t>(section.content.size())));
        rawOffsetFields.push_back(file.u32(0));
        file.zeros(12);
        file.u32(section.characteristics);
    }
    std::vector<std::size_t> rawOffsets;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // Each section's raw data starts on a 16-byte boundary. The last section ends the file, so
        // any shortening of the file cuts into .rsrc.
        file.alignTo(16);
        rawOffsets.push_back(file.size());
        file.patch32(rawOffsetFields[i], static_cast<std::uint32_t>(file.size()));
        file.append(sections[i].content.bytes);
    }

    // Offsets recorded within .rdata and .rsrc become file offsets once their section's raw offset
    // is added.
    fixture.rdataOffset = rawOffsets[2];
    fixture.rsrcVirtualSize = virtualSizeFields[3];
    fixture.rsrcRawSize = rawSizeFields[3];
    fixture.exportDllNameRva = rawOffsets[2] + dllNameField;
    fixture.exportFunctionCount = rawOffsets[2] + functionCountField;
    fixture.firstExportAddress = rawOffsets[2] + firstFunction;
    fixture.firstExportNamePointer = rawOffsets[2] + alphaName;
    fixture.firstExportNameText = rawOffsets[2] + alphaText;
    fixture.firstNameOrdinal = rawOffsets[2] + firstOrdinal;
    fixture.firstImportNameRva = rawOffsets[2] + kernelDescriptor + 12;
    fixture.firstImportLookupTable = rawOffsets[2] + kernelDescriptor;
    fixture.firstImportAddressTable = rawOffsets[2] + kernelDescriptor + 16;
    fixture.firstImportLookupEntry = rawOffsets[2] + kernelEntries.front();
    fixture.lastNameTerminator = rawOffsets[2] + lastNul;
    fixture.relocationPage = rawOffsets[2] + relocationPage;
    fixture.relocationBlockSize = rawOffsets[2] + relocationBlockSize;
    fixture.firstRelocation = rawOffsets[2] + firstRelocation;
    fixture.resourceRootFirstTarget = rawOffsets[3] + targetFields.front();
    fixture.firstResourceDataRva = rawOffsets[3] + dataRvaFields.front();
    fixture.bytes = std::move(file.bytes);
    return fixture;
}

// Reads one sound image end to end. fileOffsetOf maps an RVA through its section and returns
// nullopt for the headers and for .text+16, one past the section's 16 bytes.
TEST(PeImageReader, ReadsHeadersExportsImportsAndResources) {
    const Fixture fixture = buildFixture();
    const gaugehost::PeImage image = gaugehost::readPeImage(fixture.bytes);

    EXPECT_EQ(image.machine, gaugehost::kMachineI386);
    EXPECT_TRUE(image.isDll());
    EXPECT_EQ(image.sizeOfImage, kImageEnd);
    EXPECT_EQ(image.exportDllName, "Fixture.gau");
    EXPECT_EQ(image.exportDirectory.rva, kRdataRva);
    EXPECT_EQ(image.fileOffsetOf(kRdataRva + 4), fixture.rdataOffset + 4);
    EXPECT_EQ(image.fileOffsetOf(0x10), std::nullopt) << "the headers are in no section";
    EXPECT_EQ(image.fileOffsetOf(kTextRva + 16), std::nullopt) << "past the file data of .text";

    // Two exports for three functions: the empty ordinal 6 is left out.
    ASSERT_EQ(image.exports.size(), 2u);
    EXPECT_EQ(image.exports[0].name, "Beta");
    EXPECT_EQ(image.exports[0].ordinal, 5u);
    EXPECT_EQ(image.exports[0].rva, kDataRva + 4);
    EXPECT_FALSE(image.exports[0].inExecutableSection);
    EXPECT_EQ(image.exports[1].name, "Alpha");
    EXPECT_EQ(image.exports[1].ordinal, 7u);
    EXPECT_EQ(image.exports[1].rva, kTextRva + 8);
    EXPECT_TRUE(image.exports[1].inExecutableSection);

    EXPECT_EQ(image.importedDlls, (std::vector<std::string>{"KERNEL32.dll", "USER32.dll"}));
    ASSERT_EQ(image.imports.size(), 3u);
    EXPECT_EQ(image.imports[0].dll + "!" + image.imports[0].function, "KERNEL32.dll!GetTickCount");
    // An import by ordinal is named with "#" followed by the ordinal.
    EXPECT_EQ(image.imports[1].dll + "!" + image.imports[1].function, "KERNEL32.dll!#5");
    EXPECT_EQ(image.imports[2].dll + "!" + image.imports[2].function, "USER32.dll!wsprintfA");

    // Resources come in tree order: the named PNG type first, then the bitmaps by id.
    ASSERT_EQ(image.resources.size(), 3u);
    const gaugehost::PeResource& named = image.resources[0];
    EXPECT_TRUE(named.type.named);
    EXPECT_EQ(named.type.text, "PNG");
    EXPECT_TRUE(named.name.isNumber(1));
    EXPECT_TRUE(named.language.isNumber(1033));
    EXPECT_EQ(std::string(named.data.begin(), named.data.end()), "f");
    struct Expected {
        std::uint32_t name;
        std::uint32_t language;
        std::string data;
    };
    const Expected bitmaps[] = {{0x100, 1033, "abc"}, {0x101, 1031, "de"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const gaugehost::PeResource& resource = image.resources[i + 1];
        SCOPED_TRACE(i);
        EXPECT_TRUE(resource.type.isNumber(gaugehost::kResourceTypeBitmap));
        EXPECT_TRUE(resource.name.isNumber(bitmaps[i].name));
        EXPECT_TRUE(resource.language.isNumber(bitmaps[i].language));
        EXPECT_EQ(std::string(resource.data.begin(), resource.data.end()), bitmaps[i].data);
    }
}

// Every length from 0 up to one byte short of the file must throw HostError. One byte short
// already cuts into the .rsrc data.
TEST(PeImageReader, EveryTruncationIsRefused) {
    const Fixture fixture = buildFixture();
    const std::span<const std::uint8_t> whole(fixture.bytes);
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(gaugehost::readPeImage(whole.first(length)), HostError);
    }
}

// One corruption case: field is a member pointer that selects which Fixture offset to overwrite,
// and value is written little-endian over width bytes.
struct Corruption {
    const char* name;
    std::size_t Fixture::*field;
    std::uint32_t value;
    int width;  // bytes overwritten: 1, 2 or 4
    const char* expectedMessage;  // a regular expression the message must contain
};

// Far beyond kImageEnd, so any RVA field set to it must fail the outside-the-image check. Messages
// print it as 0xF00000.
constexpr std::uint32_t kFarRva = 0x00f00000;

// Each case overwrites one field of a fresh fixture, and the numbers in the messages follow from
// the values. 0xffffff00 is 4294967040. 0x8000 functions take 131072 bytes. A page at 0xF00000
// puts offset 4 at 0xF00004. 0x5004 carries type 5. A root target of 0x80000000 points back at the
// root itself, and a target of 0 clears the directory bit, so the type level points straight at
// data.
const Corruption kCorruptions[] = {
    // Headers and section table
    {"DosSignature", &Fixture::dosSignature, 0x5a4e, 2, "^the DOS header lacks its MZ signature$"},
    {"PeSignature", &Fixture::peSignature, 0x00004551, 4, "^there is no PE signature at offset 64$"},
    {"PeHeaderOffsetPastEnd", &Fixture::peHeaderOffsetField, 0xffffff00, 4,
     R"(^the PE signature \(4 bytes at offset 4294967040\) runs past the end of the file \(\d+ bytes\)$)"},
    {"OptionalHeaderMagic", &Fixture::optionalMagic, 0x999, 2, "^the optional header's magic 0x999 is neither PE32 nor PE32\\+$"},
    {"TooManySections", &Fixture::sectionCount, 200, 2, "^the section table lists 200 sections; the loader maps at most 96$"},
    {"SectionRawDataPastEnd", &Fixture::rsrcRawSize, 0x10000, 4,
     R"(^the raw data of section \.rsrc \(65536 bytes at offset \d+\) runs past the end of the file)"},
    {"SectionBeyondTheImage", &Fixture::rsrcVirtualSize, 0x10000, 4,
     R"(^section \.rsrc \(RVA 0x4000, 65536 bytes\) lies outside the image, which ends at RVA 0x5000$)"},
    // Data directories
    {"ExportDirectoryBeyondTheImage", &Fixture::exportDirectoryRva, kFarRva, 4,
     R"(^the export directory \(RVA 0xF00000, \d+ bytes\) lies outside the image, which ends at RVA 0x5000$)"},
    {"ExportDirectorySizeBeyondTheImage", &Fixture::exportDirectorySize, 0x7fffffff, 4,
     R"(^the export directory \(RVA 0x3000, 2147483647 bytes\) lies outside the image, which ends at RVA 0x5000$)"},
    {"ImportDirectoryBeyondTheImage", &Fixture::importDirectoryRva, kFarRva, 4,
     R"(^the import directory \(RVA 0xF00000, 60 bytes\) lies outside the image)"},
    {"ResourceDirectoryBeyondTheImage", &Fixture::resourceDirectoryRva, kFarRva, 4,
     R"(^the resource directory \(RVA 0xF00000, \d+ bytes\) lies outside the image)"},
    {"ExportDirectoryInTheHeaders", &Fixture::exportDirectoryRva, 0x10, 4,
     R"(^the export directory \(RVA 0x10, \d+ bytes\) lies in no section of the image$)"},
    // .text holds 16 bytes, so a 40-byte directory 8 bytes into it crosses its end.
    {"ExportDirectoryStraddlesSectionEnd", &Fixture::exportDirectoryRva, kTextRva + 8, 4,
     R"(^the export directory \(RVA 0x1008, \d+ bytes\) runs past the file data of section \.text$)"},
    {"ExportDirectorySizePastItsSection", &Fixture::exportDirectorySize, 0x1000, 4,
     R"(^the export directory \(RVA 0x3000, 4096 bytes\) runs past the file data of section \.rdata$)"},
    // Export directory
    {"ExportDllNameBeyondTheImage", &Fixture::exportDllNameRva, kFarRva, 4,
     "^the export directory's DLL name at RVA 0xF00000 lies outside the image, which ends at RVA 0x5000$"},
    {"HugeExportCount", &Fixture::exportFunctionCount, 0x40000000, 4,
     "^the export directory lists 1073741824 functions and 2 names; ordinals allow at most 65536$"},
    {"ExportAddressTableRunsPastItsSection", &Fixture::exportFunctionCount, 0x8000, 4,
     R"(^the export address table \(RVA 0x3028, 131072 bytes\) runs past the file data of section \.rdata$)"},
    {"ExportAddressBeyondTheImage", &Fixture::firstExportAddress, kFarRva, 4,
     "^export Beta at RVA 0xF00000 lies outside the image"},
    {"ExportNamePointerBeyondTheImage", &Fixture::firstExportNamePointer, kFarRva, 4,
     "^export name 0 at RVA 0xF00000 lies outside the image"},
    {"ExportNameInTheHeaders", &Fixture::firstExportNamePointer, 0x40, 4, "^export name 0 at RVA 0x40 lies in no section of the image$"},
    {"ExportNameNotPrintable", &Fixture::firstExportNameText, 0x07, 1,
     R"(^export name 0 at RVA 0x[0-9A-F]+ is not printable text: "\\x07lpha"$)"},
    {"NameOrdinalOutOfRange", &Fixture::firstNameOrdinal, 9, 2, "^export name 0 refers to function 9 of 3$"},
    // Import directory
    {"ImportDllNameBeyondTheImage", &Fixture::firstImportNameRva, kFarRva, 4,
     "^the DLL name of import descriptor 0 at RVA 0xF00000 lies outside the image"},
    {"ImportLookupTableBeyondTheImage", &Fixture::firstImportLookupTable, kFarRva, 4,
     R"(^the lookup table of KERNEL32\.dll's imports \(RVA 0xF00000, 4 bytes\) lies outside the image)"},
    {"ImportAddressTableBeyondTheImage", &Fixture::firstImportAddressTable, kFarRva, 4,
     R"(^the address table of KERNEL32\.dll's imports \(RVA 0xF00000, 12 bytes\) lies outside the image)"},
    {"ImportAddressTableMissing", &Fixture::firstImportAddressTable, 0, 4,
     R"(^import descriptor 0 \(KERNEL32\.dll\) has no import address table$)"},
    {"ImportedFunctionNameBeyondTheImage", &Fixture::firstImportLookupEntry, kFarRva, 4,
     R"(^the name of function 0 imported from KERNEL32\.dll at RVA 0xF00002 lies outside the image)"},
    {"ImportedFunctionNameWithoutNul", &Fixture::lastNameTerminator, 'X', 1,
     R"(^the name of function 0 imported from USER32\.dll at RVA 0x[0-9A-F]+ has no terminating NUL within section \.rdata$)"},
    // Base relocations
    {"RelocationBlockPastTheDirectory", &Fixture::relocationBlockSize, 0x100, 4,
     R"(^relocation block 0 \(for the page at RVA 0x2000, 256 bytes\) does not fit the directory of 12 bytes$)"},
    {"RelocationBlockShorterThanItsHeader", &Fixture::relocationBlockSize, 4, 4,
     R"(^relocation block 0 \(for the page at RVA 0x2000, 4 bytes\) does not fit the directory of 12 bytes$)"},
    {"RelocationBeyondTheImage", &Fixture::relocationPage, kFarRva, 4,
     R"(^relocation block 0 \(for the page at RVA 0xF00000, 12 bytes\) moves the address at RVA 0xF00004, outside the image, which ends at RVA 0x5000$)"},
    {"RelocationOfUnknownType", &Fixture::firstRelocation, 0x5004, 2,
     R"(^relocation block 0 \(for the page at RVA 0x2000, 12 bytes\) holds a relocation of unknown type 5$)"},
    // Resource directory
    {"ResourceDataBeyondTheImage", &Fixture::firstResourceDataRva, kFarRva, 4,
     R"(^a resource's data \(RVA 0xF00000, 1 bytes\) lies outside the image)"},
    {"ResourceCycle", &Fixture::resourceRootFirstTarget, 0x80000000, 4, "^the resource directory at offset 0 is referenced twice$"},
    {"ResourceDataAtTypeLevel", &Fixture::resourceRootFirstTarget, 0, 4, "^resource type entry 0 points to data above the language level$"},
};

// Google Test finds this PrintTo by argument-dependent lookup and uses it to print parameters, so
// failures show the case name instead of the struct's raw bytes.
void PrintTo(const Corruption& corruption, std::ostream* out) { *out << corruption.name; }

class PeImageCorruption : public ::testing::TestWithParam<Corruption> {};

// Each case builds a fresh fixture, so one case's patch never carries into another.
TEST_P(PeImageCorruption, IsRefusedNamingTheFault) {
    Fixture fixture = buildFixture();
    // Buffer takes over the bytes so its patch helpers can be used; the fixture's offset fields
    // stay valid.
    Buffer file{std::move(fixture.bytes)};
    const Corruption& corruption = GetParam();
    const std::size_t at = fixture.*corruption.field;
    if (corruption.width == 1) {
        file.bytes.at(at) = static_cast<std::uint8_t>(corruption.value);
    } else if (corruption.width == 2) {
        file.patch16(at, static_cast<std::uint16_t>(corruption.value));
    } else {
        file.patch32(at, corruption.value);
    }
    try {
        // A read that succeeds counts as a failure. An exception other than HostError escapes, and
        // Google Test reports it.
        gaugehost::readPeImage(file.bytes);
        ADD_FAILURE() << "the corrupt image was read";
    } catch (const HostError& error) {
        // regex_search relies on the anchors in each pattern, so some patterns must match the
        // whole message and others only its start.
        EXPECT_TRUE(std::regex_search(error.what(), std::regex(corruption.expectedMessage)))
            << "message: " << error.what() << "\nexpected: " << corruption.expectedMessage;
    }
}

// Test names come from the case names, which hold only letters.
INSTANTIATE_TEST_SUITE_P(Fields, PeImageCorruption, ::testing::ValuesIn(kCorruptions),
                         [](const ::testing::TestParamInfo<Corruption>& info) { return std::string(info.param.name); });

// Names that share their bytes over and over, as no linker lays them out, would make the work grow
// with the square of the file's size: 300 names of one 1000-byte text are refused, not read.
TEST(PeImageReader, NamesReadOverAndOverAreRefused) {
    // Only this exact message passes, so a refusal for any other reason fails the test.
    try {
        gaugehost::readPeImage(buildFixture(300).bytes);
        ADD_FAILURE() << "the names were read";
    } catch (const HostError& error) {
        EXPECT_STREQ(error.what(), "its names take more bytes than the file holds: they overlap, as no linker lays them out");
    }
}

// ---------------------------------------------------------------------------
// Version resource blocks, written top-down; a block's length is fixed when it ends.

class VersionWriter {
public:
    // Starts a block: a length placeholder, the value length, the type, the key in UTF-16 with its
    // NUL, padding to 4, then the value. The block starts on a 4-byte boundary and its first 2
    // bytes are the length field, so openBlocks and blockOffsets record the same offset.
    void begin(std::string_view key, std::uint16_t type, std::span<const std::uint8_t> value,
               std::uint16_t valueLength) {
        out.alignTo(4);
        blockOffsets.push_back(out.size());
        openBlocks.push_back(out.u16(0));
        out.u16(valueLength);
        out.u16(type);
        out.utf16(widen(key));
        out.u16(0);
        out.alignTo(4);
        out.append(value);
    }
    void end() {
        // The length runs from the block's start to the current end, counting its value and every
        // child written since. Trailing padding is not counted; the next begin adds it.
        out.patch16(openBlocks.back(), static_cast<std::uint16_t>(out.size() - openBlocks.back()));
        openBlocks.pop_back();
    }
    // Type 1 with no value, for blocks that only hold children.
    void container(std::string_view key) { begin(key, 1, {}, 0); }
    // A string's value length counts UTF-16 units, including the NUL: "1.0.0" gives 6, which is 12
    // bytes.
    void text(std::string_view key, std::u16string_view value) {
        Buffer units;
        units.utf16(value);
        units.u16(0);
        begin(key, 1, units.bytes, static_cast<std::uint16_t>(value.size() + 1));
        end();
    }

    Buffer out;
    std::vector<std::size_t> blockOffsets;  // in the order the blocks begin

private:
    // Length fields of blocks that have begun but not yet ended, innermost last.
    std::vector<std::size_t> openBlocks;
};

// Byte offsets of the three fields that CorruptedFieldsAreRefused overwrites.
struct VersionFixture {
    std::vector<std::uint8_t> bytes;
    std::size_t rootKey = 0;
    std::size_t signature = 0;
    std::size_t firstStringValueLength = 0;
};

VersionFixture buildVersionResource() {
    Buffer fixed;
    // Fixed file info: the signature, the structure version, then the file and product versions as
    // two 32-bit halves each, most significant half first. The high 16 bits of each half hold the
    // earlier number, so 0x00010002 is 1.2.
    const std::size_t signature = fixed.u32(0xfeef04bd);
    fixed.u32(0x00010000);
    fixed.u32(0x00010002);  // file version 1.2.3.4
    fixed.u32(0x00030004);
    fixed.u32(0x00050006);  // product version 5.6.7.8
    fixed.u32(0x00070008);
    // The remaining seven 32-bit fields, which bring the structure to 52 bytes.
    fixed.zeros(28);

    VersionWriter writer;
    // The root's value length is the 52 bytes of fixed info.
    writer.begin("VS_VERSION_INFO", 0, fixed.bytes, static_cast<std::uint16_t>(fixed.size()));
    writer.container("StringFileInfo");
    // Two string tables, so the reader must collect strings from every table and not only from the
    // first.
    writer.container("040904B0");
    writer.text("FileDescription", u"Flight Simulator 2004 Gauge");
    // The start of the FileDescription block; +2 from here is its value length field.
    const std::size_t firstString = writer.blockOffsets.back();
    // A non-ASCII character, which the reader must return as UTF-8 (C2 A9).
    writer.text("LegalCopyright", u"\u00a9 2004");
    writer.end();
    writer.container("040704B0");
    writer.text("FileVersion", u"1.0.0");
    writer.end();
    writer.end();
    writer.container("VarFileInfo");
    Buffer translation;
    // The Translation value, language 0x409 and code page 1200, is stored as binary (type 0), so
    // findString must not see it.
    translation.u16(0x409);
    translation.u16(1200);
    writer.begin("Translation", 0, translation.bytes, 4);
    writer.end();
    writer.end();
    writer.end();
    constexpr std::size_t rootKey = 6;  // after length, value length and type
    constexpr std::size_t fixedInfoOffset = 40;  // after the padded "VS_VERSION_INFO" key
    // The signature sits at the start of the root's value: 6 header bytes plus 32 bytes of
    // "VS_VERSION_INFO" and its NUL make 38, padded to 40.
    return {std::move(writer.out.bytes), rootKey, fixedInfoOffset + signature, firstString + 2};
}

TEST(VersionInfoReader, ReadsFixedVersionsAndEveryStringTable) {
    // Strings come back in the order written across both tables, with UTF-16 values converted to
    // UTF-8.
    const gaugehost::VersionInfo info = gaugehost::readVersionInfo(buildVersionResource().bytes);

    EXPECT_EQ(info.fileVersion, (gaugehost::VersionQuad{1, 2, 3, 4}));
    EXPECT_EQ(info.productVersion, (gaugehost::VersionQuad{5, 6, 7, 8}));
    ASSERT_EQ(info.strings.size(), 3u);
    EXPECT_EQ(info.strings[0].key, "FileDescription");
    EXPECT_EQ(info.strings[0].value, "Flight Simulator 2004 Gauge");
    EXPECT_EQ(info.strings[1].key, "LegalCopyright");
    EXPECT_EQ(info.strings[1].value, "\xc2\xa9 2004");
    EXPECT_EQ(info.findString("FileVersion"), "1.0.0");
    EXPECT_EQ(info.findString("Translation"), std::nullopt);
}

TEST(VersionInfoReader, EveryTruncationIsRefused) {
    const VersionFixture fixture = buildVersionResource();
    const std::span<const std::uint8_t> whole(fixture.bytes);
    // Every strict prefix of the resource must throw HostError.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(gaugehost::readVersionInfo(whole.first(length)), HostError);
    }
}

TEST(VersionInfoReader, CorruptedFieldsAreRefused) {
    struct Case {
        const char* name;
        std::size_t VersionFixture::*field;
        std::uint16_t value;
    };
    // Each case overwrites 16 bits. 0x1234 replaces the signature's low half, 0x7fff units reach
    // far past the FileDescription block, and 'X' replaces the first character of the root key.
    const Case cases[] = {
        {"fixed info signature", &VersionFixture::signature, 0x1234},
        {"string value longer than its block", &VersionFixture::firstStringValueLength, 0x7fff},
        {"root key", &VersionFixture::rootKey, 'X'},
    };
    for (const Case& corruption : cases) {
        SCOPED_TRACE(corruption.name);
        VersionFixture fixture = buildVersionResource();
        Buffer data{std::move(fixture.bytes)};
        data.patch16(fixture.*corruption.field, corruption.value);
        EXPECT_THROW(gaugehost::readVersionInfo(data.bytes), HostError);
    }
}

// ---------------------------------------------------------------------------

std::vector<std::uint8_t> makeDib(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                                  std::uint32_t colorsUsed, std::size_t paletteEntries, std::size_t pixelBytes,
                                  std::uint32_t compression = gaugehost::kBitmapCompressionRgb) {
    // A 40-byte BITMAPINFOHEADER: size, width, height, one plane, bit count, compression, 12
    // zeroed bytes, colours used and colours important. It is followed by paletteEntries 4-byte
    // entries and pixelBytes bytes of pixels.
    Buffer dib;
    dib.u32(40);
    dib.u32(static_cast<std::uint32_t>(width));
    // The signed height is stored as its two's-complement bits, so -2 marks a top-down image.
    dib.u32(static_cast<std::uint32_t>(height));
    dib.u16(1);
    dib.u16(bitCount);
    dib.u32(compression);
    dib.zeros(12);
    dib.u32(colorsUsed);
    dib.u32(0);
    dib.zeros(paletteEntries * 4 + pixelBytes);
    return std::move(dib.bytes);
}

// BI_RLE8, the run-length coding for 8-bit pixels.
constexpr std::uint32_t kBitmapCompressionRle8 = 1;

TEST(DibHeaderReader, ReadsSizeDepthAndPalette) {
    struct Case {
        const char* name;
        std::int32_t width, height;
        std::uint16_t bitCount;
        std::uint32_t compression;
        std::uint32_t colorsUsed;
        std::uint32_t expectedHeight;
        std::uint32_t expectedPalette;
        std::size_t pixelBytes;  // uncompressed rows padded to 4 bytes
    };
    constexpr std::uint32_t rgb = gaugehost::kBitmapCompressionRgb;
    // Rows pad to 4 bytes: 5 pixels at 8 bits take 8 bytes, 3 pixels at 24 bits take 12, and 2
    // take 8. Colours used 0 at 8 bits means the full 256-entry palette. The run-length case
    // passes with only 4 pixel bytes, so coded data is not held to row sizes. A height of -2 reads
    // back as 2.
    const Case cases[] = {
        {"8-bit, full palette implied", 5, 3, 8, rgb, 0, 3, 256, 8 * 3},
        {"8-bit, 16 colours used", 5, 3, 8, rgb, 16, 3, 16, 8 * 3},
        {"8-bit run-length coded, shorter than its pixels", 5, 3, 8, kBitmapCompressionRle8, 16, 3, 16, 4},
        {"24-bit bottom-up", 3, 2, 24, rgb, 0, 2, 0, 12 * 2},
        {"24-bit top-down", 2, -2, 24, rgb, 0, 2, 0, 8 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // makeDib is given the expected palette size, so the data holds exactly the palette the
        // reader should require.
        const gaugehost::DibHeader header = gaugehost::readDibHeader(
            makeDib(c.width, c.height, c.bitCount, c.colorsUsed, c.expectedPalette, c.pixelBytes, c.compression));
        EXPECT_EQ(header.headerSize, 40u);
        EXPECT_EQ(header.width, static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(header.height, c.expectedHeight);
        EXPECT_EQ(header.bitCount, c.bitCount);
        EXPECT_EQ(header.compression, c.compression);
        EXPECT_EQ(header.paletteEntries, c.expectedPalette);
    }
}

TEST(DibHeaderReader, MissingBytesAreRefused) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
    };
    // Cut to 20 bytes, half a header.
    std::vector<std::uint8_t> shortHeader = makeDib(3, 2, 24, 0, 0, 24);
    shortHeader.resize(20);
    std::vector<std::uint8_t> coreHeader = makeDib(3, 2, 24, 0, 0, 24);
    // A header size of 12 marks the older BITMAPCOREHEADER, which must be refused.
    coreHeader[0] = 12;
    // Each remaining case is one short of what its header implies: 15 of 16 palette entries (also
    // when run-length coded), 23 of 24 pixel bytes, or 15 pixel bytes where 3 rows of 5 pixels
    // padded to 8 bytes need 24.
    const Case cases[] = {
        {"header cut short", shortHeader},
        {"BITMAPCOREHEADER", coreHeader},
        {"palette one entry short", makeDib(5, 3, 8, 16, 15, 24)},
        {"run-length coded, palette one entry short", makeDib(5, 3, 8, 16, 15, 0, kBitmapCompressionRle8)},
        {"last pixel row one byte short", makeDib(3, 2, 24, 0, 0, 12 * 2 - 1)},
        {"8-bit rows without padding", makeDib(5, 3, 8, 0, 256, 5 * 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(gaugehost::readDibHeader(c.data), HostError);
    }
}

}  // namespace

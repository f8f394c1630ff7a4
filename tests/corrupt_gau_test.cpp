// gaugehost.exe given a .gau whose export, import or relocation tables are corrupt, as a real built
// module with one field or table spoilt. The system's loader trusts those tables and faults inside
// LoadLibrary, which took the bench down without a word; the file is now checked first. Each case runs `gaugehost gauges`
// on a folder holding the spoilt module beside two sound ones: the spoilt one is refused naming its
// file and what is wrong, the others are listed, and the exit status is 1. Every run has a time limit,
// so a hang fails its case.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/hex_text.h"
#include "loader/pe_image.h"
#include "support/bench.h"

namespace {

namespace fs = std::filesystem;
using benchtest::requiredEnvironment;
using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const fs::path& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                  static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t u32At(const Bytes& bytes, std::uint64_t at) {
    return static_cast<std::uint32_t>(bytes.at(at)) | static_cast<std::uint32_t>(bytes.at(at + 1)) << 8 |
           static_cast<std::uint32_t>(bytes.at(at + 2)) << 16 | static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

void put32(Bytes& bytes, std::uint64_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

struct Outcome {
    DWORD status = 0;
    std::string out;
    std::string err;
};

// Runs gaugehost.exe with its standard output and error in files of the folder; one that has not ended
// within the limit is ended and reported as a hang.
Outcome gaugehost(const std::string& arguments, const fs::path& folder) {
    constexpr DWORD kLimitMs = 60'000;
    const fs::path program = fs::path(requiredEnvironment("GAUGEHOST_EXECUTABLE")).make_preferred();
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const auto open = [&](const fs::path& file) {
        return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const fs::path outFile = folder / "out.txt";
    const fs::path errFile = folder / "err.txt";
    HANDLE out = open(outFile);
    HANDLE err = open(errFile);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + program.wstring() + L"\" " + fs::path(arguments).wstring();
    Outcome outcome;
    if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, kLimitMs) == WAIT_TIMEOUT) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, INFINITE);
            ADD_FAILURE() << "gaugehost " << arguments << " did not end within " << kLimitMs / 1000 << " s";
        }
        GetExitCodeProcess(process.hProcess, &outcome.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << program.string() << " (error " << GetLastError() << ")";
    }
    CloseHandle(out);
    CloseHandle(err);
    const auto text = [](const fs::path& file) {
        const Bytes bytes = readBytes(file);
        std::string result(bytes.begin(), bytes.end());
        // The console's line ends, as the messages are compared with the ones written.
        for (std::size_t at; (at = result.find("\r\n")) != std::string::npos;) result.erase(at, 1);
        return result;
    };
    outcome.out = text(outFile);
    outcome.err = text(errFile);
    return outcome;
}

// A module file to spoil, with its image as read when sound, and where in the file an RVA lies.
struct Module {
    Bytes bytes;
    gaugehost::PeImage image;

    std::uint64_t at(std::uint32_t rva) const {
        const auto offset = image.fileOffsetOf(rva);
        if (!offset) throw std::runtime_error("RVA " + gaugehost::hex(rva) + " is not in the file");
        return *offset;
    }
    // The file offset of a data directory's RVA (its size follows): after the PE signature, the COFF
    // header and the PE32 optional header's 96 bytes before its directories.
    std::uint64_t directoryEntry(int index) const { return u32At(bytes, 0x3c) + 4 + 20 + 96 + 8 * index; }
    std::string imageEnd() const { return ", which ends at RVA " + gaugehost::hex(image.sizeOfImage); }
    // The first import descriptor's DLL, its lookup table and how many functions it imports.
    const std::string& firstDll() const { return image.importedDlls.at(0); }
    std::size_t firstDllFunctions() const {
        return static_cast<std::size_t>(std::ranges::count_if(image.imports, [&](const auto& i) { return i.dll == firstDll(); }));
    }
    std::uint32_t firstLookupTable() const {
        const std::uint64_t descriptor = at(image.importDirectory.rva);
        const std::uint32_t lookup = u32At(bytes, descriptor);
        return lookup != 0 ? lookup : u32At(bytes, descriptor + 16);
    }
    std::uint32_t relocations() const { return u32At(bytes, directoryEntry(5)); }
    // The preferred address becomes that of the program's own image, so the loader must move the module
    // and read its relocations, as Windows does for every module that allows it.
    void preferAddressTaken() { put32(bytes, u32At(bytes, 0x3c) + 4 + 20 + 28, 0x00400000); }
    void scramble(std::uint32_t rva, std::uint32_t size, unsigned seed) {
        std::mt19937 random(seed);
        for (std::uint64_t offset = at(rva), end = offset + size; offset < end; ++offset) bytes.at(offset) = static_cast<std::uint8_t>(random());
    }
};

constexpr std::uint32_t kFar = 0xF0000000;
const std::string kFarText = gaugehost::hex(kFar);

// Spoils the module and returns what the refusal must say is wrong; empty where the spoiling is random
// bytes, whose first fault found depends on the bytes.
using Spoil = std::function<std::string(Module&)>;

template <unsigned seed>
std::string scrambleExports(Module& m) {
    m.scramble(m.image.exportDirectory.rva, m.image.exportDirectory.size, seed);
    return {};
}

template <unsigned seed>
std::string scrambleImports(Module& m) {
    m.scramble(m.image.importDirectory.rva, m.image.importDirectory.size, seed);
    return {};
}

struct Case {
    const char* name;
    Spoil spoil;
};

const Case kCases[] = {
    {"ExportDirectoryBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.directoryEntry(0), kFar);
         return "the export directory (RVA " + kFarText + ", " + std::to_string(m.image.exportDirectory.size) +
                " bytes) lies outside the image" + m.imageEnd();
     }},
    {"ExportDirectorySizeBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.directoryEntry(0) + 4, 0x7FFFFFFF);
         return "the export directory (RVA " + gaugehost::hex(m.image.exportDirectory.rva) +
                ", 2147483647 bytes) lies outside the image" + m.imageEnd();
     }},
    {"RandomBytesOverTheExportDirectorySeed1", scrambleExports<1>},
    {"RandomBytesOverTheExportDirectorySeed4", scrambleExports<4>},
    {"ExportDllNameBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.at(m.image.exportDirectory.rva) + 12, kFar);
         return "the export directory's DLL name at RVA " + kFarText + " lies outside the image" + m.imageEnd();
     }},
    {"ExportFunctionCountPastOrdinals",
     [](Module& m) {
         put32(m.bytes, m.at(m.image.exportDirectory.rva) + 20, 0x7FFFFFFF);
         return std::string("the export directory lists 2147483647 functions and 2 names; ordinals allow at most 65536");
     }},
    {"ExportAddressTableBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.at(m.image.exportDirectory.rva) + 28, kFar);
         return "the export address table (RVA " + kFarText + ", 8 bytes) lies outside the image" + m.imageEnd();
     }},
    {"ExportNamePointerBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.at(u32At(m.bytes, m.at(m.image.exportDirectory.rva) + 32)), kFar);
         return "export name 0 at RVA " + kFarText + " lies outside the image" + m.imageEnd();
     }},
    {"ImportDirectoryBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.directoryEntry(1), kFar);
         return "the import directory (RVA " + kFarText + ", " + std::to_string(m.image.importDirectory.size) +
                " bytes) lies outside the image" + m.imageEnd();
     }},
    {"RandomBytesOverTheImportDirectorySeed1", scrambleImports<1>},
    {"ImportDllNameBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.at(m.image.importDirectory.rva) + 12, kFar);
         return "the DLL name of import descriptor 0 at RVA " + kFarText + " lies outside the image" + m.imageEnd();
     }},
    {"ImportLookupTableBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.at(m.image.importDirectory.rva), kFar);
         return "the lookup table of " + m.firstDll() + "'s imports (RVA " + kFarText + ", 4 bytes) lies outside the image" +
                m.imageEnd();
     }},
    {"ImportAddressTableBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.at(m.image.importDirectory.rva) + 16, kFar);
         return "the address table of " + m.firstDll() + "'s imports (RVA " + kFarText + ", " +
                std::to_string((m.firstDllFunctions() + 1) * 4) + " bytes) lies outside the image" + m.imageEnd();
     }},
    {"ImportedFunctionNameBeyondTheImage",
     [](Module& m) {
         put32(m.bytes, m.at(m.firstLookupTable()), 0x70000000);
         return "the name of function 0 imported from " + m.firstDll() + " at RVA 0x70000002 lies outside the image" + m.imageEnd();
     }},
    {"RelocationBlockPastTheDirectory",
     [](Module& m) {
         const std::uint64_t block = m.at(m.relocations());
         put32(m.bytes, block + 4, 0x7FFFFFF0);
         m.preferAddressTaken();
         return "relocation block 0 (for the page at RVA " + gaugehost::hex(u32At(m.bytes, block)) +
                ", 2147483632 bytes) does not fit the directory of " + std::to_string(u32At(m.bytes, m.directoryEntry(5) + 4)) + " bytes";
     }},
    {"RelocationBeyondTheImage",
     [](Module& m) {
         const std::uint64_t block = m.at(m.relocations());
         put32(m.bytes, block, kFar);
         m.preferAddressTaken();
         // The first entry that moves an address, past any padding entries (type 0).
         std::uint64_t entry = block + 8;
         while ((m.bytes.at(entry + 1) >> 4) == 0) entry += 2;
         const std::uint32_t moved = kFar + (u32At(m.bytes, entry) & 0xfff);
         return "relocation block 0 (for the page at RVA " + kFarText + ", " + std::to_string(u32At(m.bytes, block + 4)) +
                " bytes) moves the address at RVA " + gaugehost::hex(moved) + ", outside the image" + m.imageEnd();
     }},
    {"NotAPeFile",
     [](Module& m) {
         m.bytes.assign(4096, 'x');
         return std::string("the DOS header lacks its MZ signature");
     }},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class CorruptGau : public ::testing::TestWithParam<Case> {};

TEST_P(CorruptGau, IsRefusedNamingItsFileAndTheFaultWhileGaugesListsTheOthers) {
    const fs::path dist = requiredEnvironment("GAUGE_DIST_DIR");
    const fs::path folder = fs::path(testing::TempDir()) / "corrupt_gau" / GetParam().name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string sound : {"VeskarZ3V3.gau", "VeskarZ3V7.gau"}) fs::copy_file(dist / sound, folder / sound);
    Module module{readBytes(dist / "VeskarZ3V5.gau"), {}};
    module.image = gaugehost::readPeImage(module.bytes);
    const std::string fault = GetParam().spoil(module);
    const fs::path spoilt = folder / "VeskarZ3V5.gau";
    writeBytes(spoilt, module.bytes);

    const Outcome outcome = gaugehost("--module-dir \"" + folder.string() + "\" gauges", folder);
    EXPECT_EQ(outcome.status, 1u) << "exit status " << gaugehost::hex(outcome.status) << "; standard error: " << outcome.err;
    EXPECT_NE(outcome.out.find("VeskarZ3V3       PanelFuel"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("VeskarZ3V7       LowVoltVFR"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find("VeskarZ3V5"), std::string::npos) << outcome.out;
    const std::string start = "gaugehost: module file " + spoilt.string() + " is malformed: ";
    if (fault.empty()) {
        EXPECT_TRUE(outcome.err.starts_with(start)) << outcome.err;
        const auto printable = [](unsigned char c) { return c >= 0x20 && c < 0x7F; };
        EXPECT_TRUE(outcome.err.ends_with("\n") && std::ranges::all_of(outcome.err.substr(0, outcome.err.size() - 1), printable))
            << "one line of printable text: " << outcome.err;
    } else {
        EXPECT_EQ(outcome.err, start + fault + "\n");
    }
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Spoilt, CorruptGau, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

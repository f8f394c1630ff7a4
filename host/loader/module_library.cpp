/*
 * Opens a module with the platform's loader and reaches its symbols, its mapped address range and
 * its bitmap pictures, in one Windows and one POSIX version. On Windows the file goes straight to
 * LoadLibrary, and pictures are the module's BITMAP resources. Elsewhere the file is first checked
 * as ELF against its own size before dlopen sees it. Its image range then comes from the loaded
 * object's segments, and its pictures from bitmap files in a folder beside it.
 */
#include "loader/module_library.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/hex_text.h"
#include "base/host_error.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <bit>
#include <cstring>
#endif

namespace gaugehost {

#if defined(_WIN32)

ModuleLibrary::ModuleLibrary(const std::filesystem::path& file) : file_(file) {
    handle_ = LoadLibraryA(file.string().c_str());
    if (handle_ == nullptr) {
        throw HostError("cannot load module " + file.string() + " (error " + std::to_string(GetLastError()) + ")");
    }
}

ModuleLibrary::~ModuleLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* ModuleLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

ModuleImage ModuleLibrary::image() const {
    const auto base = reinterpret_cast<std::uintptr_t>(handle_);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(handle_);
    // e_lfanew leads from the DOS header the loader mapped at the base to the NT headers, whose
    // SizeOfImage bounds the image.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
    return {.begin = base, .end = base + nt->OptionalHeader.SizeOfImage};
}

std::optional<Bitmap> ModuleLibrary::picture(std::uint32_t id) const {
    const auto module = static_cast<HMODULE>(handle_);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (resource == nullptr) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) throw HostError("cannot read bitmap resource " + std::to_string(id));
    // A bitmap resource holds a DIB without a file header, so its bytes go to decodeDib with the
    // size the resource reports.
    return decodeDib({static_cast<const std::uint8_t*>(data), SizeofResource(module, resource)});
}

#else

namespace {

// The loader maps a module's segments straight from the file: a segment past the end of a truncated
// file faults on first touch (SIGBUS inside dlopen). So the ELF header, the program headers and
// every segment are checked against the file's size before the loader sees the file.
void checkElfFile(const std::filesystem::path& file) {
    const auto refuse = [&](const std::string& why) { return HostError("module file " + file.string() + " " + why); };
    std::ifstream in(file, std::ios::binary);
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (!in || error) throw refuse("cannot be read");
    ElfW(Ehdr) header{};
    if (size < sizeof header || !in.read(reinterpret_cast<char*>(&header), sizeof header)) {
        throw refuse("is too short for an ELF header (" + std::to_string(size) + " bytes)");
    }
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) throw refuse("is not an ELF shared library");
    constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char kOwnByteOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    // A library for another word size or byte order cannot be read through this build's ElfW
    // structures or loaded by its loader.
    if (header.e_ident[EI_CLASS] != kOwnClass || header.e_ident[EI_DATA] != kOwnByteOrder) {
        throw refuse("is built for another word size or byte order");
    }
    if (header.e_type != ET_DYN) throw refuse("is not a shared library (ELF type " + std::to_string(header.e_type) + ")");
    // The entry size must equal this build's program header so that the table reads as an array of
    // them.
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) throw refuse("has malformed program headers");
    const std::uint64_t headersEnd = std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    // The offset is tested alone because a huge e_phoff can wrap the sum. On 64 bits, e_phoff 64
    // with 9 headers of 56 bytes ends at 568, so the file needs at least 568 bytes.
    if (header.e_phoff > size || headersEnd > size) throw refuse("is truncated: its program headers lie past its end");
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!in.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(segments.size() * sizeof(ElfW(Phdr))))) {
        throw refuse("cannot be read");
    }
    for (const ElfW(Phdr)& segment : segments) {
        // A segment with no bytes in the file maps nothing from it, so it is not measured against
        // the file.
        if (segment.p_filesz == 0) continue;
        // Written as a subtraction so that offset plus size cannot overflow: in a 10000-byte file,
        // 4096 bytes at offset 8192 exceed the 1808 that remain and are refused.
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) {
            throw refuse("is truncated: a segment of " + std::to_string(segment.p_filesz) + " bytes at offset " +
                         std::to_string(segment.p_offset) + " lies past its end (" + std::to_string(size) + " bytes)");
        }
    }
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::filesystem::path& file) : file_(file) {
    checkElfFile(file);
    // RTLD_NOW resolves every symbol now, so a missing one fails here rather than at its first
    // call. RTLD_LOCAL keeps the module's symbols out of lookups by libraries loaded later.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw HostError("cannot load module " + file.string() + ": " + dlerror());
}

ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }

void* ModuleLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

ModuleImage ModuleLibrary::image() const {
    struct Search {
        const link_map* module;
        ModuleImage image;
    } search{};
    // The link map supplies the load address and name that pick this module out of the objects
    // dl_iterate_phdr walks.
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &search.module) != 0) throw HostError("cannot locate module " + file_.string());
    // The image spans the loadable segments of the object the loader placed at the module's address.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& found = *static_cast<Search*>(data);
            if (info->dlpi_addr != found.module->l_addr || std::strcmp(info->dlpi_name, found.module->l_name) != 0) return 0;
            // begin starts highest and end lowest, so the first loadable segment sets both bounds.
            // Segments at 0 (0x1000 bytes) and 0x3000 (0x2000 bytes) loaded at base B give B to B
            // + 0x5000.
            found.image = {.begin = UINTPTR_MAX, .end = 0};
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD) continue;
                found.image.begin = std::min<std::uintptr_t>(found.image.begin, info->dlpi_addr + segment.p_vaddr);
                found.image.end = std::max<std::uintptr_t>(found.image.end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
            }
            return 1;
        },
        &search);
    // With no matching object the range stays zeroed, and a match without loadable segments leaves
    // begin above end; both cases are refused.
    if (search.image.end <= search.image.begin) throw HostError("cannot locate module " + file_.string());
    return search.image;
}

std::optional<Bitmap> ModuleLibrary::picture(std::uint32_t id) const {
    const std::string fileName = hex(id) + ".bmp";
    auto folder = file_;
    // Pictures live in a sibling folder named after the module, so Foo.so reads Foo.bitmaps/<hex
    // id>.bmp.
    folder.replace_extension(".bitmaps");
    std::ifstream in(folder / fileName, std::ios::binary);
    // A picture file that cannot be opened counts as no picture rather than an error.
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return decodeBmpFile(bytes);
}

#endif

}  // namespace gaugehost

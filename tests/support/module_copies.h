// Copies of a built native module for tests that break them: under another name or spelling, and with
// one of its ELF sections overwritten by random bytes.
#pragma once

#include <elf.h>
#include <link.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace benchtest {

// `<module>.so` and its `<module>.bitmaps` from `from`, as `<stem>.so` and `<bitmapsStem>.bitmaps` in
// `to`. Returns the copied module file.
inline std::filesystem::path copyModule(const std::filesystem::path& from, const std::string& module,
                                        const std::filesystem::path& to, const std::string& stem,
                                        const std::string& bitmapsStem) {
    using std::filesystem::copy_options;
    std::filesystem::create_directories(to);
    const auto file = to / (stem + ".so");
    std::filesystem::copy_file(from / (module + ".so"), file, copy_options::overwrite_existing);
    std::filesystem::remove_all(to / (bitmapsStem + ".bitmaps"));
    std::filesystem::copy(from / (module + ".bitmaps"), to / (bitmapsStem + ".bitmaps"), copy_options::recursive);
    return file;
}

// Overwrites the named section (".dynamic", ".dynsym", ".dynstr") with bytes of a fixed seed.
// Returns false when the file has no such section.
inline bool scrambleSection(const std::filesystem::path& file, const std::string& section, unsigned seed) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ElfW(Ehdr) header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const auto sectionAt = [&](std::size_t index) {
        ElfW(Shdr) entry;
        std::memcpy(&entry, bytes.data() + header.e_shoff + index * sizeof entry, sizeof entry);
        return entry;
    };
    const ElfW(Shdr) names = sectionAt(header.e_shstrndx);
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const ElfW(Shdr) entry = sectionAt(i);
        if (section != bytes.c_str() + names.sh_offset + entry.sh_name) continue;
        for (std::size_t at = entry.sh_offset; at < entry.sh_offset + entry.sh_size; ++at) bytes[at] = static_cast<char>(random());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        return true;
    }
    return false;
}

}  // namespace benchtest

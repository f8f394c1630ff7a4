// The gauge modules a fuzz target holds loaded, and their data put back between runs. A module the
// host unloads would unmap its coverage counters under the fuzzer, and one loaded again would start
// new ones: held here (RTLD_NODELETE) it stays mapped, and loading it again hands out the one held.
// Its writable segments, as they stood when it was held, are put back on `restore`, so that every
// run starts from the same module data, as after a new load.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzsupport {

class ModuleData {
public:
    // Holds every module loaded from a file whose path starts with `folder` ("…/gauges/").
    explicit ModuleData(std::string folder) : folder_(std::move(folder)) {
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto& self = *static_cast<ModuleData*>(data);
                if (!std::string_view(info->dlpi_name).starts_with(self.folder_)) return 0;
                if (dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) == nullptr) __builtin_trap();
                // What relocation made read-only again is no module data.
                ElfW(Addr) readOnlyEnd = 0;
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type == PT_GNU_RELRO) readOnlyEnd = segment.p_vaddr + segment.p_memsz;
                }
                for (int i = 0; i < info->dlpi_phnum; ++i) {
                    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                    if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) == 0) continue;
                    const ElfW(Addr) first = std::max<ElfW(Addr)>(segment.p_vaddr, readOnlyEnd);
                    const ElfW(Addr) end = segment.p_vaddr + segment.p_memsz;
                    if (first >= end) continue;
                    auto* start = reinterpret_cast<std::uint8_t*>(info->dlpi_addr + first);
                    Segment saved{start, std::vector<std::uint8_t>(end - first)};
                    copyChanged(saved.fresh.data(), start, saved.fresh.size());
                    self.segments_.push_back(std::move(saved));
                }
                ++self.modules_;
                return 0;
            },
            this);
    }

    // The modules held.
    int modules() const { return modules_; }

    void restore() {
        for (Segment& segment : segments_) copyChanged(segment.start, segment.fresh.data(), segment.fresh.size());
    }

private:
    struct Segment {
        std::uint8_t* start;
        std::vector<std::uint8_t> fresh;
    };

    // The writable segments hold the sanitizer's guard zones between globals too: plain bytes here,
    // and no coverage traced for the harness's own loop. A run changes a few hundred of the segments'
    // 300 KiB: blocks of 64 bytes are compared, eight words at once, and only those that differ
    // written, so untouched pages stay untouched.
    __attribute__((no_sanitize("address", "undefined", "coverage"))) static void copyChanged(std::uint8_t* to, const std::uint8_t* from,
                                                                                           std::size_t size) {
        constexpr std::size_t kBlock = 64, kWords = kBlock / sizeof(std::uint64_t);
        std::size_t i = 0;
        for (; i + kBlock <= size; i += kBlock) {
            std::uint64_t want[kWords], have[kWords];
            __builtin_memcpy(want, from + i, kBlock);
            __builtin_memcpy(have, to + i, kBlock);
            std::uint64_t differ = 0;
            for (std::size_t word = 0; word < kWords; ++word) differ |= want[word] ^ have[word];
            if (differ != 0) __builtin_memcpy(to + i, want, kBlock);
        }
        for (; i < size; ++i) to[i] = from[i];
    }

    std::string folder_;
    std::vector<Segment> segments_;
    int modules_ = 0;
};

}  // namespace fuzzsupport

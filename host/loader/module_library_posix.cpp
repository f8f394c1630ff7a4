// ModuleLibrary, on the build machine: dlopen after the file is checked as ELF and tried in a
// child process; pictures from the <Module>.bitmaps folder beside the file.
#include "loader/module_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/hex_text.h"
#include "base/host_error.h"
#include "base/text.h"
#include "loader/module_files.h"

namespace gaugehost::inline loader {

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
    if (header.e_ident[EI_CLASS] != kOwnClass || header.e_ident[EI_DATA] != kOwnByteOrder) {
        throw refuse("is built for another word size or byte order");
    }
    if (header.e_type != ET_DYN) throw refuse("is not a shared library (ELF type " + std::to_string(header.e_type) + ")");
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0) throw refuse("has malformed program headers");
    const std::uint64_t headersEnd = std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (header.e_phoff > size || headersEnd > size) throw refuse("is truncated: its program headers lie past its end");
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!in.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(segments.size() * sizeof(ElfW(Phdr))))) {
        throw refuse("cannot be read");
    }
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_filesz == 0) continue;
        if (segment.p_offset > size || segment.p_filesz > size - segment.p_offset) {
            throw refuse("is truncated: a segment of " + std::to_string(segment.p_filesz) + " bytes at offset " +
                         std::to_string(segment.p_offset) + " lies past its end (" + std::to_string(size) + " bytes)");
        }
    }
}

// Corrupt dynamic data (.dynamic, .dynsym, .dynstr, hash and version tables) can make the system
// loader fault or stop the process with an assertion of its own. A checker of ours would cover only
// the corruptions we thought of; a child process that loads the file first meets every one of them,
// and only the child is lost. The child runs nothing but the loader and reports through a pipe: what
// the loader said when it refused the file, or what it wrote before it stopped.
void probeLoad(const std::filesystem::path& file) {
    const auto refuse = [&](const std::string& why) { return HostError("module file " + file.string() + " " + why); };
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw refuse("cannot be tried: " + std::string(std::strerror(errno)));
    const pid_t child = fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // A fault ends the child by its signal, whatever handlers the host (or a sanitizer) set.
        for (const int fault : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) std::signal(fault, SIG_DFL);
        dup2(ends[1], STDERR_FILENO);
        if (dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr) _exit(0);
        const char* why = dlerror();
        if (why != nullptr) (void)!write(ends[1], why, std::strlen(why));
        _exit(1);
    }
    close(ends[1]);
    std::string said;
    char chunk[512];
    // The loader's own words are short; more than this is not read, and the pipe is drained anyway.
    constexpr std::size_t kMostSaid = 1024;
    for (ssize_t got; (got = read(ends[0], chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            if (errno == EINTR) continue;
            break;
        }
        said.append(chunk, static_cast<std::size_t>(got));
        if (said.size() > kMostSaid) said.resize(kMostSaid);
    }
    close(ends[0]);
    if (child < 0) throw refuse("cannot be tried: " + std::string(std::strerror(errno)));
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
    const std::string words = said.empty() ? "" : ": " + printableText(said);
    if (WIFSIGNALED(status)) {
        throw refuse("makes the system loader crash (" + std::string(strsignal(WTERMSIG(status))) +
                     "); its dynamic data is corrupt" + words);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return;
    if (WEXITSTATUS(status) == 1 && !said.empty()) throw refuse("cannot be loaded" + words);
    throw refuse("makes the system loader stop (exit status " + std::to_string(WEXITSTATUS(status)) +
                 "); its dynamic data is corrupt" + words);
}

// Pictures already read for a module the process holds loaded, by its loader's handle and the
// picture's id, with the file they came from as it stood: a module loaded again while it is still
// loaded (a second host beside the first, a fuzzer that holds the modules) does not decode them again.
struct ReadPicture {
    std::filesystem::path file;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::shared_ptr<const Bitmap> bitmap;
};
std::mutex readPicturesMutex;
std::map<std::pair<const void*, std::uint32_t>, ReadPicture> readPictures;

// The file's time and size, or nullopt when it cannot be looked at.
std::optional<std::pair<std::filesystem::file_time_type, std::uintmax_t>> stampOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    if (error) return std::nullopt;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    return std::pair{time, size};
}

// Once the loader has let the module go, its handle may name another module later: what was read
// for it goes.
void forgetPictures(const void* handle, const std::filesystem::path& file) {
    if (void* still = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        dlclose(still);
        return;
    }
    std::lock_guard lock(readPicturesMutex);
    std::erase_if(readPictures, [&](const auto& read) { return read.first.first == handle; });
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::filesystem::path& file) : file_(file) {
    checkElfFile(file);
    // A file this process has loaded and still holds is not mapped again: the loader hands out the
    // loaded one, so the child's trial would tell nothing new (and costs a fork of the whole host).
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (handle_ != nullptr) return;
    probeLoad(file);
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw HostError("module file " + file.string() + " cannot be loaded: " + printableText(dlerror()));
}

ModuleLibrary::~ModuleLibrary() {
    dlclose(handle_);
    forgetPictures(handle_, file_);
}

void* ModuleLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

ModuleImage ModuleLibrary::image() const {
    struct Search {
        const link_map* module;
        ModuleImage image;
    } search{};
    if (dlinfo(handle_, RTLD_DI_LINKMAP, &search.module) != 0) throw HostError("cannot locate module " + file_.string());
    // The image spans the loadable segments of the object the loader placed at the module's address.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& found = *static_cast<Search*>(data);
            if (info->dlpi_addr != found.module->l_addr || std::strcmp(info->dlpi_name, found.module->l_name) != 0) return 0;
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
    if (search.image.end <= search.image.begin) throw HostError("cannot locate module " + file_.string());
    return search.image;
}

std::shared_ptr<const Bitmap> ModuleLibrary::picture(std::uint32_t id) const {
    const auto folder = entryInAnyCase(file_.parent_path(), file_.stem().string() + kPictureFolderExtension);
    if (!folder) return nullptr;
    const auto file = entryInAnyCase(*folder, hex(id) + ".bmp");
    if (!file) return nullptr;
    const auto stamp = stampOf(*file);
    {
        std::lock_guard lock(readPicturesMutex);
        const auto read = readPictures.find({handle_, id});
        if (read != readPictures.end() && stamp && read->second.file == *file && read->second.time == stamp->first &&
            read->second.size == stamp->second) {
            return read->second.bitmap;
        }
    }
    const auto refuse = [&](const std::string& why) {
        return HostError("module " + file_.stem().string() + " picture " + hex(id) + " (" + file->string() + "): " + why);
    };
    const auto bytes = readRegularFile(*file, kLargestPictureFile, "picture", refuse);
    std::shared_ptr<const Bitmap> bitmap;
    try {
        bitmap = std::make_shared<const Bitmap>(decodeBmpFile(bytes));
    } catch (const HostError& malformed) {
        throw refuse(malformed.what());
    }
    if (stamp) {
        std::lock_guard lock(readPicturesMutex);
        readPictures.insert_or_assign({handle_, id}, ReadPicture{*file, stamp->first, stamp->second, bitmap});
    }
    return bitmap;
}


}  // namespace gaugehost::loader

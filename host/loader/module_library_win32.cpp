// ModuleLibrary, on Windows: LoadLibrary after the file is checked as a PE image; pictures from
// the module's bitmap resources.
#include "loader/module_library.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "base/hex_text.h"
#include "base/host_error.h"
#include "base/text.h"
#include "loader/module_files.h"
#include "loader/pe_image.h"

namespace gaugehost::inline loader {

namespace {

// The system's own words for an error code about the file: a Win32 error from the system's table,
// an NTSTATUS (0xC…, as the loader reports a fault while it maps a module) from ntdll's.
std::string systemMessage(DWORD code, const std::string& file) {
    char* text = nullptr;
    constexpr DWORD kFlags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD length = FormatMessageA(kFlags | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    if (length == 0) {
        length = FormatMessageA(kFlags | FORMAT_MESSAGE_FROM_HMODULE, GetModuleHandleA("ntdll.dll"), code, 0,
                                reinterpret_cast<char*>(&text), 0, nullptr);
    }
    std::string message = length != 0 ? printableText({text, length}) : "no message for it";
    LocalFree(text);
    while (!message.empty() && (message.back() == ' ' || message.back() == '.')) message.pop_back();
    // Messages such as "Bad EXE format for %1" name the file where %1 stands.
    if (const auto at = message.find("%1"); at != std::string::npos) message.replace(at, 2, file);
    return message + " (error " + (code > 0xFFFF ? hex(code) : std::to_string(code)) + ")";
}

// The system's loader trusts a module's headers, section table, export, import and relocation tables: an
// offset in them that points outside the file makes it fault inside LoadLibrary, and the host goes down
// with it without a word. So the file is read and checked first, and refused naming what is wrong.
// What is no regular file is left to the loader, which refuses it in its own words.
void checkPeFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return;
    const auto bytes = readRegularFile(file, ModuleLibrary::kLargestModuleFile, "module",
                                       [&](const std::string& why) { return HostError("module file " + file.string() + ": " + why); });
    try {
        readPeImage(bytes);
    } catch (const HostError& malformed) {
        throw HostError("module file " + file.string() + " is malformed: " + malformed.what());
    }
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::filesystem::path& file) : file_(file) {
    checkPeFile(file);
    handle_ = LoadLibraryA(file.string().c_str());
    if (handle_ == nullptr) throw HostError("module file " + file.string() + " cannot be loaded: " + systemMessage(GetLastError(), file.string()));
}

ModuleLibrary::~ModuleLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* ModuleLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

ModuleImage ModuleLibrary::image() const {
    const auto base = reinterpret_cast<std::uintptr_t>(handle_);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(handle_);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + static_cast<std::uintptr_t>(dos->e_lfanew));
    return {.begin = base, .end = base + nt->OptionalHeader.SizeOfImage};
}

std::shared_ptr<const Bitmap> ModuleLibrary::picture(std::uint32_t id) const {
    const auto module = static_cast<HMODULE>(handle_);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (resource == nullptr) return nullptr;
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    const auto refuse = [&](const std::string& why) {
        return HostError("module " + file_.stem().string() + " picture " + hex(id) + " (bitmap resource of " + file_.string() +
                         "): " + why);
    };
    if (data == nullptr) throw refuse("cannot be read");
    try {
        return std::make_shared<const Bitmap>(decodeDib({static_cast<const std::uint8_t*>(data), SizeofResource(module, resource)}));
    } catch (const HostError& malformed) {
        throw refuse(malformed.what());
    }
}

}  // namespace gaugehost::loader

// A module file opened by the platform's loader: its exported symbols and its bitmap resources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "loader/bitmap.h"
#include "loader/module_checks.h"

namespace gaugehost::inline loader {

class ModuleLibrary {
public:
    // Native builds open `<Module>.so` and read its pictures from the folder `<Module>.bitmaps`
    // beside it; the Windows build opens `<Module>.gau` and reads its BITMAP resources.
    static constexpr const char* kFileExtension =
#if defined(_WIN32)
        ".gau";
#else
        ".so";
#endif
    static constexpr const char* kPictureFolderExtension = ".bitmaps";

    // Larger than the largest picture a module carries (a 1280 x 800 panel at 24 bits is 3 MB) and
    // small enough to read at once.
    static constexpr std::uintmax_t kLargestPictureFile = std::uintmax_t{64} << 20;
    // Larger than any module with all its pictures, and small enough to read at once for the checks the
    // Windows build makes before the system's loader sees the file.
    static constexpr std::uintmax_t kLargestModuleFile = std::uintmax_t{256} << 20;

    explicit ModuleLibrary(const std::filesystem::path& file);  // throws HostError
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void* symbol(const char* name) const;
    // The addresses the loader mapped the module's image to.
    ModuleImage image() const;
    // The bitmap resource with this id; null when the module has none. Throws HostError naming the
    // module, the picture and the file when it is malformed or, in the native build, not a regular
    // file of at most kLargestPictureFile bytes. A picture already read for the module, while the
    // process holds it loaded, is shared, not copied.
    std::shared_ptr<const Bitmap> picture(std::uint32_t id) const;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    void* handle_ = nullptr;
};

}  // namespace gaugehost::loader

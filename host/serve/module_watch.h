// The module folders watched for the bench's reload: which module files, and which pictures in
// their `<Module>.bitmaps/` folders, were written, replaced, created, removed or touched since the
// last look. On Linux the kernel says so (inotify), and a look is one read that never waits; where
// notifications cannot be had, each look compares the files' times and sizes with the last look's.
// A Windows build would put ReadDirectoryChangesW behind the same seam.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "loader/module_files.h"

namespace gaugehost::serve {

class ModuleWatch {
public:
    virtual ~ModuleWatch() = default;
    // What changed since the last look, by path: module files, pictures, and a picture folder
    // made, moved in or removed as a whole. Never waits.
    virtual std::set<std::filesystem::path> changes() = 0;
};

// A change as the user is told of it: a module file by its name, a picture with its folder's
// ("VeskarZ3V5.bitmaps/0x100.bmp").
std::string changeName(const std::filesystem::path& file);

// The kernel's notifications; where they cannot be had (no inotify, its watches used up), the
// comparison of each look, having said why on the terminal.
std::unique_ptr<ModuleWatch> watchModules(const ModuleFolders& folders);
// The comparison of each look alone.
std::unique_ptr<ModuleWatch> pollModules(const ModuleFolders& folders);

}  // namespace gaugehost::serve

// Module files in the module folders, found by name the way Windows finds files: in any case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/host_error.h"
#include "loader/module.h"

namespace gaugehost::inline loader {

using ModuleFolders = std::vector<std::filesystem::path>;

// The entry of the folder with that name in any case, the exact spelling first, as Windows finds a
// file: module files are found in any case, and their pictures (or a panel's backgrounds) must be
// found however they are spelt on disk.
std::optional<std::filesystem::path> entryInAnyCase(const std::filesystem::path& folder, const std::string& name);

// The whole of a regular file of at most `limit` bytes, refused with the error `refuse` makes of
// why otherwise: a FIFO would block the read for ever, and a device or a sparse file would be read
// until memory runs out. Exactly the size found is read, so a file that grows meanwhile is never
// read past the limit. `kind` names what the file is ("a picture has at most …").
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& file, std::uintmax_t limit, const char* kind,
                                          const std::function<HostError(const std::string&)>& refuse);

// Every module file of the folders by name, sorted, each name once.
std::vector<std::string> modulesIn(const ModuleFolders& folders);

// The module file of that name, in any case, in the first folder that has one.
std::optional<std::filesystem::path> findModuleFile(const ModuleFolders& folders, const std::string& name);

// The module's gauge of that name, in any case. Throws HostError naming the nearest gauge names
// when there is none.
const gauge::GaugeHeader& gaugeNamed(const Module& module, const std::string& name);

}  // namespace gaugehost::loader

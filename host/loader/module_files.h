// Module files in the module folders, found by name the way Windows finds files: in any case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loader/module.h"

namespace gaugehost {

using ModuleFolders = std::vector<std::filesystem::path>;

// The entry of the folder with that name in any case, the exact spelling first, as Windows finds a
// file: module files are found in any case, and their pictures (or a panel's backgrounds) must be
// found however they are spelt on disk.
std::optional<std::filesystem::path> entryInAnyCase(const std::filesystem::path& folder, const std::string& name);

// Every module file of the folders by name, sorted, each name once.
std::vector<std::string> modulesIn(const ModuleFolders& folders);

// The module file of that name, in any case, in the first folder that has one.
std::optional<std::filesystem::path> findModuleFile(const ModuleFolders& folders, const std::string& name);

// The module's gauge of that name, in any case. Throws HostError naming the nearest gauge names
// when there is none.
const gauge::GaugeHeader& gaugeNamed(const Module& module, const std::string& name);

}  // namespace gaugehost

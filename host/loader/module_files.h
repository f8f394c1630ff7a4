// Module files in the module folders, found by name the way Windows finds files: in any case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "loader/module.h"

namespace gaugehost {

using ModuleFolders = std::vector<std::filesystem::path>;

// Every module file of the folders by name, sorted, each name once.
std::vector<std::string> modulesIn(const ModuleFolders& folders);

// The module file of that name, in any case, in the first folder that has one.
std::optional<std::filesystem::path> findModuleFile(const ModuleFolders& folders, const std::string& name);

// The module's gauge of that name, in any case. Throws HostError naming the nearest gauge names
// when there is none.
const gauge::GaugeHeader& gaugeNamed(const Module& module, const std::string& name);

}  // namespace gaugehost

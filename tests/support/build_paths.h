// Where programs run by hand rather than by ctest (the fuzz targets, the benchmarks) find the build's
// modules and the aircraft's panel configuration; tests take them from their settings instead. The
// build writes them into a source file of its own (cmake/BuildPaths.cmake), so that no other object
// names a folder and every clone and build folder shares the compiler cache's objects.
#pragma once

namespace benchtest {

extern const char* const kModuleFolder;  // the build's gauge modules
extern const char* const kModuleList;    // their names, comma-separated
extern const char* const kPanelConfig;   // modules/panel.cfg of the tree

}  // namespace benchtest

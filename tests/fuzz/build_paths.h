// Where the fuzz targets find the build's modules and the aircraft's panel configuration. The build
// writes them into a source file of its own, so that no other object names a folder and every clone
// and build folder shares the compiler cache's objects.
#pragma once

namespace fuzzsupport {

extern const char* const kModuleFolder;  // the build's gauge modules
extern const char* const kModuleList;    // their names, comma-separated
extern const char* const kPanelConfig;   // modules/panel.cfg of the tree

}  // namespace fuzzsupport

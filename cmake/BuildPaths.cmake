# build_paths_library(<name>): a library defining what tests/support/build_paths.h declares, the
# build's own folders, in a source file the build writes; for the programs run by hand.
function(build_paths_library name)
  get_property(modules GLOBAL PROPERTY GAUGE_MODULES)
  list(JOIN modules "," module_list)
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp" CONTENT
"#include \"support/build_paths.h\"
const char* const benchtest::kModuleFolder = \"${GAUGE_NATIVE_MODULE_DIR}\";
const char* const benchtest::kModuleList = \"${module_list}\";
const char* const benchtest::kPanelConfig = \"${PROJECT_SOURCE_DIR}/modules/panel.cfg\";
")
  add_library(${name} STATIC "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/tests)
endfunction()

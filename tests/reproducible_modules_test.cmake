# The shipped modules built a second time from the same source, in another folder, are the same
# byte for byte as the build's own: a download can be checked against a build of one's own.
#   cmake -DSOURCE_DIR= -DGAUGES_DIR= -DWORK_DIR= -DMODULES=<name,name…> -P reproducible_modules_test.cmake
string(REPLACE "," ";" MODULES "${MODULES}")
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --preset win32 -B "${WORK_DIR}" "-DGAUGE_DIST_DIR=${WORK_DIR}/Gauges"
                WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the second build in ${WORK_DIR} failed:\n${output}")
endif()
# Compiled anew, not taken from a compiler cache, which would hand back the first build's objects.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env CCACHE_DISABLE=1 "${CMAKE_COMMAND}" --build "${WORK_DIR}" --target ${MODULES}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the modules again in ${WORK_DIR} failed:\n${output}")
endif()
set(different "")
foreach(module IN LISTS MODULES)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${GAUGES_DIR}/${module}.gau" "${WORK_DIR}/Gauges/${module}.gau"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND different "${module}.gau")
  endif()
endforeach()
if(different)
  message(FATAL_ERROR "built again in ${WORK_DIR}, these modules differ from those in ${GAUGES_DIR}: ${different}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

# The release archive as a panel developer on Windows gets it, in parts that ctest runs side by side
# once the first has packed it (-DPART=):
#   pack      packed and unpacked into a fresh folder;
#   again     packed again from the same source: the same archive byte for byte, and the SHA-256
#             written beside it is the archive's;
#   contents  everything the read-me names is there, and the bench run from the unpacked folder alone
#             under Wine finds its modules beside it, runs READ-ME-FIRST's example scenario and draws
#             every window of the aircraft's panel;
#   page      it serves the panel to headless Chromium, where the page test clicks the COM transfer
#             button and sees the frequencies trade places.
#   cmake -DPART= -DSOURCE_DIR= -DNATIVE_DIR= -DWIN32_DIR= -DGAUGES_DIR= -DWORK_DIR= -DWINE_RUN= -DNODE= -DCHROMIUM=
#         -P release_test.cmake
set(packed "${WORK_DIR}/packed")
set(unpacked "${WORK_DIR}/unpacked")
if(PART STREQUAL "pack")
  file(REMOVE_RECURSE "${WORK_DIR}")
  file(MAKE_DIRECTORY "${packed}" "${unpacked}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SOURCE_DIR} -DNATIVE_DIR=${NATIVE_DIR} -DWIN32_DIR=${WIN32_DIR}
                          -DGAUGES_DIR=${GAUGES_DIR} -DOUTPUT_DIR=${packed} -P "${SOURCE_DIR}/cmake/release.cmake"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "packing the release failed")
  endif()
endif()
file(GLOB archives "${packed}/VeskarZ3V-*.zip")
list(LENGTH archives count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one VeskarZ3V-<version>.zip in ${packed}, found: ${archives}")
endif()
get_filename_component(archive_name "${archives}" NAME)
get_filename_component(name "${archives}" NAME_WLE)
set(root "${unpacked}/${name}")

if(PART STREQUAL "pack")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${archives}" WORKING_DIRECTORY "${unpacked}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "unpacking ${archives} failed")
  endif()
  return()
endif()

if(PART STREQUAL "again")
  set(again "${WORK_DIR}/packed-again")
  file(REMOVE_RECURSE "${again}")
  file(MAKE_DIRECTORY "${again}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${SOURCE_DIR} -DNATIVE_DIR=${NATIVE_DIR} -DWIN32_DIR=${WIN32_DIR}
                          -DGAUGES_DIR=${GAUGES_DIR} -DOUTPUT_DIR=${again} -P "${SOURCE_DIR}/cmake/release.cmake"
                  RESULT_VARIABLE result OUTPUT_QUIET)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${archives}" "${again}/${archive_name}" RESULT_VARIABLE differs)
  if(NOT result EQUAL 0 OR NOT differs EQUAL 0)
    message(FATAL_ERROR "packing the release twice gave two different archives: ${archives}, ${again}/${archive_name}")
  endif()
  file(SHA256 "${archives}" digest)
  file(READ "${archives}.sha256" written)
  if(NOT written STREQUAL "${digest}  ${archive_name}\n")
    message(FATAL_ERROR "${archives}.sha256 holds '${written}', not the archive's SHA-256 ${digest}")
  endif()
  file(REMOVE_RECURSE "${again}")
  return()
endif()

# The bench from the unpacked folder alone: no module folder named, no GAUGE_MODULE_PATH.
unset(ENV{GAUGE_MODULE_PATH})

if(PART STREQUAL "page")
  set(ENV{GAUGEHOST} "${root}/gaugehost.exe")
  set(ENV{GAUGEHOST_RUNNER} "${WINE_RUN}")
  set(ENV{PANEL_CONFIG} "panel.cfg")
  set(ENV{CHROMIUM} "${CHROMIUM}")
  set(ENV{SCREENSHOT} "${WORK_DIR}/serve-page.png")
  execute_process(COMMAND "${NODE}" "${SOURCE_DIR}/tests/browser/serve_page_test.mjs" WORKING_DIRECTORY "${root}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE served ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "gaugehost.exe serve in the unpacked release, driven from headless Chromium: exit ${result}\n${served}\n${errors}")
  endif()
  return()
endif()

if(NOT PART STREQUAL "contents")
  message(FATAL_ERROR "release_test: -DPART=pack|again|contents|page, not '${PART}'")
endif()
# Everything the read-me names is there.
file(GLOB modules "${root}/Gauges/*.gau")
list(LENGTH modules module_count)
file(GLOB backgrounds "${root}/panel_*.bmp")
file(GLOB pictures "${root}/pictures/panel-*.png")
list(LENGTH pictures picture_count)
file(STRINGS "${SOURCE_DIR}/modules/panel.cfg" windows REGEX "^\\[(Window|Vcockpit)[0-9]+\\]")
list(LENGTH windows window_count)
foreach(file gaugehost.exe panel.cfg READ-ME-FIRST.txt scenario-language.md example.scn pictures/sheet.png
             fonts/DSEG7Classic-Regular.ttf fonts/DSEG14Classic-Regular.ttf fonts/DSEG-LICENSE.txt)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "the release lacks ${file}")
  endif()
endforeach()
if(NOT module_count EQUAL 8 OR NOT backgrounds OR NOT picture_count EQUAL window_count)
  message(FATAL_ERROR "the release holds ${module_count} modules (8 expected), backgrounds '${backgrounds}', "
                      "${picture_count} window pictures (${window_count} expected)")
endif()
file(READ "${root}/READ-ME-FIRST.txt" readme)
file(READ "${root}/READ-ME-FIRST.txt" readme_bytes HEX)
if(NOT readme_bytes MATCHES "0d0a" OR readme MATCHES "@VERSION@")
  message(FATAL_ERROR "READ-ME-FIRST.txt lacks Windows line ends or its version")
endif()

execute_process(COMMAND "${WINE_RUN}" "${root}/gaugehost.exe" gauges WORKING_DIRECTORY "${root}"
                RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT listed MATCHES "VeskarZ3V5" OR NOT listed MATCHES "GearPos")
  message(FATAL_ERROR "gaugehost.exe gauges in the unpacked release: exit ${result}\n${listed}\n${errors}")
endif()
execute_process(COMMAND "${WINE_RUN}" "${root}/gaugehost.exe" panel panel.cfg --out-dir out WORKING_DIRECTORY "${root}"
                RESULT_VARIABLE result OUTPUT_VARIABLE drawn ERROR_VARIABLE errors)
file(GLOB drawings "${root}/out/panel-*.png")
list(LENGTH drawings drawing_count)
if(NOT result EQUAL 0 OR NOT drawing_count EQUAL window_count)
  message(FATAL_ERROR "gaugehost.exe panel panel.cfg --out-dir out in the unpacked release: exit ${result}, "
                      "${drawing_count} of ${window_count} windows drawn\n${drawn}\n${errors}")
endif()
# READ-ME-FIRST's example, as it is written there.
execute_process(COMMAND "${WINE_RUN}" "${root}/gaugehost.exe" run example.scn WORKING_DIRECTORY "${root}"
                RESULT_VARIABLE result OUTPUT_VARIABLE ran ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT ran MATCHES " passed, 0 failed" OR NOT readme MATCHES "gaugehost.exe run example.scn")
  message(FATAL_ERROR "gaugehost.exe run example.scn in the unpacked release: exit ${result}\n${ran}\n${errors}")
endif()
file(REMOVE_RECURSE "${root}/out")

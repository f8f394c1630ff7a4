# Packs VeskarZ3V-<version>.zip, what a panel developer on Windows downloads: the .gau modules, the
# bench (gaugehost.exe) with the readouts' fonts, the aircraft's panel configuration with its
# backgrounds, the panel drawn, the scenario language reference, an example scenario and READ-ME-FIRST.txt. Run as a script:
#   cmake -DSOURCE_DIR=<tree> -DNATIVE_DIR=<native build> -DWIN32_DIR=<win32 build>
#         -DGAUGES_DIR=<the .gau files> -DOUTPUT_DIR=<folder for the archive> -P cmake/release.cmake
# The pictures are drawn by the native build's bench from the very modules that ship.
foreach(variable SOURCE_DIR NATIVE_DIR WIN32_DIR GAUGES_DIR OUTPUT_DIR)
  if(NOT ${variable})
    message(FATAL_ERROR "release: -D${variable}=… is missing")
  endif()
endforeach()

# The version the Windows build was configured with.
file(STRINGS "${WIN32_DIR}/CMakeCache.txt" version_line REGEX "^CMAKE_PROJECT_VERSION:[A-Z]+=")
string(REGEX REPLACE "^[^=]*=" "" version "${version_line}")
if(version STREQUAL "")
  message(FATAL_ERROR "release: no project version in ${WIN32_DIR}/CMakeCache.txt; configure the win32 preset first")
endif()
set(name "VeskarZ3V-${version}")
set(stage "${OUTPUT_DIR}/release-stage")
set(root "${stage}/${name}")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${root}/Gauges" "${root}/pictures")

# Each file that must be there, named when it is not.
function(take file destination)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "release: ${file} is missing; run `make` first")
  endif()
  file(COPY "${file}" DESTINATION "${destination}")
endfunction()

file(GLOB modules "${GAUGES_DIR}/*.gau")
list(LENGTH modules module_count)
if(module_count EQUAL 0)
  message(FATAL_ERROR "release: no .gau files in ${GAUGES_DIR}; run `make` first")
endif()
foreach(module IN LISTS modules)
  take("${module}" "${root}/Gauges")
endforeach()
take("${WIN32_DIR}/host/gaugehost.exe" "${root}")
take("${SOURCE_DIR}/modules/panel.cfg" "${root}")
file(GLOB backgrounds "${SOURCE_DIR}/modules/panel_*.bmp")
foreach(background IN LISTS backgrounds)
  take("${background}" "${root}")
endforeach()
take("${SOURCE_DIR}/host/scenario-language.md" "${root}")
take("${SOURCE_DIR}/docs/example.scn" "${root}")
# The readouts' segment faces with their licence (SIL Open Font License), which gaugehost.exe loads for itself.
file(GLOB fonts "${WIN32_DIR}/host/fonts/*")
if(NOT fonts)
  message(FATAL_ERROR "release: no fonts in ${WIN32_DIR}/host/fonts; configure the win32 preset first")
endif()
foreach(font IN LISTS fonts)
  take("${font}" "${root}/fonts")
endforeach()

# Text files in Windows line ends, for Notepad.
file(READ "${SOURCE_DIR}/docs/READ-ME-FIRST.txt" readme)
string(REPLACE "@VERSION@" "${version}" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE "${root}/READ-ME-FIRST.txt" "${readme}")

set(bench "${NATIVE_DIR}/host/gaugehost")
execute_process(COMMAND "${bench}" --module-dir "${NATIVE_DIR}/gauges" panel "${SOURCE_DIR}/modules/panel.cfg" --out-dir "${root}/pictures"
                RESULT_VARIABLE drawn)
execute_process(COMMAND "${bench}" --module-dir "${NATIVE_DIR}/gauges" sheet -o "${root}/pictures/sheet.png" RESULT_VARIABLE sheet)
if(NOT drawn EQUAL 0 OR NOT sheet EQUAL 0)
  message(FATAL_ERROR "release: drawing the panel with ${bench} failed")
endif()

# The archive is the same byte for byte from the same source: its files in one order, each with
# the time of the last commit (or SOURCE_DATE_EPOCH) in UTC and the same permissions, and nothing
# of the packing machine (zip -X: no owner, no times beyond the one).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE logged ERROR_QUIET)
  if(NOT logged EQUAL 0 OR epoch STREQUAL "")
    message(FATAL_ERROR "release: no time for the archive's files: ${SOURCE_DIR} is no git checkout; set SOURCE_DATE_EPOCH")
  endif()
endif()
file(GLOB_RECURSE packed_files LIST_DIRECTORIES false RELATIVE "${stage}" "${root}/*")
list(SORT packed_files)
list(JOIN packed_files "\n" file_list)
file(WRITE "${stage}/files.txt" "${file_list}\n")
file(CHMOD_RECURSE "${root}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
execute_process(COMMAND touch -d "@${epoch}" ${packed_files} WORKING_DIRECTORY "${stage}" RESULT_VARIABLE touched)

set(archive "${OUTPUT_DIR}/${name}.zip")
file(REMOVE "${archive}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC zip -X -D -q "${archive}" -@ INPUT_FILE "${stage}/files.txt"
                WORKING_DIRECTORY "${stage}" RESULT_VARIABLE packed)
if(NOT touched EQUAL 0 OR NOT packed EQUAL 0)
  message(FATAL_ERROR "release: packing ${archive} failed")
endif()
file(REMOVE_RECURSE "${stage}")
# Its SHA-256 beside it, in the form sha256sum -c reads, for a download to be checked against.
file(SHA256 "${archive}" digest)
file(WRITE "${archive}.sha256" "${digest}  ${name}.zip\n")
message(STATUS "release: ${archive}")
message(STATUS "release: SHA-256 ${digest} (in ${archive}.sha256)")

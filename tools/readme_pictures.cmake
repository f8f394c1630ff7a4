# README's pictures, each drawn by the very command README prints beside it: every command line of
# README.md (a line starting `build/native/host/gaugehost`, with its `\` continuation lines) that
# writes `-o docs/NAME.png`, or an animation `-o docs/NAME.webp` (`record`). Run as a script from the tree's top:
#   cmake -DSOURCE_DIR=<tree> -DMODE=draw -P tools/readme_pictures.cmake    (`make readme-pictures`)
#     draws each picture over docs/NAME.png (or .webp);
#   cmake -DSOURCE_DIR=<tree> -DMODE=check -DWORK_DIR=<folder> -P tools/readme_pictures.cmake
#     draws each into WORK_DIR and fails naming every committed picture that is not the same bytes
#     (the native build draws the same bytes for the same command, animations included).
foreach(variable SOURCE_DIR MODE)
  if(NOT ${variable})
    message(FATAL_ERROR "readme_pictures: -D${variable}=… is missing")
  endif()
endforeach()
if(MODE STREQUAL "check" AND NOT WORK_DIR)
  message(FATAL_ERROR "readme_pictures: -DWORK_DIR=… is missing")
endif()

file(READ "${SOURCE_DIR}/README.md" readme)
# One command a line: the continuation lines joined to the line they continue.
string(REGEX REPLACE "\\\\\n[ ]*" " " readme "${readme}")
string(REPLACE ";" "\\;" readme "${readme}")
string(REPLACE "\n" ";" lines "${readme}")
set(drawn 0)
set(stale "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^build/native/host/gaugehost .* -o docs/([A-Za-z0-9_.-]+\\.(png|webp))( |$)")
    continue()
  endif()
  set(picture "${CMAKE_MATCH_1}")
  separate_arguments(command UNIX_COMMAND "${line}")
  if(MODE STREQUAL "check")
    list(TRANSFORM command REPLACE "^docs/${picture}$" "${WORK_DIR}/${picture}")
    file(MAKE_DIRECTORY "${WORK_DIR}")
  endif()
  execute_process(COMMAND ${command} WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "readme_pictures: README's command for docs/${picture} failed (exit ${result}):\n${line}\n${output}${errors}")
  endif()
  math(EXPR drawn "${drawn} + 1")
  if(MODE STREQUAL "check")
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${SOURCE_DIR}/docs/${picture}" "${WORK_DIR}/${picture}"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      list(APPEND stale "docs/${picture}")
    endif()
  endif()
endforeach()
if(drawn EQUAL 0)
  message(FATAL_ERROR "readme_pictures: README.md prints no command that writes -o docs/NAME.png or .webp")
endif()
if(stale)
  string(REPLACE ";" ", " stale "${stale}")
  message(FATAL_ERROR "readme_pictures: ${stale} no longer what README's command beside it draws "
                      "(drawn into ${WORK_DIR}); redraw them with `make readme-pictures`")
endif()
message(STATUS "readme_pictures: ${drawn} pictures (${MODE})")

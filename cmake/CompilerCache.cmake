# Every compile goes through ccache when it is installed (tools/setup-debian.sh installs it), unless
# the caller names a launcher of its own: a fresh clone or build folder compiles only what changed.
find_program(GAUGE_CCACHE ccache)
if(GAUGE_CCACHE)
  foreach(language C CXX)
    if(NOT CMAKE_${language}_COMPILER_LAUNCHER)
      set(CMAKE_${language}_COMPILER_LAUNCHER "${CMAKE_CURRENT_LIST_DIR}/ccache-launch.sh" "${CMAKE_SOURCE_DIR}")
    endif()
  endforeach()
endif()

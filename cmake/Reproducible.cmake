# What ships is the same byte for byte from the same source, wherever and whenever it is built: no
# tree's or build folder's path reaches an object (the debugging sections included, whose checksum
# each shipped module carries), the linker writes no time stamp, and the files objcopy rewrites carry
# GAUGE_PE_TIME_STAMP: SOURCE_DATE_EPOCH as the build is configured, else none (0), as the linker's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(GAUGE_PE_TIME_STAMP "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(GAUGE_PE_TIME_STAMP 0)
endif()
if(CMAKE_CROSSCOMPILING)
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
                      "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# What ships is the same byte for byte from the same source, wherever it is built: no tree's or
# build folder's path reaches an object (the debugging sections included, whose checksum each
# shipped module carries), and the linker writes no time stamp.
if(CMAKE_CROSSCOMPILING)
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
                      "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
  add_link_options(-Wl,--no-insert-timestamp)
endif()

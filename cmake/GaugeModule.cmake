# Gauge modules: natively a shared library <Name>.so with its pictures in <Name>.bitmaps beside it;
# for Windows the 32-bit DLL <Name>.gau exporting only ImportTable and Linkage, with its pictures and
# version as resources.
set(GAUGE_NATIVE_MODULE_DIR "${CMAKE_BINARY_DIR}/gauges")
set(GAUGE_PICTURE_DIR "${CMAKE_BINARY_DIR}/pictures")
set(GAUGE_SYMBOL_DIR "${CMAKE_BINARY_DIR}/symbols")

# Each module draws its pictures at build time with a picture generator of its own. The Windows
# build, and the fuzz build (whose clang lacks what the picture code needs), use those of a native
# build: <PICTUREGEN_DIR>/<Name>.
set(GAUGE_PICTUREGEN_DIR "${CMAKE_BINARY_DIR}/picturegen")
set(GAUGE_PICTURE_GENERATOR_TEMPLATE "${CMAKE_CURRENT_LIST_DIR}/picture_generator.cpp.in")
if(CMAKE_CROSSCOMPILING OR GAUGE_FUZZ)
  set(GAUGE_PICTUREGEN_OF_NATIVE_BUILD ON)
  set(PICTUREGEN_DIR "" CACHE PATH "The folder of a native build's picture generators, one a module")
endif()
if(CMAKE_CROSSCOMPILING)
  enable_language(RC)
endif()

# gauge_library(<Name> OUTPUT_DIR <dir> SOURCES <files>... [NO_FRAME])
# A module file from its sources and, unless NO_FRAME, the frame and its two exports.
function(gauge_library name)
  cmake_parse_arguments(ARG "NO_FRAME" "OUTPUT_DIR" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE gauge_frame_headers project_options)
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  if(NOT ARG_NO_FRAME)
    target_sources(${name} PRIVATE ${GAUGE_FRAME_SOURCES})
  endif()
  if(CMAKE_CROSSCOMPILING)
    if(NOT ARG_NO_FRAME)
      set(GAUGE_MODULE_NAME ${name})
      configure_file("${GAUGE_DEF_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${name}.def" @ONLY)
      target_sources(${name} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${name}.def")
    endif()
    set_target_properties(${name} PROPERTIES SUFFIX ".gau" RUNTIME_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIR}")
    # A base address of the module's own, from its name: the linker's automatic one comes from the
    # output file's path, so that the same module built in another folder would differ.
    string(SHA256 name_hash "${name}")
    string(SUBSTRING "${name_hash}" 0 4 name_hash)
    math(EXPR image_base "0x62000000 + (0x${name_hash} % 2048) * 0x10000" OUTPUT_FORMAT HEXADECIMAL)
    target_link_options(${name} PRIVATE -Wl,--image-base=${image_base})
    # Each function and table its own section, so the linker leaves out what nothing reaches.
    target_compile_options(${name} PRIVATE -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -fno-exceptions -Os)
    target_link_options(${name} PRIVATE -Wl,--gc-sections)
  else()
    # Only the two exports are visible; a fresh dlopen after unloading starts from clean module data.
    set_target_properties(${name} PROPERTIES SUFFIX ".so" LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIR}"
                                             CXX_VISIBILITY_PRESET hidden)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -fno-gnu-unique)
    endif()
  endif()
endfunction()

# gauge_picture_generator(<Name> FOLDER <folder under modules/> [ART_FROM <Name>...])
# The module's picture files, found in its folder by their names (*pictures.cpp, *_art.cpp), as the
# library <Name>_art, which the tests link too; and its picture generator <Name>_picturegen, written
# as <GAUGE_PICTUREGEN_DIR>/<Name>: the art library's generator main drawing the module's list,
# <folder>::modulePictures. ART_FROM names the modules whose picture files it draws with as well.
function(gauge_picture_generator name)
  cmake_parse_arguments(ARG "" "FOLDER" "ART_FROM" ${ARGN})
  file(GLOB picture_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*pictures.cpp"
                                              "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/*_art.cpp")
  add_library(${name}_art STATIC ${picture_sources})
  # The units' layout headers are written in the frame's layout types (layout.h).
  target_link_libraries(${name}_art PUBLIC art gauge_frame_headers)
  list(TRANSFORM ARG_ART_FROM APPEND _art)
  target_link_libraries(${name}_art PUBLIC ${ARG_ART_FROM})

  set(GAUGE_MODULE_NAME ${name})
  set(GAUGE_MODULE_FOLDER ${ARG_FOLDER})
  set(generator_source "${CMAKE_CURRENT_BINARY_DIR}/${name}_picture_generator.cpp")
  configure_file("${GAUGE_PICTURE_GENERATOR_TEMPLATE}" "${generator_source}" @ONLY)
  add_executable(${name}_picturegen "${generator_source}")
  target_link_libraries(${name}_picturegen PRIVATE art_generator_main ${name}_art)
  set_target_properties(${name}_picturegen PROPERTIES OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY "${GAUGE_PICTUREGEN_DIR}")
endfunction()

# gauge_module(<Name> FOLDER <folder under modules/> SOURCES <files>... [ART_FROM <Name>...])
# A shipped module with its pictures, drawn by its own picture generator (gauge_picture_generator);
# the Windows build writes it straight into the distribution folder.
function(gauge_module name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;ART_FROM" ${ARGN})
  if(GAUGE_PICTUREGEN_OF_NATIVE_BUILD)
    set(generator "${PICTUREGEN_DIR}/${name}")
    if(NOT EXISTS "${generator}")
      message(FATAL_ERROR "${generator} is missing: PICTUREGEN_DIR must name the picturegen folder of a native build "
                          "that has built every module (build the native preset first)")
    endif()
  else()
    gauge_picture_generator(${name} FOLDER ${ARG_FOLDER} ART_FROM ${ARG_ART_FROM})
    set(generator $<TARGET_FILE:${name}_picturegen>)
  endif()
  if(CMAKE_CROSSCOMPILING)
    set(picture_dir "${GAUGE_PICTURE_DIR}/${name}.bitmaps")
    set(output_dir "${GAUGE_DIST_DIR}")
  else()
    set(picture_dir "${GAUGE_NATIVE_MODULE_DIR}/${name}.bitmaps")
    set(output_dir "${GAUGE_NATIVE_MODULE_DIR}")
  endif()
  add_custom_command(
    OUTPUT "${picture_dir}/pictures.rc" "${picture_dir}/pictures.txt"
    COMMAND ${CMAKE_COMMAND} -E env ${GAUGE_SANITIZER_ENVIRONMENT} "${generator}" --out "${picture_dir}"
    DEPENDS "${generator}"
    COMMENT "Drawing the pictures of ${name}"
    VERBATIM)
  add_custom_target(${name}_pictures DEPENDS "${picture_dir}/pictures.rc")

  list(TRANSFORM ARG_SOURCES PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/${ARG_FOLDER}/")
  gauge_library(${name} OUTPUT_DIR "${output_dir}" SOURCES ${ARG_SOURCES})
  add_dependencies(${name} ${name}_pictures)
  if(CMAKE_CROSSCOMPILING)
    set(GAUGE_MODULE_NAME ${name})
    configure_file("${GAUGE_VERSION_RC_TEMPLATE}" "${CMAKE_CURRENT_BINARY_DIR}/${name}.rc" @ONLY)
    target_sources(${name} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/${name}.rc")
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${name}.rc" PROPERTIES
      OBJECT_DEPENDS "${picture_dir}/pictures.rc")
    # windres finds pictures.rc in the picture folder; the bitmaps it names lie beside it.
    target_include_directories(${name} PRIVATE "${picture_dir}")
    # What ships carries no debugging sections; they are kept beside the build, and the shipped file
    # names them, for a debugger to find.
    # objcopy stamps the files it writes with SOURCE_DATE_EPOCH, else the time it runs; here with
    # GAUGE_PE_TIME_STAMP, and it computes their checksums from their content.
    set(symbol_file "${GAUGE_SYMBOL_DIR}/${name}.gau.debug")
    set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${GAUGE_PE_TIME_STAMP} "${CMAKE_OBJCOPY}")
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E make_directory "${GAUGE_SYMBOL_DIR}"
      COMMAND ${objcopy} --only-keep-debug "$<TARGET_FILE:${name}>" "${symbol_file}"
      COMMAND ${objcopy} --strip-all "--add-gnu-debuglink=${symbol_file}" "$<TARGET_FILE:${name}>"
      VERBATIM)
  endif()
  set_property(GLOBAL APPEND PROPERTY GAUGE_MODULES ${name})
endfunction()

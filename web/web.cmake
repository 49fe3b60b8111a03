# The browser build, configured by scripts/web through emcmake with
#   LAWNGUARD_WEB_PREFIX  the static SDL2, SDL2_image, SDL2_mixer, SDL2_ttf and freetype
#   LAWNGUARD_WEB_STAGE   the staged asset folders (assets/, generated-assets/)
# and writing index.js, index.wasm and index.data to LAWNGUARD_WEB_OUT.
foreach(var LAWNGUARD_WEB_PREFIX LAWNGUARD_WEB_STAGE LAWNGUARD_WEB_OUT)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set (scripts/web sets it)")
  endif()
endforeach()

# The toolchain only searches its own sysroot; the JSON headers are copied in from the host.
find_path(LAWNGUARD_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
file(COPY ${LAWNGUARD_JSON_INCLUDE}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/host-include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE
                           ${CMAKE_BINARY_DIR}/host-include)

# Archives by path, in link order: emcc turns -lSDL2_mixer into its port, which downloads.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${LAWNGUARD_WEB_PREFIX}/include/SDL2)
foreach(lib SDL2_mixer SDL2_image SDL2_ttf freetype SDL2)
  target_link_libraries(PkgConfig::SDL2 INTERFACE ${LAWNGUARD_WEB_PREFIX}/lib/lib${lib}.a)
endforeach()

# Exceptions are caught only when compiled in; the toolchain's libc++ has only the
# experimental coroutine header, which warns about itself; the page's inline JavaScript
# (EM_ASM) names its arguments $0, $1, which -Wpedantic takes for C++.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine
                    -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

function(lawnguard_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .js
                        RUNTIME_OUTPUT_DIRECTORY ${LAWNGUARD_WEB_OUT})
  # A changed stage relinks: scripts/web touches the stamp when the staged files change.
  set(stamp ${LAWNGUARD_WEB_STAGE}/.stamp)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${stamp}
               ${CMAKE_SOURCE_DIR}/web/pre.js)
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    # SDL2's audio backend calls these helpers; emscripten's own SDL port would add them.
    # From a file: their names begin with $, which the shell would take for its own.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall,UTF8ToString,stringToUTF8,lengthBytesUTF8]"
    "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
    -lidbfs.js --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
    # SHELL: keeps each repeated option with its value (CMake drops repeated options).
    "SHELL:--preload-file ${LAWNGUARD_WEB_STAGE}/assets@/assets"
    "SHELL:--preload-file ${LAWNGUARD_WEB_STAGE}/generated-assets@/generated-assets")
endfunction()

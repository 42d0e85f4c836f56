# The libraries of the browser build, compiled by Emscripten from the distribution's source
# packages: Bullet (collision, dynamics and its maths only, as the desktop links them), FreeType
# for text, libpng and zlib for images. The same engine code uses them as on the desktop.
include(${CMAKE_CURRENT_LIST_DIR}/source_package.cmake)
enable_language(C)

# The JSON library is headers only: the distribution's, seen through a folder of its own so
# that none of the desktop's other system headers are.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/_json)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/_json/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/_json)
add_library(Threads::Threads INTERFACE IMPORTED)

# stb_vorbis: the distribution's header holds its code too; one file compiles it, and the
# header is seen through a folder of its own as <stb/stb_vorbis.h>, as on the desktop.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/_stb)
file(CREATE_LINK /usr/include/stb ${CMAKE_BINARY_DIR}/_stb/stb SYMBOLIC)
file(WRITE ${CMAKE_BINARY_DIR}/_stb/stb_vorbis.c "#include <stb/stb_vorbis.h>\n")
add_library(nutrun_web_stb_vorbis STATIC ${CMAKE_BINARY_DIR}/_stb/stb_vorbis.c)
target_include_directories(nutrun_web_stb_vorbis SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/_stb)
target_compile_options(nutrun_web_stb_vorbis PRIVATE -w)

nutrun_source_package(bullet _bullet)
# Bullet's own one-file builds of each library; single precision, as the distribution's.
add_library(nutrun_web_bullet STATIC ${_bullet}/src/btBulletCollisionAll.cpp
                                     ${_bullet}/src/btBulletDynamicsAll.cpp
                                     ${_bullet}/src/btLinearMathAll.cpp)
target_include_directories(nutrun_web_bullet SYSTEM PUBLIC ${_bullet}/src)
target_compile_options(nutrun_web_bullet PRIVATE -w)
set(BULLET_LIBRARIES nutrun_web_bullet)
set(BULLET_INCLUDE_DIRS ${_bullet}/src)

nutrun_source_package(zlib _zlib)
file(GLOB _zlib_srcs ${_zlib}/*.c)
add_library(nutrun_web_zlib STATIC ${_zlib_srcs})
target_include_directories(nutrun_web_zlib SYSTEM PUBLIC ${_zlib})
target_compile_options(nutrun_web_zlib PRIVATE -w -DHAVE_UNISTD_H)

nutrun_source_package(libpng1.6 _png)
configure_file(${_png}/scripts/pnglibconf.h.prebuilt ${CMAKE_BINARY_DIR}/_png/pnglibconf.h
               COPYONLY)
set(_png_srcs)
foreach(f png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans
          pngwio pngwrite pngwtran pngwutil)
  list(APPEND _png_srcs ${_png}/${f}.c)
endforeach()
add_library(nutrun_web_png STATIC ${_png_srcs})
target_include_directories(nutrun_web_png SYSTEM PUBLIC ${_png} ${CMAKE_BINARY_DIR}/_png)
target_compile_options(nutrun_web_png PRIVATE -w)
target_link_libraries(nutrun_web_png PUBLIC nutrun_web_zlib)
add_library(PNG::PNG ALIAS nutrun_web_png)

nutrun_source_package(freetype _freetype)
# FreeType's gzip reader takes the zlib above instead of the copy it carries (two copies clash).
set(ZLIB_INCLUDE_DIR ${_zlib} CACHE PATH "" FORCE)
set(ZLIB_LIBRARY ${CMAKE_BINARY_DIR}/libnutrun_web_zlib.a CACHE FILEPATH "" FORCE)
set(FT_DISABLE_ZLIB OFF CACHE BOOL "" FORCE)
foreach(dep BZIP2 PNG HARFBUZZ BROTLI)
  set(FT_DISABLE_${dep} ON CACHE BOOL "" FORCE)
endforeach()
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
add_subdirectory(${_freetype} ${CMAKE_BINARY_DIR}/_freetype EXCLUDE_FROM_ALL SYSTEM)
target_compile_options(freetype PRIVATE -w)
add_dependencies(freetype nutrun_web_zlib)

# The browser half of the window stack: the GL renderer (the desktop's sources, on WebGL 2) and
# platform/browser (the page, its canvas and input, IndexedDB storage). Emscripten's own GL and
# the FreeType built from its source package (cmake/web_libraries.cmake) take the places of
# epoxy and the distribution's FreeType.
file(GLOB_RECURSE _graphics_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*.cpp)
list(FILTER _graphics_srcs INCLUDE REGEX "${_graphics_files}")
list(FILTER _graphics_srcs EXCLUDE REGEX "/platform/window/")
file(GLOB _browser_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/browser/*.cpp)
add_library(nutrun_graphics STATIC ${_graphics_srcs} ${_browser_srcs})
target_link_libraries(nutrun_graphics PUBLIC nutrun_platform freetype)
nutrun_warnings(nutrun_graphics)

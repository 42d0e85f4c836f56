# The browser half of the window stack: the GL backend (render/gl, the desktop's sources, on
# WebGL 2; its SDL and EGL contexts stay out), the sound device (audio/openal, on the browser's
# Web Audio through Emscripten's OpenAL) and platform/browser (the page, its canvas and input,
# IndexedDB storage). Emscripten's own GL and the FreeType built from its source package
# (cmake/web_libraries.cmake) take the places of epoxy and the distribution's FreeType.
file(GLOB _gl_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/render/gl/*.cpp)
list(FILTER _gl_srcs EXCLUDE REGEX "/gl_context\\.cpp$")
file(GLOB _browser_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/browser/*.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/platform/audio/openal/*.cpp)
add_library(nutrun_graphics STATIC ${_gl_srcs} ${_browser_srcs})
target_link_libraries(nutrun_graphics PUBLIC nutrun_platform freetype openal)
nutrun_warnings(nutrun_graphics)

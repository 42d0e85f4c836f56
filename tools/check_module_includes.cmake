# Fails when a source includes what its layer may not reach: a reusable module (save package,
# window manager, object pool) anything but the engine and its own folder; the engine
# (src/platform) anything of the game; the engine's core its asset layer; the headless engine
# anything of the window stack (the folders below platform/ that -DWINDOW_STACK names as
# alternatives, "window|render/gl|..."), which only the graphics module and what links it may
# see. Run by CTest: cmake -DSRC=<src dir> -DWINDOW_STACK=<folders> -P this file.
set(bad "")

# Appends to `bad` every quoted include of the files below `dir` that `allowed` (a regex) does
# not match, or that `forbidden` (a regex, may be empty) matches. A fourth argument, a regex,
# leaves out the files whose path matches it.
function(check dir allowed forbidden)
  file(GLOB_RECURSE files ${SRC}/${dir}/*.h ${SRC}/${dir}/*.cpp)
  if(ARGC GREATER 3)
    list(FILTER files EXCLUDE REGEX "${ARGV3}")
  endif()
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "${allowed}" OR (forbidden AND header MATCHES "${forbidden}"))
        list(APPEND bad "${f}: ${header}")
      endif()
    endforeach()
  endforeach()
  set(bad "${bad}" PARENT_SCOPE)
endfunction()

foreach(mod IN ITEMS save/GameSaver ui/WindowManager pool/ObjectPool)
  check(${mod} "^(platform|${mod})/" "")
endforeach()
check(platform "^platform/" "")
check(platform/core "^platform/" "^platform/assets/")
if(NOT WINDOW_STACK)
  message(FATAL_ERROR "WINDOW_STACK names no folder of the window stack")
endif()
set(window_stack "platform/(${WINDOW_STACK})/")
check(platform "^platform/" "^${window_stack}" "/${window_stack}")

if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "includes across layers:\n  ${text}")
endif()
message(STATUS "modules include only the engine and themselves; the engine no game header; core no asset header; the headless engine no window stack header")

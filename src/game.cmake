# The game: its own folders, on the engine and the reusable modules.
set(_game_srcs)
foreach(dir IN ITEMS player hookables level economy tweens services)
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND _game_srcs ${_s})
endforeach()
# The game's save record sits beside the save package, not inside it.
file(GLOB _s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/save/*.cpp)
list(APPEND _game_srcs ${_s})
if(_game_srcs)
  add_library(nutrun_game STATIC ${_game_srcs})
else()
  add_library(nutrun_game INTERFACE)
endif()
foreach(mod IN ITEMS nutrun_gamesaver nutrun_windowmanager nutrun_objectpool)
  if(TARGET ${mod})
    if(_game_srcs)
      # Whole-archive, as nutrun_all links it: CMake refuses one library linked two ways.
      target_link_libraries(nutrun_game PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${mod}>")
    else()
      target_link_libraries(nutrun_game INTERFACE ${mod})
    endif()
  endif()
endforeach()
if(_game_srcs)
  target_include_directories(nutrun_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  # The same link feature as in nutrun_all below: CMake refuses one library linked two ways.
  target_link_libraries(nutrun_game PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,nutrun_platform>")
  nutrun_warnings(nutrun_game)
else()
  target_link_libraries(nutrun_game INTERFACE nutrun_platform)
endif()

# Components register their type names from static initialisers, so every object file of
# these libraries must be linked whole. The libraries are also linked as usual (their own
# dependencies name them without a feature, which CMake will not mix with WHOLE_ARCHIVE), so
# the whole-archive pass goes in as linker options around their files.
add_library(nutrun_all INTERFACE)
set(_whole nutrun_platform)
foreach(mod IN ITEMS nutrun_gamesaver nutrun_windowmanager nutrun_objectpool)
  if(TARGET ${mod})
    list(APPEND _whole ${mod})
  endif()
endforeach()
if(_game_srcs)
  list(APPEND _whole nutrun_game)
endif()
target_link_libraries(nutrun_all INTERFACE ${_whole})
set(_whole_files)
foreach(lib IN LISTS _whole)
  list(APPEND _whole_files "$<TARGET_FILE:${lib}>")
endforeach()
target_link_options(nutrun_all INTERFACE "LINKER:--whole-archive" ${_whole_files}
                    "LINKER:--no-whole-archive")

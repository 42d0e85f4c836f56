# The game: its own folders, on the engine and the reusable modules. Its component types are
# registered by RegisterGameTypes() (game/GameTypes.cpp), one function per folder.
set(_game_srcs)
foreach(dir IN ITEMS game player hookables level economy tweens services settings effects)
  file(GLOB_RECURSE _s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND _game_srcs ${_s})
endforeach()
# The game's save record sits beside the save package, not inside it.
file(GLOB _s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/save/*.cpp)
list(APPEND _game_srcs ${_s})
add_library(nutrun_game STATIC ${_game_srcs})
target_include_directories(nutrun_game PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(nutrun_game PUBLIC nutrun_platform nutrun_gamesaver nutrun_windowmanager
                                         nutrun_objectpool)
nutrun_warnings(nutrun_game)

# The distribution's source packages, unpacked once into the build folder (with the
# distribution's patches applied) for targets whose libraries the distribution does not ship:
# the browser build compiles Bullet, FreeType, libpng and zlib from them. They come from the
# release's own suite, whose versions the mirror keeps; tools/deps.sh adds the deb-src entry.

# Sets `out_var` to the unpacked source folder of `package`.
function(nutrun_source_package package out_var)
  set(root ${CMAKE_BINARY_DIR}/_sources)
  set(dir ${root}/${package})
  if(NOT EXISTS ${dir}/.unpacked)
    file(REMOVE_RECURSE ${dir} ${root}/${package}.download)
    file(MAKE_DIRECTORY ${root}/${package}.download)
    file(STRINGS /etc/os-release codename REGEX "^VERSION_CODENAME=")
    string(REPLACE "VERSION_CODENAME=" "" suite "${codename}")
    if(suite STREQUAL "")
      set(suite bookworm)
    endif()
    message(STATUS "Fetching the source package ${package}/${suite}")
    execute_process(COMMAND apt-get source --download-only -qq ${package}/${suite}
                    WORKING_DIRECTORY ${root}/${package}.download RESULT_VARIABLE rc
                    OUTPUT_QUIET ERROR_VARIABLE err)
    file(GLOB dsc ${root}/${package}.download/*.dsc)
    if(NOT rc EQUAL 0 OR NOT dsc)
      message(FATAL_ERROR "cannot fetch the source package ${package} (tools/deps.sh adds the "
                          "deb-src entry it needs): ${err}")
    endif()
    execute_process(COMMAND dpkg-source -x ${dsc} ${dir}
                    WORKING_DIRECTORY ${root}/${package}.download RESULT_VARIABLE rc
                    OUTPUT_QUIET ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "cannot unpack the source package ${package}: ${err}")
    endif()
    file(REMOVE_RECURSE ${root}/${package}.download)
    file(TOUCH ${dir}/.unpacked)
  endif()
  set(${out_var} ${dir} PARENT_SCOPE)
endfunction()

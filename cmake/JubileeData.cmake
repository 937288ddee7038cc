# Rules for the generated data folder.
# Every file under build/data is made by a tool in tools/ from sources in content/.
# A generator registers its outputs here; the `data` target (built by default) depends on all of them.
#   jubilee_data(files...)    files written straight into ${JUBILEE_DATA_DIR}
#   jubilee_oldies(files...)  files written under ${JUBILEE_ZIP_ROOT}/data/oldies, packed into data/oldies.zip
#   jubilee_shaders(names...) content/shaders/NAME.vs and NAME.fs copied to data/
# Archived files are staged outside build/data: the engine prefers a loose file over an archived one.

set(JUBILEE_DATA_DIR "${CMAKE_BINARY_DIR}/data")
set(JUBILEE_ZIP_ROOT "${CMAKE_BINARY_DIR}/zipsrc")
file(MAKE_DIRECTORY "${JUBILEE_DATA_DIR}" "${JUBILEE_ZIP_ROOT}/data/oldies")

function(jubilee_data)
  set_property(GLOBAL APPEND PROPERTY JUBILEE_DATA_FILES ${ARGN})
endfunction()

function(jubilee_oldies)
  set_property(GLOBAL APPEND PROPERTY JUBILEE_OLDIES_FILES ${ARGN})
endfunction()

function(jubilee_shaders)
  foreach(name IN LISTS ARGN)
    foreach(ext vs fs)
      set(src "${PROJECT_SOURCE_DIR}/content/shaders/${name}.${ext}")
      set(dst "${JUBILEE_DATA_DIR}/${name}.${ext}")
      add_custom_command(OUTPUT "${dst}"
        COMMAND ${CMAKE_COMMAND} -E copy "${src}" "${dst}"
        DEPENDS "${src}" VERBATIM)
      jubilee_data("${dst}")
    endforeach()
  endforeach()
endfunction()

# Called once, after every generator has registered its files.
function(jubilee_finish_data)
  get_property(oldies GLOBAL PROPERTY JUBILEE_OLDIES_FILES)
  get_property(files GLOBAL PROPERTY JUBILEE_DATA_FILES)
  if(oldies AND TARGET zippack)
    set(zip "${JUBILEE_DATA_DIR}/oldies.zip")
    add_custom_command(OUTPUT "${zip}"
      COMMAND zippack "${zip}" "${JUBILEE_ZIP_ROOT}" ${oldies}
      DEPENDS zippack ${oldies} VERBATIM)
    list(APPEND files "${zip}")
  endif()
  add_custom_target(data ALL DEPENDS ${files})
endfunction()

# Rules for the generated data folder.
# Every file under build/data is made by a tool in tools/ from sources in content/.
# A generator registers its outputs here; the `data` target (built by default) depends on all of them.
#   jubilee_data(files...)    files written straight into ${JUBILEE_DATA_DIR}
#   jubilee_oldies(files...)  files written under ${JUBILEE_ZIP_ROOT}/data/oldies, packed into data/oldies.zip
#   jubilee_shaders(names...) content/shaders/NAME.vs and NAME.fs copied to data/
#   jubilee_shader_files(files...) content/shaders/FILE copied to data/
#   jubilee_last_data_target(var) the target made by the last call above, for ordering
# Archived files are staged outside build/data: the engine prefers a loose file over an archived one.

set(JUBILEE_DATA_DIR "${CMAKE_BINARY_DIR}/data")
set(JUBILEE_ZIP_ROOT "${CMAKE_BINARY_DIR}/zipsrc")
file(MAKE_DIRECTORY "${JUBILEE_DATA_DIR}" "${JUBILEE_ZIP_ROOT}/data/oldies")

# Makefile generators only run a custom command for a target of the same directory, so each
# call gets a small target of its own that `data` (and the archive) depend on.
function(_jubilee_data_target kind)
  get_property(count GLOBAL PROPERTY JUBILEE_DATA_TARGET_COUNT)
  if(NOT count)
    set(count 0)
  endif()
  math(EXPR count "${count} + 1")
  set_property(GLOBAL PROPERTY JUBILEE_DATA_TARGET_COUNT ${count})
  add_custom_target(data_part_${count} DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY JUBILEE_DATA_TARGETS data_part_${count})
  set_property(GLOBAL APPEND PROPERTY JUBILEE_${kind}_TARGETS data_part_${count})
  set_property(GLOBAL APPEND PROPERTY JUBILEE_${kind}_FILES ${ARGN})
endfunction()

function(jubilee_last_data_target var)
  get_property(parts GLOBAL PROPERTY JUBILEE_DATA_TARGETS)
  list(GET parts -1 last)
  set(${var} ${last} PARENT_SCOPE)
endfunction()

function(jubilee_data)
  _jubilee_data_target(LOOSE ${ARGN})
endfunction()

function(jubilee_oldies)
  _jubilee_data_target(OLDIES ${ARGN})
endfunction()

function(jubilee_shader_files)
  foreach(file IN LISTS ARGN)
    set(src "${PROJECT_SOURCE_DIR}/content/shaders/${file}")
    set(dst "${JUBILEE_DATA_DIR}/${file}")
    add_custom_command(OUTPUT "${dst}"
      COMMAND ${CMAKE_COMMAND} -E copy "${src}" "${dst}"
      DEPENDS "${src}" VERBATIM)
    jubilee_data("${dst}")
  endforeach()
endfunction()

function(jubilee_shaders)
  foreach(name IN LISTS ARGN)
    jubilee_shader_files(${name}.vs ${name}.fs)
  endforeach()
endfunction()

# Called once, after every generator has registered its files.
function(jubilee_finish_data)
  get_property(oldies GLOBAL PROPERTY JUBILEE_OLDIES_FILES)
  get_property(oldies_parts GLOBAL PROPERTY JUBILEE_OLDIES_TARGETS)
  get_property(parts GLOBAL PROPERTY JUBILEE_DATA_TARGETS)
  add_custom_target(data ALL)
  if(parts)
    add_dependencies(data ${parts})
  endif()
  if(oldies AND TARGET zippack)
    set(zip "${JUBILEE_DATA_DIR}/oldies.zip")
    add_custom_command(OUTPUT "${zip}"
      COMMAND zippack "${zip}" "${JUBILEE_ZIP_ROOT}" ${oldies}
      DEPENDS zippack ${oldies} VERBATIM)
    add_custom_target(data_archive DEPENDS "${zip}")
    add_dependencies(data_archive ${oldies_parts})
    add_dependencies(data data_archive)
  endif()
endfunction()

# Fails when a file of a layer includes a header from a layer above it; src/CMakeLists.txt runs
# it at build time. The layer check's links catch calls that reach up, but not an inline
# function, a constant or a type taken from a higher layer's header: this catches the include.
#   cmake -DSOURCE_DIR=<dir> -DLAYERS=<lowest>,...,<highest> -DFILES=<file>,... [-DSTAMP=<file>]
#         -P LayerIncludes.cmake
# FILES are relative to SOURCE_DIR, each in the folder of its layer; includes name a layer's
# folder too ("core/demo.h").
string(REPLACE "," ";" layers "${LAYERS}")
string(REPLACE "," ";" files "${FILES}")
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
set(reaching "")
foreach(file IN LISTS files)
  string(REGEX REPLACE "/.*" "" layer "${file}")
  list(FIND layers "${layer}" index)
  math(EXPR index "${index} + 1")
  list(LENGTH layers count)
  if(index EQUAL 0 OR index EQUAL count)
    continue() # not in a layer, or in the top one
  endif()
  list(SUBLIST layers ${index} -1 higher)
  list(JOIN higher "|" higher)
  file(STRINGS "${SOURCE_DIR}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${higher})/")
  foreach(include IN LISTS includes)
    string(STRIP "${include}" include)
    string(APPEND reaching "\n  ${file}: ${include}")
  endforeach()
endforeach()
if(reaching)
  string(REPLACE "," ", " LAYERS "${LAYERS}")
  message(FATAL_ERROR "Includes from a higher layer (layers, lowest first: ${LAYERS}):${reaching}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()

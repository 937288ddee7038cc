# Runs the include check (cmake/LayerIncludes.cmake) on tests/fixtures/layers, layers low, mid,
# high: it must fail and name exactly the two includes that reach up.
#   cmake -DSOURCE_DIR=<project> -P layer_includes_test.cmake
set(fixture "${SOURCE_DIR}/tests/fixtures/layers")
file(GLOB_RECURSE files RELATIVE "${fixture}" "${fixture}/*")
list(SORT files)
list(JOIN files "," files)
execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${fixture} -DLAYERS=low,mid,high
  -DFILES=${files} -P "${SOURCE_DIR}/cmake/LayerIncludes.cmake"
  RESULT_VARIABLE result ERROR_VARIABLE output)
string(REGEX MATCHALL "[a-z_/]+\\.[a-z]+: #[^\n]*" named "${output}")
set(expected "low/angled.cpp: #  include <mid/b.h>" "low/reaches_up.h: #include \"high/a.h\"")
if(result EQUAL 0 OR NOT named STREQUAL expected)
  message(FATAL_ERROR "expected a failure naming\n  ${expected}\ngot (exit ${result}):\n${output}")
endif()

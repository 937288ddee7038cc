# Read by ctest before it runs the tests (TEST_INCLUDE_FILES): how many GL tests may run at
# once: one for every two cores this process may run on (nproc honours its CPU affinity, so
# `taskset -c 2,3 ctest ...` counts two), and at least two. Each draws with llvmpipe and keeps
# about two cores busy; the rest of its time goes to starting Xvfb and programs and to writing
# files. Measured on 15 cores: 48 s with 7 at a time, 62 s with 15, 105 s one at a time; on two
# cores: 83 s with 2, 85 s with 3, 147 s with 1. JUBILEE_GL_SLOTS=N sets the number. The slots
# go to ctest as a resource file written in this build's tests folder (GL_SLOTS_FILE); each GL
# test asks for one (RESOURCE_GROUPS gl:1).
if("$ENV{JUBILEE_GL_SLOTS}" MATCHES "^[1-9][0-9]*$")
  set(slots "$ENV{JUBILEE_GL_SLOTS}")
else()
  execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT cores MATCHES "^[0-9]+$")
    set(cores 2)
  endif()
  math(EXPR slots "${cores} / 2")
  if(slots LESS 2)
    set(slots 2)
  endif()
endif()
set(CTEST_RESOURCE_SPEC_FILE "${GL_SLOTS_FILE}")
file(WRITE "${CTEST_RESOURCE_SPEC_FILE}"
  "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"gl\": [{\"id\": \"0\", \"slots\": ${slots}}]}]}\n")

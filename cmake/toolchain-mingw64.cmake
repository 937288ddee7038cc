# Cross-compiles for Windows x64 with Debian's MinGW-w64, posix thread model (GCC 12's win32
# model has no std::thread). The static libraries come from tools/deps/windows.sh, run once per
# configure: it builds them the first time and then prints the cached prefix. Setting
# JUBILEE_WIN_DEPS in the environment names a prefix instead.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(JUBILEE_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${JUBILEE_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JUBILEE_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${JUBILEE_TRIPLE}-windres)

# The environment carries the prefix into CMake's own test projects, which read this file again.
if(NOT DEFINED ENV{JUBILEE_WIN_DEPS})
  execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../tools/deps/windows.sh"
    OUTPUT_VARIABLE prefix OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "the Windows libraries could not be built (tools/deps/windows.sh)")
  endif()
  set(ENV{JUBILEE_WIN_DEPS} "${prefix}")
endif()
set(JUBILEE_WIN_DEPS "$ENV{JUBILEE_WIN_DEPS}")

set(CMAKE_FIND_ROOT_PATH "${JUBILEE_WIN_DEPS}" /usr/${JUBILEE_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only: the programs must import nothing but Windows' own DLLs.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

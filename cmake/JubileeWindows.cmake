# The Windows build (MinGW-w64 cross compile, see cmake/toolchain-mingw64.cmake).
# jubilee_windows_libraries(): the static libraries in ${JUBILEE_WIN_DEPS} as the same targets
#   the Linux build finds (Irrlicht::Irrlicht, PkgConfig::SDL2, PkgConfig::SDL2_MIXER).
# jubilee_windows_programs(): resources, static linking and the folder beside the programs:
#   data/ copied from the native build (${JUBILEE_NATIVE_BUILD}, which the tools run in, made
#   first if needed) and the icon packed there.

# One static library of the prefix as an imported target; `links` what it needs after it.
function(_jubilee_static_library target library includes definitions links)
  set(path "${JUBILEE_WIN_DEPS}/lib/${library}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing: run tools/deps/windows.sh")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION "${path}")
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${includes})
  set_property(TARGET ${target} PROPERTY INTERFACE_COMPILE_DEFINITIONS ${definitions})
  set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${links})
endfunction()

macro(jubilee_windows_libraries)
  set(deps "${JUBILEE_WIN_DEPS}")
  find_package(OpenGL REQUIRED)
  # Debian's MinGW zlib comes with a DLL import library too: take the static one.
  set(ZLIB_LIBRARY "/usr/${JUBILEE_TRIPLE}/lib/libz.a" CACHE FILEPATH "static zlib")
  find_package(ZLIB REQUIRED)
  find_package(PNG REQUIRED)
  _jubilee_static_library(jubilee_win_jpeg libjpeg.a "" "" "")
  _jubilee_static_library(jubilee_win_bz2 libbz2.a "" "" "")
  _jubilee_static_library(Irrlicht::Irrlicht libIrrlicht.a "${deps}/include/irrlicht" _IRR_STATIC_LIB_
    "PNG::PNG;jubilee_win_jpeg;jubilee_win_bz2;ZLIB::ZLIB;OpenGL::GL;gdi32;winmm")
  # SDL's own main is not used: the programs' main is the entry point.
  _jubilee_static_library(PkgConfig::SDL2 libSDL2.a "${deps}/include/SDL2" SDL_MAIN_HANDLED
    "user32;gdi32;winmm;imm32;ole32;oleaut32;version;uuid;advapi32;setupapi;shell32")
  _jubilee_static_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a "${deps}/include/SDL2" "" PkgConfig::SDL2)
  set(THREADS_PREFER_PTHREAD_FLAG ON)
  find_package(Threads REQUIRED)
endmacro()

function(jubilee_windows_programs)
  set(native "${JUBILEE_NATIVE_BUILD}")
  # The generators run here, so data/ and the icon come from the native build, made first.
  add_custom_target(native_data
    COMMAND sh -c "test -f '${native}/CMakeCache.txt' || cmake -S '${PROJECT_SOURCE_DIR}' -B '${native}' -DCMAKE_BUILD_TYPE=RelWithDebInfo"
    COMMAND ${CMAKE_COMMAND} --build "${native}" --target data icons
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/data"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${native}/data" "${CMAKE_BINARY_DIR}/data"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${native}/icons/jubilee.ico" "${CMAKE_BINARY_DIR}/jubilee.ico"
    BYPRODUCTS "${CMAKE_BINARY_DIR}/jubilee.ico"
    VERBATIM USES_TERMINAL)

  string(REPLACE "." "," version_commas "${PROJECT_VERSION}")
  set(JUBILEE_VERSION_COMMAS "${version_commas},0")
  foreach(program jubilee jubilee-capture)
    set(JUBILEE_PROGRAM "${program}")
    set(JUBILEE_MANIFEST "${PROJECT_SOURCE_DIR}/packaging/windows/jubilee.manifest")
    set(JUBILEE_ICON "${CMAKE_BINARY_DIR}/jubilee.ico")
    configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/jubilee.rc.in"
      "${CMAKE_BINARY_DIR}/${program}.rc" @ONLY)
    target_sources(${program} PRIVATE "${CMAKE_BINARY_DIR}/${program}.rc")
    set_source_files_properties("${CMAKE_BINARY_DIR}/${program}.rc" PROPERTIES
      OBJECT_DEPENDS "${CMAKE_BINARY_DIR}/jubilee.ico;${JUBILEE_MANIFEST}")
    target_compile_definitions(${program} PRIVATE JUBILEE_VERSION="${PROJECT_VERSION}")
    # Everything static: the program imports Windows' own DLLs and nothing else.
    target_link_options(${program} PRIVATE -static -static-libgcc -static-libstdc++)
    add_dependencies(${program} native_data)
  endforeach()
  # The player is a windowed program with no console; the capture tool keeps its console output.
  target_link_options(jubilee PRIVATE -mwindows)

  # What ./release puts beside the programs in the Windows archive.
  # (README.txt: written by the native build's docgen, build/packaging/windows-README.txt.)
  file(REMOVE_RECURSE "${CMAKE_BINARY_DIR}/licenses")
  file(GLOB licenses "${JUBILEE_WIN_DEPS}/licenses/*" "${JUBILEE_WIN_DEPS}/VERSIONS")
  file(COPY ${licenses} DESTINATION "${CMAKE_BINARY_DIR}/licenses")
endfunction()

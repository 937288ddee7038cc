# Finds the Irrlicht engine, which ships neither a pkg-config nor a CMake file.
# Defines Irrlicht_FOUND and the imported target Irrlicht::Irrlicht (headers as SYSTEM).
# A static libIrrlicht.a (found first on CMAKE_PREFIX_PATH, as the portable build arranges)
# brings the libraries it calls itself along.
find_path(Irrlicht_INCLUDE_DIR irrlicht.h PATH_SUFFIXES irrlicht)
find_library(Irrlicht_LIBRARY NAMES Irrlicht)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Irrlicht REQUIRED_VARS Irrlicht_LIBRARY Irrlicht_INCLUDE_DIR)

if(Irrlicht_FOUND AND NOT TARGET Irrlicht::Irrlicht)
  add_library(Irrlicht::Irrlicht UNKNOWN IMPORTED)
  set_target_properties(Irrlicht::Irrlicht PROPERTIES
    IMPORTED_LOCATION "${Irrlicht_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${Irrlicht_INCLUDE_DIR}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${Irrlicht_INCLUDE_DIR}")
  if(Irrlicht_LIBRARY MATCHES "\\.a$")
    find_package(OpenGL REQUIRED)
    find_package(X11 REQUIRED)
    find_package(PNG REQUIRED)
    find_package(JPEG REQUIRED)
    find_package(ZLIB REQUIRED)
    find_package(BZip2 REQUIRED)
    set_property(TARGET Irrlicht::Irrlicht PROPERTY INTERFACE_LINK_LIBRARIES
      OpenGL::GL X11::Xxf86vm X11::X11 PNG::PNG JPEG::JPEG BZip2::BZip2 ZLIB::ZLIB)
  endif()
endif()
mark_as_advanced(Irrlicht_INCLUDE_DIR Irrlicht_LIBRARY)

# The version both programs print, the install layout, and the Debian package.
#   cmake --install build [--prefix P]   P/bin/jubilee, P/bin/jubilee-capture, P/share/jubilee/data,
#                                        desktop entry, icons, manual page, copyright
#   cd build && cpack -G DEB             build/jubilee_<version>_amd64.deb: the same files under
#                                        /usr, the programs in /usr/games
# ./release drives both and adds the portable archive, a video and a contact sheet.
# The programs find their data from their own real path at run time (platform/data_folder.h),
# so nothing here compiles a path into them.

foreach(program jubilee jubilee-capture)
  target_compile_definitions(${program} PRIVATE JUBILEE_VERSION="${PROJECT_VERSION}")
endforeach()

set(JUBILEE_MAINTAINER "rOOv <roov@example.org>" CACHE STRING
  "Maintainer named in the Debian package and its changelog")

# Files made from the sources in packaging/: compressed as Debian wants them, without
# timestamps, so that two builds give the same bytes.
set(pkg_src "${PROJECT_SOURCE_DIR}/packaging")
set(pkg_out "${CMAKE_BINARY_DIR}/packaging")
# The documents that list options and keys are written by docgen from the programs' tables.
configure_file("${pkg_src}/changelog.in" "${pkg_out}/changelog" @ONLY)
foreach(doc "jubilee.6.in:jubilee.6" "README.txt.in:README.txt" "windows/README.txt.in:windows-README.txt")
  string(REPLACE ":" ";" doc "${doc}")
  list(GET doc 0 in)
  list(GET doc 1 out)
  add_custom_command(OUTPUT "${pkg_out}/${out}"
    COMMAND docgen "${pkg_src}/${in}" "${pkg_out}/${out}" "${PROJECT_VERSION}"
    DEPENDS docgen "${pkg_src}/${in}" VERBATIM)
  list(APPEND generated_docs "${pkg_out}/${out}")
endforeach()
add_custom_command(OUTPUT "${pkg_out}/jubilee.6.gz" "${pkg_out}/changelog.gz"
  COMMAND gzip -9nf -k "${pkg_out}/jubilee.6" "${pkg_out}/changelog"
  COMMAND ${CMAKE_COMMAND} -E create_symlink jubilee.6.gz "${pkg_out}/jubilee-capture.6.gz"
  # gzip gives each .gz its source's time stamp, which would leave the outputs never newer
  # than their inputs and the rule running on every build.
  COMMAND ${CMAKE_COMMAND} -E touch "${pkg_out}/jubilee.6.gz" "${pkg_out}/changelog.gz"
  DEPENDS "${pkg_out}/jubilee.6" "${pkg_out}/changelog" VERBATIM)
add_custom_target(packaging_files ALL DEPENDS "${pkg_out}/jubilee.6.gz" "${pkg_out}/changelog.gz" ${generated_docs})

# Everything but the programs goes into both layouts; the programs go to bin/ for a plain
# install and to games/ for the package (a component only the package asks for).
install(TARGETS jubilee jubilee-capture RUNTIME DESTINATION bin COMPONENT programs)
install(TARGETS jubilee jubilee-capture RUNTIME DESTINATION games COMPONENT games EXCLUDE_FROM_ALL)
install(DIRECTORY "${JUBILEE_DATA_DIR}/" DESTINATION share/jubilee/data COMPONENT data)
install(FILES "${pkg_src}/jubilee.desktop" DESTINATION share/applications COMPONENT data)
get_property(icon_sizes GLOBAL PROPERTY JUBILEE_ICON_SIZES)
foreach(size IN LISTS icon_sizes)
  install(FILES "${CMAKE_BINARY_DIR}/icons/${size}x${size}/jubilee.png"
    DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT data)
endforeach()
install(FILES "${pkg_out}/jubilee.6.gz" "${pkg_out}/jubilee-capture.6.gz"
  DESTINATION share/man/man6 COMPONENT data)
install(FILES "${pkg_src}/copyright" "${pkg_out}/changelog.gz"
  DESTINATION share/doc/jubilee COMPONENT data)

set(CPACK_PACKAGE_NAME jubilee)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR rOOv)
set(CPACK_PACKAGE_CONTACT "${JUBILEE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running real-time audiovisual demo")
set(CPACK_PACKAGE_DESCRIPTION [[
jubilee plays a fixed show of a little over three minutes to its own
synthesised music: typed title texts, a logo drawn as a cloud of points, seven
short 3D scenes and closing credits, with a cloud of soft puffs that flares at
every hand-over.
It needs an OpenGL driver.

jubilee-capture renders the same show on a fixed clock to stills or a video.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/;/\\\\.git/")
set(CPACK_COMPONENTS_ALL games data)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${JUBILEE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "ffmpeg, xvfb")
include(CPack)

# The Debian package: `cpack -G DEB` in a build folder configured with
# -DCMAKE_INSTALL_PREFIX=/usr writes vorthalune_<version>_<arch>.deb with the
# installed layout (cmake/Install.cmake) below /usr. The program reads its
# data from the prefix it was configured with, so a package of a build for
# another prefix is refused (cmake/PackagingCheck.cmake). The run-time
# dependencies come from dpkg-shlibdeps on the program and the codec library.
include_guard(GLOBAL)

set(CPACK_PACKAGE_NAME vorthalune)
set(CPACK_PACKAGE_VENDOR "Vorthalune")
set(CPACK_PACKAGE_CONTACT "Vorthalune maintainers <vorthalune@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION "Twelve scenes drawn into an 80 by 50 true-colour bitmap, each pixel one
terminal cell, with a tracker-module soundtrack. Plays in any terminal;
records asciicast files and PNG pictures without one.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only the program's component (the build folder, project, component, folder).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};${VT_INSTALL_COMPONENT};/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_VT_CONFIGURED_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackagingCheck.cmake)
include(CPack)

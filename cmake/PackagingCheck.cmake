# Read by cpack: a package installs below CPACK_PACKAGING_INSTALL_PREFIX, so
# the build must have been configured for that prefix, where the program
# looks for its data and codec library.
if(NOT CPACK_VT_CONFIGURED_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
  message(FATAL_ERROR "This build was configured for ${CPACK_VT_CONFIGURED_PREFIX}; a package installs into "
    "${CPACK_PACKAGING_INSTALL_PREFIX}. Configure a build folder with "
    "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX} for the package.")
endif()

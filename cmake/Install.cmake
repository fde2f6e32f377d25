# The install rules: the installed layout below CMAKE_INSTALL_PREFIX, all in
# the component "vorthalune" (the only one; tests, benchmarks and tools
# install nothing). DESTDIR stages it for a package.
#   bin/vorthalune                      the program
#   lib/vorthalune/libCorvaneEx.so      the codec library, loaded by path
#   lib/vorthalune/libVorthaluneVideo.so  the video writer, loaded by --video
#   share/vorthalune/gfx/               the pictures and the archive
#   share/vorthalune/vorthalune.it      the module
#   share/man/man6/vorthalune.6         the manual page
include_guard(GLOBAL)

set(VT_INSTALL_COMPONENT vorthalune)

install(TARGETS vorthalune RUNTIME DESTINATION ${VT_INSTALL_BIN_SUBDIR} COMPONENT ${VT_INSTALL_COMPONENT})
install(TARGETS CorvaneEx VorthaluneVideo LIBRARY DESTINATION ${VT_INSTALL_LIB_SUBDIR} COMPONENT ${VT_INSTALL_COMPONENT})
# The generated pictures and glyph pictures (show_pictures, show_fonts) and
# the archive (show_archive), as the build writes them into the show folder.
install(DIRECTORY ${VT_SHOW_GFX_DIR} DESTINATION ${VT_INSTALL_DATA_SUBDIR} COMPONENT ${VT_INSTALL_COMPONENT}
  FILES_MATCHING PATTERN "*.tga" PATTERN "*.gfx")
install(FILES ${VT_SHOW_DIR}/vorthalune.it DESTINATION ${VT_INSTALL_DATA_SUBDIR}
  COMPONENT ${VT_INSTALL_COMPONENT})
get_property(VT_MAN_PAGE GLOBAL PROPERTY VT_MAN_PAGE)
install(FILES ${VT_MAN_PAGE} DESTINATION ${VT_INSTALL_MAN_SUBDIR} COMPONENT ${VT_INSTALL_COMPONENT})

# What "cmake --install" puts under its prefix: the host programs of
# cmake/host-programs.txt (one name a line; ./run reads the same list), a
# manual page for each (every man/*.1), the example register files, the
# users' README (doc/README.md) with its pictures and the LICENSE. Test
# programs are never installed.
include(GNUInstallDirs)

install(TARGETS ${TEXTPAL_HOST_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

file(GLOB TEXTPAL_MAN_PAGES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/man/*.1)
install(FILES ${TEXTPAL_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

file(GLOB TEXTPAL_EXAMPLES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*.vga ${CMAKE_SOURCE_DIR}/examples/*.ega)
install(FILES ${TEXTPAL_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/textpal)

install(FILES ${CMAKE_SOURCE_DIR}/doc/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/doc/pictures DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")

# What scripts/package-deb takes: the programs (for the install above) and
# their dynamically linked twins, which the package holds instead.
list(TRANSFORM TEXTPAL_HOST_PROGRAMS APPEND _dynamic OUTPUT_VARIABLE TEXTPAL_DYNAMIC_PROGRAMS)
add_custom_target(package_programs)
add_dependencies(package_programs ${TEXTPAL_HOST_PROGRAMS} ${TEXTPAL_DYNAMIC_PROGRAMS})

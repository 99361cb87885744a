# Installing and packaging: the manual page beside the program (which
# app/CMakeLists.txt installs into bin/), and a Debian package built by CPack
# (`cpack -G DEB` or the `package` target in the build directory).
#
# The manual page is installed gzipped, as Debian wants it
# (share/man/man1/quorvex.1.gz), and plain where no gzip is at hand.

set(QUORVEX_MANPAGE ${PROJECT_SOURCE_DIR}/doc/quorvex.1)
set(QUORVEX_MANDIR ${CMAKE_INSTALL_MANDIR}/man1)

find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  # -n keeps the name and time stamp out of the header, so the package is the
  # same byte for byte from one build to the next.
  set(manpage_copy ${PROJECT_BINARY_DIR}/doc/quorvex.1)
  add_custom_command(
    OUTPUT ${manpage_copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEX_MANPAGE} ${manpage_copy}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${manpage_copy}
    DEPENDS ${QUORVEX_MANPAGE}
    COMMENT "Compressing the manual page quorvex.1"
    VERBATIM)
  add_custom_target(quorvex_manpage ALL DEPENDS ${manpage_copy}.gz)
  install(FILES ${manpage_copy}.gz DESTINATION ${QUORVEX_MANDIR})
else()
  install(FILES ${QUORVEX_MANPAGE} DESTINATION ${QUORVEX_MANDIR})
endif()

set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VENDOR "The Quorvex project")
set(CPACK_PACKAGE_CONTACT "Quorvex developers <quorvex@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Field Day contact logger for the text terminal")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quorvex)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

# The package holds the manual page and the program built for it (component
# package, printing through CUPS), not the build's own program.
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};package;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description below the summary line; CPack indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "One operator types each radio contact of an amateur-radio Field Day station:\n\
call sign and exchange; the time and date are stamped automatically and the\n\
band/mode is kept or picked from a list of 44. Every contact is appended at\n\
once to quorvex.log in the current directory. Search mode finds and deletes\n\
contacts; the Field Day report prints with per-band/mode counts and totals.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# dpkg-shlibdeps (package dpkg-dev) reads the libraries the binary really
# needs; without it the list is the one a build on Debian 12 needs.
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libcups2 (>= 1.7.0), libgcc-s1 (>= 3.0), libncursesw6 (>= 6), libstdc++6 (>= 12), libtinfo6 (>= 6)")
endif()

include(CPack)

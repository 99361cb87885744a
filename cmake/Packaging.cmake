# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and packaging: the manual pages and the documentation beside the
# programs (each program's CMakeLists.txt installs it into bin/, and the
# programs' modules, fieldday/serve quorvex-fd's HTTP module and app the
# logger's radio module, go into the package's own lib/TRIPLET/quorvex/), and
# a Debian package built by CPack (`cpack -G DEB` or the `package` target in
# the build directory).
#
# Every manual page in doc/ (doc/NAME.SECTION) is installed into
# share/man/manSECTION/. The documentation directory share/doc/quorvex/ gets
# the copyright file (machine-readable, cmake/debian/copyright.in), the
# upstream changelog (CHANGELOG.md) and the package's own changelog, whose
# version and date come from the newest entry of CHANGELOG.md. Manual pages
# and changelogs are installed gzipped, as Debian wants them, and plain where
# no gzip is at hand.

set(QUORVEX_MAINTAINER "Quorvex maintainers <maintainers@quorvex.org>")
set(QUORVEX_COPYRIGHT "2026 the Quorvex project")

set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUORVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(QUORVEX_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(QUORVEX_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
set(QUORVEX_DEBIAN_DIR ${PROJECT_BINARY_DIR}/debian)

# --- the newest entry of CHANGELOG.md: "## VERSION - YYYY-MM-DD" ---
set(QUORVEX_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVEX_CHANGELOG})
file(STRINGS ${QUORVEX_CHANGELOG} changelog_headings REGEX "^## ")
# "## Unreleased" above it gathers what the next release brings.
list(FILTER changelog_headings EXCLUDE REGEX "^## Unreleased$")
list(GET changelog_headings 0 newest_entry)
if(NOT newest_entry MATCHES "^## ([^ ]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
  message(FATAL_ERROR "CHANGELOG.md: the newest entry \"${newest_entry}\" is not \"## VERSION - YYYY-MM-DD\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md: the newest entry is for ${CMAKE_MATCH_1}; add one for ${PROJECT_VERSION}")
endif()
set(QUORVEX_RELEASE_DATE ${CMAKE_MATCH_2})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C date -u -R -d "${QUORVEX_RELEASE_DATE} 00:00:00"
  OUTPUT_VARIABLE QUORVEX_RELEASE_DATE_RFC2822
  OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE date_result)
if(NOT date_result EQUAL 0)
  message(FATAL_ERROR "date cannot turn the release date ${QUORVEX_RELEASE_DATE} into a changelog date")
endif()

# --- installed compressed ---
find_program(GZIP_PROGRAM gzip)
# quorvex_install_compressed(SOURCE NAME DESTINATION): installs SOURCE as
# DESTINATION/NAME.gz, or as DESTINATION/NAME where gzip is missing. -9 -n
# keeps the name and time stamp out of the header, so the file is the same
# byte for byte from one build to the next.
function(quorvex_install_compressed source name destination)
  if(NOT GZIP_PROGRAM)
    install(FILES ${source} DESTINATION ${destination} RENAME ${name})
    return()
  endif()
  set(copy_dir ${PROJECT_BINARY_DIR}/compressed/${destination})
  add_custom_command(
    OUTPUT ${copy_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${copy_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy_dir}/${name}
    COMMAND ${GZIP_PROGRAM} -9 -n -f ${copy_dir}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${destination}/${name}"
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QUORVEX_COMPRESSED_FILES ${copy_dir}/${name}.gz)
  install(FILES ${copy_dir}/${name}.gz DESTINATION ${destination})
endfunction()

file(GLOB QUORVEX_MANPAGES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/doc/*.[1-9])
foreach(page ${QUORVEX_MANPAGES})
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE ".*\\." "" section ${name})
  quorvex_install_compressed(${page} ${name} ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${QUORVEX_DEBIAN_DIR}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.Debian.in ${QUORVEX_DEBIAN_DIR}/changelog.Debian @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides.in ${QUORVEX_DEBIAN_DIR}/lintian-overrides @ONLY)
install(FILES ${QUORVEX_DEBIAN_DIR}/copyright DESTINATION ${QUORVEX_DOCDIR})
quorvex_install_compressed(${QUORVEX_CHANGELOG} changelog ${QUORVEX_DOCDIR})
quorvex_install_compressed(${QUORVEX_DEBIAN_DIR}/changelog.Debian changelog.Debian ${QUORVEX_DOCDIR})
install(FILES ${QUORVEX_DEBIAN_DIR}/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME ${CPACK_PACKAGE_NAME})

get_property(compressed GLOBAL PROPERTY QUORVEX_COMPRESSED_FILES)
if(compressed)
  add_custom_target(quorvex_compressed_docs ALL DEPENDS ${compressed})
endif()

# --- the Debian package ---
set(CPACK_PACKAGE_VENDOR "The Quorvex project")
set(CPACK_PACKAGE_CONTACT "${QUORVEX_MAINTAINER}")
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
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description below the summary line; CPack indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "One operator types each radio contact of an amateur-radio Field Day station:\n\
call sign and exchange; the time and date are stamped automatically and the\n\
band/mode is kept or picked from a list of 44. Every contact is appended at\n\
once to quorvex.log in the current directory. Search mode finds and deletes\n\
contacts; the Field Day report prints with per-band/mode counts and totals.\n\
quorvex-fd turns one or more logs into the Field Day entry: check, score,\n\
Cabrillo, ADIF and the dupe sheet.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The folders made by the install, 0755 whatever the umask of the build; the
# programs without the sections a stripped Debian binary leaves out.
set(CPACK_QUORVEX_OBJCOPY "${CMAKE_OBJCOPY}")
set(CPACK_PRE_BUILD_SCRIPTS
  ${PROJECT_SOURCE_DIR}/cmake/debian/staging-permissions.cmake
  ${PROJECT_SOURCE_DIR}/cmake/debian/staging-sections.cmake)

# dpkg-shlibdeps (package dpkg-dev, with file to find the binaries) reads the
# libraries that every installed program and library really needs; without
# it the list is the one a build on Debian 12 needs.
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
find_program(FILE_PROGRAM file)
if(DPKG_SHLIBDEPS_PROGRAM AND FILE_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # quorvex-fd reads the time-zone database, which no library of it names.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "tzdata")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libcups2 (>= 1.7.0), libcpp-httplib0.11 (>= 0.11), libdate-tz3 (>= 3.0), libgcc-s1 (>= 3.0), libasound2 (>= 1.2), libhamlib4 (>= 4.5), libncursesw6 (>= 6), libstdc++6 (>= 12), libtinfo6 (>= 6), libtomlplusplus3 (>= 3.3), tzdata")
endif()

include(CPack)

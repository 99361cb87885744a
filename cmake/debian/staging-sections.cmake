# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on its staging tree before it builds the package: removes the
# .comment and .note sections from every installed program and the programs'
# modules, as Debian's own stripping does (CPack's strip leaves them).
file(GLOB programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
file(GLOB_RECURSE modules "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/*.so")
list(APPEND programs ${modules})
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${CPACK_QUORVEX_OBJCOPY}" --remove-section=.comment --remove-section=.note "${program}"
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "objcopy could not remove the unneeded sections of ${program}")
  endif()
endforeach()

# Run by CPack on the staged files: strips the programs as Debian's own packaging does,
# dropping also the compiler's .comment notes that a plain strip keeps.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
if(NOT programs)
    message(FATAL_ERROR "no programs staged to strip")
endif()
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded ${programs}
                COMMAND_ERROR_IS_FATAL ANY)

# varden_file_version_resource(<target> MAJOR <n> MINOR <n> FILE_NAME <name> DESCRIPTION <text>)
# Gives a Windows library a version resource (compiled by windres) of version MAJOR.MINOR: the
# form its version record takes on Windows, where Linux builds embed an ELF note instead.
function(varden_file_version_resource target)
    cmake_parse_arguments(ARG "" "MAJOR;MINOR;FILE_NAME;DESCRIPTION" "" ${ARGN})
    set(VERSION_MAJOR ${ARG_MAJOR})
    set(VERSION_MINOR ${ARG_MINOR})
    set(FILE_NAME ${ARG_FILE_NAME})
    set(DESCRIPTION ${ARG_DESCRIPTION})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/src/core/drivers/file_version.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()

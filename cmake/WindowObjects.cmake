# Every file of the window compiled for Windows, to objects only. No Qt for Windows can be
# linked here, but Debian's Qt headers serve the compiler, so a mistake in the window's
# Windows-only code (console control events, the local data folder, the console's progress
# line, ...) fails this build. moc and the resources are left out: only a link needs them.
set(VARDEN_HOST_QT_INCLUDE_DIR /usr/include/x86_64-linux-gnu/qt6
    CACHE PATH "Qt 6 headers the window's files are compiled against for Windows")
set(VARDEN_HOST_SQLITE_HEADER /usr/include/sqlite3.h
    CACHE FILEPATH "SQLite's header for the window's files compiled for Windows")
set(VARDEN_HOST_LIBPQ_INCLUDE_DIR /usr/include/postgresql
    CACHE PATH "libpq's headers for the window's files compiled for Windows")

foreach(header ${VARDEN_HOST_QT_INCLUDE_DIR}/QtWidgets/QWidget ${VARDEN_HOST_SQLITE_HEADER}
        ${VARDEN_HOST_LIBPQ_INCLUDE_DIR}/libpq-fe.h)
    if(NOT EXISTS ${header})
        message(FATAL_ERROR "${header} is missing: the window's files cannot be compiled for "
                            "Windows (Debian packages qt6-base-dev, "
                            "libsqlite3-dev, libpq-dev)")
    endif()
endforeach()

file(GLOB_RECURSE window_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/gui/*.cpp)
# The POSIX signals' file; its Windows counterpart stays.
list(REMOVE_ITEM window_sources ${PROJECT_SOURCE_DIR}/src/gui/termination_signals.cpp)

# SQLite's header alone, not the host's whole /usr/include beside MinGW's C library.
set(sqlite_header_dir ${CMAKE_BINARY_DIR}/window_objects_include)
file(MAKE_DIRECTORY ${sqlite_header_dir})
file(CREATE_LINK ${VARDEN_HOST_SQLITE_HEADER} ${sqlite_header_dir}/sqlite3.h SYMBOLIC)

add_library(window_objects OBJECT ${window_sources})
target_include_directories(window_objects PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(window_objects SYSTEM PRIVATE
    ${VARDEN_HOST_QT_INCLUDE_DIR} ${VARDEN_HOST_QT_INCLUDE_DIR}/QtCore
    ${VARDEN_HOST_QT_INCLUDE_DIR}/QtGui ${VARDEN_HOST_QT_INCLUDE_DIR}/QtWidgets
    ${sqlite_header_dir} ${VARDEN_HOST_LIBPQ_INCLUDE_DIR})
# What Qt's own CMake gives a Windows target of these modules.
target_compile_definitions(window_objects PRIVATE
    QT_NO_KEYWORDS QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB
    UNICODE _UNICODE WIN32 MINGW_HAS_SECURE_API=1)

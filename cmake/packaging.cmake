# Installation and the two Debian packages, made by CPack (`./dev package`):
#   varden-control-panel    the executable, its desktop entry, icons, man page, licence, changelog
#   varden-simulated-bench  the three simulated driver libraries, the bench model and the
#                           varden-bench command that steers it
# The executable lives in a private folder with a link in /usr/bin; the panel looks for driver
# libraries beside itself first (it resolves the link), then in LD_LIBRARY_PATH and the system
# library folders. The bench package puts its libraries into that private folder, so with the
# bench installed the bench is used, and without it real drivers in a system folder are.

include(GNUInstallDirs)
set(VARDEN_PACKAGE_NAME varden-control-panel)
set(VARDEN_BENCH_PACKAGE_NAME varden-simulated-bench)
set(VARDEN_PRIVATE_DIR lib/${VARDEN_PACKAGE_NAME})
set(VARDEN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VARDEN_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${VARDEN_PACKAGING_OUT})

# The panel.
install(TARGETS VardenControlPanel RUNTIME DESTINATION ${VARDEN_PRIVATE_DIR} COMPONENT panel)
file(CREATE_LINK ../${VARDEN_PRIVATE_DIR}/VardenControlPanel
     ${VARDEN_PACKAGING_OUT}/VardenControlPanel SYMBOLIC)
install(FILES ${VARDEN_PACKAGING_OUT}/VardenControlPanel DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT panel)
install(FILES ${VARDEN_PACKAGING_DIR}/varden-control-panel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT panel)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${VARDEN_PACKAGING_DIR}/icons/${size}x${size}/varden-control-panel.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT panel)
endforeach()

# The man page carries the version of this build; the changelog that of the package. Both are
# compressed as Debian keeps them (gzip -9n: no name or time inside, so builds are the same).
file(READ ${PROJECT_SOURCE_DIR}/docs/VardenControlPanel.1 VARDEN_MAN_PAGE)
string(REGEX REPLACE "\"Varden Control Panel [0-9.]+\"" "\"Varden Control Panel ${PROJECT_VERSION}\""
       VARDEN_MAN_PAGE "${VARDEN_MAN_PAGE}")
file(WRITE ${VARDEN_PACKAGING_OUT}/VardenControlPanel.1 "${VARDEN_MAN_PAGE}")
file(READ ${PROJECT_SOURCE_DIR}/docs/varden-bench.1 VARDEN_BENCH_MAN_PAGE)
string(REGEX REPLACE "\"Varden Control Panel [0-9.]+\"" "\"Varden Control Panel ${PROJECT_VERSION}\""
       VARDEN_BENCH_MAN_PAGE "${VARDEN_BENCH_MAN_PAGE}")
file(WRITE ${VARDEN_PACKAGING_OUT}/varden-bench.1 "${VARDEN_BENCH_MAN_PAGE}")
configure_file(${VARDEN_PACKAGING_DIR}/changelog ${VARDEN_PACKAGING_OUT}/changelog @ONLY)
set(VARDEN_COMPRESSED_DOCS
    ${VARDEN_PACKAGING_OUT}/VardenControlPanel.1.gz ${VARDEN_PACKAGING_OUT}/varden-bench.1.gz
    ${VARDEN_PACKAGING_OUT}/changelog.gz)
add_custom_command(
    OUTPUT ${VARDEN_COMPRESSED_DOCS}
    COMMAND gzip -9nf -k VardenControlPanel.1 varden-bench.1 changelog
    DEPENDS ${VARDEN_PACKAGING_OUT}/VardenControlPanel.1 ${VARDEN_PACKAGING_OUT}/varden-bench.1
            ${VARDEN_PACKAGING_OUT}/changelog
    WORKING_DIRECTORY ${VARDEN_PACKAGING_OUT}
    COMMENT "Compressing the man page and the changelog")
add_custom_target(package_docs ALL DEPENDS ${VARDEN_COMPRESSED_DOCS})
install(FILES ${VARDEN_PACKAGING_OUT}/VardenControlPanel.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT panel)

# The bench: driver libraries and the bench model they share, in the panel's private folder.
install(TARGETS varden_bench sim_lamp_driver sim_meter_driver sim_led_driver
        LIBRARY DESTINATION ${VARDEN_PRIVATE_DIR} COMPONENT bench)
install(FILES ${PROJECT_SOURCE_DIR}/docs/bench.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${VARDEN_BENCH_PACKAGE_NAME} COMPONENT bench)
# The command that steers the bench of a running panel, with its man page.
install(TARGETS varden-bench RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT bench)
install(FILES ${VARDEN_PACKAGING_OUT}/varden-bench.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT bench)

# Licence and changelog in each package's documentation folder.
foreach(component_and_name panel:${VARDEN_PACKAGE_NAME} bench:${VARDEN_BENCH_PACKAGE_NAME})
    string(REPLACE ":" ";" pair ${component_and_name})
    list(GET pair 0 component)
    list(GET pair 1 name)
    install(FILES ${VARDEN_PACKAGING_DIR}/copyright ${VARDEN_PACKAGING_OUT}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${name} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VARDEN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Varden Control Panel developers")
set(CPACK_PACKAGE_CONTACT "Varden Control Panel developers <control-panel@varden.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_ALL panel bench)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://varden.example/control-panel")

set(CPACK_DEBIAN_PANEL_PACKAGE_NAME ${VARDEN_PACKAGE_NAME})
set(CPACK_COMPONENT_PANEL_DESCRIPTION
   "Control panel for microscope illumination and its power meter
Watches and commands a lamp or LED light source, reads and sets the optical
power meter, records how stable the output stays under closed-loop feedback,
captures power tables over intensity levels, magnifications and filter sets,
downloads the meter's stored readings and exports all of it as comma-separated
files. The instruments are reached through their driver libraries; install
varden-simulated-bench to run the panel without instruments.")
set(CPACK_DEBIAN_PANEL_PACKAGE_SUGGESTS ${VARDEN_BENCH_PACKAGE_NAME})

set(CPACK_DEBIAN_BENCH_PACKAGE_NAME ${VARDEN_BENCH_PACKAGE_NAME})
set(CPACK_COMPONENT_BENCH_DESCRIPTION
   "Simulated instruments for the Varden control panel
A lamp source, an LED source and an optical power meter simulated in software,
installed as the three driver libraries the control panel loads, for training
and demonstrations without instruments attached. The varden-bench command
plugs, unplugs, silences, fades and faults them while the panel runs.")
set(CPACK_DEBIAN_BENCH_PACKAGE_ENHANCES ${VARDEN_PACKAGE_NAME})

include(CPack)

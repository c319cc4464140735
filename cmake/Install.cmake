# What `cmake --install` puts where, and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

set(QUILL_APP_ID io.github.quillora.quillora)
set(QUILL_DATA ${PROJECT_SOURCE_DIR}/data)
set(QUILL_GENERATED ${PROJECT_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${QUILL_GENERATED})

install(TARGETS quillora-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(QUILL_BUILD_QT)
  install(TARGETS quillora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The data folder: the programs find it to know they are installed (base/FileLocations).
install(FILES ${QUILL_DATA}/quillora-icon.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/quillora)
# The example recipes, for File > Open example.
file(GLOB QUILL_EXAMPLES ${PROJECT_SOURCE_DIR}/examples/*.ini ${PROJECT_SOURCE_DIR}/examples/*.curve)
install(FILES ${QUILL_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillora/examples)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillora RENAME copyright)

install(FILES ${QUILL_DATA}/${QUILL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILL_DATA}/${QUILL_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${QUILL_APP_ID}.xml)
configure_file(${QUILL_DATA}/${QUILL_APP_ID}.metainfo.xml.in ${QUILL_GENERATED}/${QUILL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${QUILL_GENERATED}/${QUILL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUILL_DATA}/quillora-render.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME quillora-render)

# The icon: the program's own renderer draws the recipe as SVG; rsvg-convert scales it.
find_program(QUILL_RSVG_CONVERT rsvg-convert)
set(QUILL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_svg ${QUILL_GENERATED}/icons/scalable/${QUILL_APP_ID}.svg)
if(QUILL_RSVG_CONVERT)
  set(icon_outputs ${icon_svg})
  set(icon_commands)
  foreach(size ${QUILL_ICON_SIZES})
    set(png ${QUILL_GENERATED}/icons/${size}x${size}/${QUILL_APP_ID}.png)
    list(APPEND icon_outputs ${png})
    list(APPEND icon_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_GENERATED}/icons/${size}x${size}
      COMMAND ${QUILL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_command(OUTPUT ${icon_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_GENERATED}/icons/scalable
    COMMAND $<TARGET_FILE:quillora-render> --settings ${QUILL_DATA}/quillora-icon.ini --svg ${icon_svg}
    ${icon_commands}
    DEPENDS quillora-render ${QUILL_DATA}/quillora-icon.ini
    COMMENT "Drawing the icon from data/quillora-icon.ini"
    VERBATIM)
  add_custom_target(quill_icons ALL DEPENDS ${icon_outputs})
  install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
else()
  message(WARNING "rsvg-convert not found: the icon is not built (Debian: librsvg2-bin)")
endif()

# Man pages from each program's --help and --version.
find_program(QUILL_HELP2MAN help2man)
if(QUILL_HELP2MAN)
  set(man_pages)
  set(man_programs quillora-render)
  set(quillora-render_summary "draw QuIlLora pictures without the window")
  if(QUILL_BUILD_QT)
    list(APPEND man_programs quillora)
    set(quillora_summary "generative line art, drawn by sweeping an outline along a path")
  endif()
  foreach(program ${man_programs})
    set(page ${QUILL_GENERATED}/man/${program}.1)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_GENERATED}/man
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
              ${QUILL_HELP2MAN} --no-info --no-discard-stderr --name=${${program}_summary}
              --output=${page} $<TARGET_FILE:${program}>
      DEPENDS ${program}
      COMMENT "Writing the manual page of ${program}"
      VERBATIM)
    list(APPEND man_pages ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
  add_custom_target(quill_man_pages ALL DEPENDS ${man_pages})
else()
  message(WARNING "help2man not found: the manual pages are not built (Debian: help2man)")
endif()

# The Debian package. Its dependencies come from the binaries (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QuIlLora")
set(CPACK_PACKAGE_CONTACT "QuIlLora developers <quillora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "generative line art, drawn by sweeping an outline along a path")
set(CPACK_PACKAGE_DESCRIPTION "QuIlLora sweeps an outline of one of eight styles along a straight line, a smoothed
Bezier path or the mouse pointer; every vertex darkens one pixel a little towards the
current colour. Save writes the run as an SVG document of graded patches, with the path
and a snapshot of the settings. quillora-render draws the same pictures without the window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)

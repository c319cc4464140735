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
# The example recipes, for File > Open example..., with their gallery pictures as the
# browser's thumbnails (NAME.png beside NAME.ini).
file(GLOB QUILL_EXAMPLES ${PROJECT_SOURCE_DIR}/examples/*.ini ${PROJECT_SOURCE_DIR}/examples/*.curve
  ${PROJECT_SOURCE_DIR}/docs/gallery/*.png)
install(FILES ${QUILL_EXAMPLES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quillora/examples)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillora RENAME copyright)

# Who maintains the Debian package. A packager gives their own name and address; the default
# is the project's own, on the project's domain (the application id's).
set(QUILL_PACKAGE_MAINTAINER "QuIlLora developers <maintainers@quillora.github.io>" CACHE STRING
  "Maintainer of the Debian package, as Name <address>")

# The changelog every Debian package carries: one entry for this version, dated by its release
# (QUILL_RELEASE_DATE) in the form Debian changelogs take, "Tue, 15 Dec 2026 12:00:00 +0000".
if(NOT QUILL_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "QUILL_RELEASE_DATE must read YYYY-MM-DD, not ${QUILL_RELEASE_DATE}")
endif()
set(quill_day_text ${CMAKE_MATCH_3})
math(EXPR quill_year "${CMAKE_MATCH_1}")
math(EXPR quill_month "1${CMAKE_MATCH_2} - 100")
math(EXPR quill_day "1${CMAKE_MATCH_3} - 100")
# Zeller's congruence (0 is Saturday), January and February counted as months 13 and 14 of
# the year before.
set(zeller_year ${quill_year})
set(zeller_month ${quill_month})
if(quill_month LESS 3)
  math(EXPR zeller_year "${quill_year} - 1")
  math(EXPR zeller_month "${quill_month} + 12")
endif()
math(EXPR quill_leap_days "${zeller_year} / 4 - ${zeller_year} / 100 + ${zeller_year} / 400")
math(EXPR quill_weekday "(${quill_day} + 13 * (${zeller_month} + 1) / 5 + ${zeller_year} + ${quill_leap_days}) % 7")
set(quill_weekdays Sat Sun Mon Tue Wed Thu Fri)
set(quill_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET quill_weekdays ${quill_weekday} quill_weekday_name)
math(EXPR quill_month_index "${quill_month} - 1")
list(GET quill_months ${quill_month_index} quill_month_name)
set(QUILL_CHANGELOG_DATE "${quill_weekday_name}, ${quill_day_text} ${quill_month_name} ${quill_year} 12:00:00 +0000")
configure_file(${QUILL_DATA}/changelog.in ${QUILL_GENERATED}/changelog @ONLY)
find_program(QUILL_GZIP gzip REQUIRED)
set(changelog_gz ${QUILL_GENERATED}/doc/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUILL_GENERATED}/changelog ${QUILL_GENERATED}/doc/changelog
  COMMAND ${QUILL_GZIP} -9nf ${QUILL_GENERATED}/doc/changelog
  DEPENDS ${QUILL_GENERATED}/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(quill_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillora)

install(FILES ${QUILL_DATA}/${QUILL_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${QUILL_APP_ID}.xml)
# The desktop entry and the metainfo launch the window: only with it.
if(QUILL_BUILD_QT)
  install(FILES ${QUILL_DATA}/${QUILL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${QUILL_DATA}/${QUILL_APP_ID}.metainfo.xml.in ${QUILL_GENERATED}/${QUILL_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${QUILL_GENERATED}/${QUILL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# The renderer's bash completion, made from its option table.
set(completion ${QUILL_GENERATED}/quillora-render.bash)
add_custom_command(OUTPUT ${completion}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:quillora-render> -DARGUMENTS=--bash-completion
          -DOUTPUT=${completion} -P ${PROJECT_SOURCE_DIR}/cmake/ProgramOutput.cmake
  DEPENDS quillora-render ${PROJECT_SOURCE_DIR}/cmake/ProgramOutput.cmake
  COMMENT "Writing the bash completion of quillora-render"
  VERBATIM)
add_custom_target(quill_bash_completion ALL DEPENDS ${completion})
install(FILES ${completion} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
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
    # Installed compressed, as manual pages are (gzip -9n: the same bytes on every build).
    set(page ${QUILL_GENERATED}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILL_GENERATED}/man
      COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
              ${QUILL_HELP2MAN} --no-info --no-discard-stderr --name=${${program}_summary}
              --output=${QUILL_GENERATED}/man/${program}.1 $<TARGET_FILE:${program}>
      COMMAND ${QUILL_GZIP} -9nf ${QUILL_GENERATED}/man/${program}.1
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

# The Debian package. Its dependencies come from the binaries (dpkg-shlibdeps); ffmpeg is
# recommended, as videos (quillora-render --video) need it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QuIlLora")
set(CPACK_PACKAGE_CONTACT "${QUILL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "generative line art, drawn by sweeping an outline along a path")
# Lines of at most 80 characters, as Debian's package descriptions take them.
set(CPACK_PACKAGE_DESCRIPTION "QuIlLora sweeps an outline of one of eight styles along a straight line,
a smoothed Bezier path or the mouse pointer; every vertex darkens one pixel a
little towards the current colour. Save writes the run as an SVG document of
graded patches, with the path and a snapshot of the settings. quillora-render
draws the same pictures without the window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ffmpeg)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)

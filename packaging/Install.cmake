# Where `cmake --install` puts the programs, the guide, the manual pages, the
# copyright file, the desktop entry, the icon and the udev rule, and the
# Debian package CPack builds from them (tools/package.sh).  Included at the
# end of the top CMakeLists.txt.

include(GNUInstallDirs)
# The guide goes to /usr/share/doc/qd5-editor, the folder of the package,
# unless a documentation folder was given.
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/qd5-editor)
  set(CMAKE_INSTALL_FULL_DOCDIR ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS qd5-sim qd5ctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/qd5_help.pdf DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_BINARY_DIR}/qd5_help_en.pdf DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
# The copyright file in the machine-readable form Debian reads; the licence
# text itself is /usr/share/common-licenses/GPL-3 there.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's history, in the form Debian reads.
find_program(QD5_GZIP gzip)
if(QD5_GZIP)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
    COMMAND ${QD5_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(qd5-changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# One manual page per program, compressed as Debian wants them (gzip -9n: no
# name or time stamp in the archive, so the package builds reproducibly).
if(QD5_GZIP)
  set(_pages)
  foreach(_prog qd5-editor qd5-sim qd5ctl)
    set(_src ${PROJECT_SOURCE_DIR}/docs/man/${_prog}.1)
    set(_gz ${PROJECT_BINARY_DIR}/man/${_prog}.1.gz)
    add_custom_command(
      OUTPUT ${_gz}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
      COMMAND ${QD5_GZIP} -9nc ${_src} > ${_gz}
      DEPENDS ${_src}
      COMMENT "Compressing the manual page ${_prog}.1"
      VERBATIM)
    list(APPEND _pages ${_gz})
  endforeach()
  add_custom_target(qd5-man ALL DEPENDS ${_pages})
  install(FILES ${_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  install(FILES ${PROJECT_SOURCE_DIR}/docs/man/qd5-editor.1 ${PROJECT_SOURCE_DIR}/docs/man/qd5-sim.1
          ${PROJECT_SOURCE_DIR}/docs/man/qd5ctl.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET qd5-editor)
  install(TARGETS qd5-editor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/qd5-editor.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/qd5-editor.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  # Help menu: the guide beside the program (build tree), else in the
  # documentation folder.  An installed editor keeps its mode files in the
  # user's data folder, never beside the program.
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/ui/shell/MainWindow.cpp APPEND PROPERTY
               COMPILE_DEFINITIONS "QD5_INSTALL_DOCDIR=\"${CMAKE_INSTALL_FULL_DOCDIR}\"")
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/src/ui/shell/EditorApp.cpp APPEND PROPERTY
               COMPILE_DEFINITIONS "QD5_INSTALL_BINDIR=\"${CMAKE_INSTALL_FULL_BINDIR}\"")
endif()

# udev reads its rules from /usr/lib/udev/rules.d (not from a multiarch libdir).
install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-qd5.rules DESTINATION lib/udev/rules.d)

# Debian package: qd5-editor_<version>_<arch>.deb
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qd5-editor)
set(CPACK_PACKAGE_VENDOR "QD5 Editor team")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor and remote control of the QD5 karaoke signal processor")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "qd5-editor finds the QD5 box over USB HID, a serial port or TCP, reads its"
    "settings, shows one channel at a time and sends every edit at once."
    "qd5-sim is an emulated box, qd5ctl a command-line client."
    "Free software under the GNU General Public License, version 3 or later"
    "(GPL-3.0-or-later).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "QD5 Editor team <qd5-editor@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Chinese captions need a CJK font; the Help menu opens the PDF through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pdf-viewer")
include(CPack)

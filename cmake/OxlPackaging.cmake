# Installation and packages: a Debian package on Linux, a portable zip on Windows. The version
# is the project's own (project() in the top CMakeLists.txt), the only place it is set.
set(OXL_PROGRAM oxl-util)
if(NOT TARGET ${OXL_PROGRAM})
  return()
endif()

set(CPACK_PACKAGE_NAME ${OXL_PROGRAM})
set(CPACK_PACKAGE_VENDOR "OXL")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Copier, supprimer ou remplacer un fichier dans de nombreux dossiers à la fois")
set(CPACK_PACKAGE_CONTACT "Équipe OXL-Util <oxl-util@example.org>")
set(CPACK_STRIP_FILES ON)

# The command line, beside the window's program in both packages.
set(OXL_COMMAND_LINE oxl)

if(WIN32)
  # One version block per program file, each with its own name and description.
  set(OXL_FILE_NAME ${OXL_PROGRAM})
  set(OXL_FILE_DESCRIPTION "OXL-Util : copie, suppression et remplacement de fichiers en masse")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
    ${PROJECT_BINARY_DIR}/packaging/version.rc @ONLY)
  target_sources(${OXL_PROGRAM} PRIVATE ${PROJECT_BINARY_DIR}/packaging/version.rc)
  set(OXL_FILE_NAME ${OXL_COMMAND_LINE})
  set(OXL_FILE_DESCRIPTION "OXL-Util en ligne de commande")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in
    ${PROJECT_BINARY_DIR}/packaging/version-${OXL_COMMAND_LINE}.rc @ONLY)
  target_sources(${OXL_COMMAND_LINE} PRIVATE
    ${PROJECT_BINARY_DIR}/packaging/version-${OXL_COMMAND_LINE}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/LISEZMOI.txt
    ${PROJECT_BINARY_DIR}/packaging/LISEZMOI.txt @ONLY NEWLINE_STYLE CRLF)
  install(TARGETS ${OXL_PROGRAM} ${OXL_COMMAND_LINE} RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/LISEZMOI.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(CPACK_SYSTEM_NAME win32)
  else()
    set(CPACK_SYSTEM_NAME win64)
  endif()
else()
  include(GNUInstallDirs)
  install(TARGETS ${OXL_PROGRAM} ${OXL_COMMAND_LINE} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The command line's French manual page, compressed as Debian keeps them.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${OXL_COMMAND_LINE}.1
    ${PROJECT_BINARY_DIR}/packaging/${OXL_COMMAND_LINE}.1 @ONLY)
  set(oxl_man_page ${PROJECT_BINARY_DIR}/packaging/${OXL_COMMAND_LINE}.1.gz)
  add_custom_command(OUTPUT ${oxl_man_page}
    COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\""
      ${PROJECT_BINARY_DIR}/packaging/${OXL_COMMAND_LINE}.1 ${oxl_man_page}
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${OXL_COMMAND_LINE}.1 VERBATIM)
  add_custom_target(oxl_man_page ALL DEPENDS ${oxl_man_page})
  install(FILES ${oxl_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/oxl-util.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/res/generated/icon-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${OXL_PROGRAM}.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/res/images/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${OXL_PROGRAM}.svg)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Loaded at run time, so no library dependency names them: the X11 window plugin of Qt, the
  # font the window's layout is measured in, and Qt's French texts (qtbase_fr.qm), without
  # which Qt's own dialogs would speak English.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
  set(CPACK_PACKAGE_DESCRIPTION
    "OXL-Util cherche sous un dossier tous les dossiers ou fichiers dont le chemin contient un filtre, puis y copie un fichier choisi, les supprime ou les remplace par ce fichier, en une seule fois. La commande oxl fait de même depuis un terminal ou un script.")
endif()

include(CPack)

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
  # The licence and the notices of what the static programs contain, beside them, in the
  # line ends Windows' Notepad shows.
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt
    @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/THIRD-PARTY
    ${PROJECT_BINARY_DIR}/packaging/THIRD-PARTY.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/LISEZMOI.txt
    ${PROJECT_BINARY_DIR}/packaging/LICENSE.txt ${PROJECT_BINARY_DIR}/packaging/THIRD-PARTY.txt
    DESTINATION .)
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
  # The French manual pages of both programs, compressed as Debian keeps them.
  set(oxl_man_pages)
  foreach(page ${OXL_PROGRAM} ${OXL_COMMAND_LINE})
    configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${page}.1
      ${PROJECT_BINARY_DIR}/packaging/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz
      COMMAND sh -c "gzip -9 -n -c \"$0\" > \"$1\""
        ${PROJECT_BINARY_DIR}/packaging/${page}.1 ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz
      DEPENDS ${PROJECT_BINARY_DIR}/packaging/${page}.1 VERBATIM)
    list(APPEND oxl_man_pages ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz)
  endforeach()
  add_custom_target(oxl_man_page ALL DEPENDS ${oxl_man_pages})
  install(FILES ${oxl_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/oxl.bash-completion RENAME ${OXL_COMMAND_LINE} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

  # The package's version: the project's, then the packaging's own revision, so that Debian
  # reads the changelog below as that of a packaged upstream version.
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(oxl_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${OXL_PROGRAM})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/copyright DESTINATION ${oxl_doc_dir})
  # Written again at every build, from the history as it then stands.
  set(oxl_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
  add_custom_target(oxl_changelog ALL
    COMMAND sh ${PROJECT_SOURCE_DIR}/packaging/linux/changelog.sh ${PROJECT_SOURCE_DIR}
      ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE} ${CPACK_PACKAGE_CONTACT} ${oxl_changelog}
    BYPRODUCTS ${oxl_changelog} VERBATIM)
  install(FILES ${oxl_changelog} DESTINATION ${oxl_doc_dir})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME ${OXL_PROGRAM})
  # The AppStream id, a reverse domain name, names the desktop entry and the AppStream entry; the
  # entry's former name, oxl-util.desktop, stays installed, hidden from the menus.
  set(OXL_APP_ID fr.oxl_util.oxlutil)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${OXL_APP_ID}.metainfo.xml
    ${PROJECT_BINARY_DIR}/packaging/${OXL_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${OXL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${OXL_APP_ID}.desktop
    ${PROJECT_SOURCE_DIR}/packaging/linux/${OXL_PROGRAM}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/res/generated/icon-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ${OXL_PROGRAM}.png)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/res/images/icon.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${OXL_PROGRAM}.svg)

  # The date the sources last changed, for every date the package holds: SOURCE_DATE_EPOCH when
  # set, else the last commit's. Two builds of one commit then give the same bytes. Qt stores each
  # picture's time in the resources built into the program: rcc takes it from SOURCE_DATE_EPOCH,
  # which a wrapper sets from its first option, so that a new date, being a new rcc option, has
  # the resources built again. CPack dates the package's members with it.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(OXL_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  else()
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE OXL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(OXL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    if(TARGET oxl_qt_window)
      file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/packaging/rcc
        CONTENT [[#!/bin/sh
case "$1" in
  --source-date-epoch=*) SOURCE_DATE_EPOCH=${1#*=}; export SOURCE_DATE_EPOCH; shift ;;
esac
exec $<TARGET_FILE:Qt6::rcc> "$@"
]]
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
          WORLD_READ WORLD_EXECUTE)
      set_target_properties(oxl_qt_window PROPERTIES
        AUTORCC_EXECUTABLE ${PROJECT_BINARY_DIR}/packaging/rcc
        AUTORCC_OPTIONS --source-date-epoch=${OXL_SOURCE_DATE_EPOCH})
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/packaging/cpack-dates.cmake
      "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} ${OXL_SOURCE_DATE_EPOCH})\nendif()\n")
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/cpack-dates.cmake)
  endif()

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Loaded at run time, so no library dependency names them: the X11 window plugin of Qt, the
  # font the window's layout is measured in, and Qt's French texts (qtbase_fr.qm), without
  # which Qt's own dialogs would speak English.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
  # The long description as Debian shows it: lines of at most 80 characters.
  string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "OXL-Util cherche sous un dossier tous les dossiers ou fichiers dont le\n"
    "chemin contient un filtre, puis y copie un fichier choisi, les supprime ou\n"
    "les remplace par ce fichier, en une seule fois. La commande oxl fait de même\n"
    "depuis un terminal ou un script.")
endif()

include(CPack)

# Installs the game in Debian's layout for games: the launcher and the simulator in games/, the game
# binary in lib/games/vorlith, its archive and music in share/games/vorlith (the launcher starts the
# game there, since it reads them from its working directory), the archive tool in bin/, and the
# desktop entry, icons, AppStream metadata and manual pages under share/; the lobby server in bin/. The launcher and the
# simulator find the other folders from where they lie, so any prefix and an unpacked package work.
include(GNUInstallDirs)

set(VORLITH_INSTALL_GAMES_DIR games)
set(VORLITH_INSTALL_BINARY_DIR lib/games/vorlith)
set(VORLITH_INSTALL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/vorlith)
set(VORLITH_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

# The version and date of the newest entry of the package's change log, for the AppStream release
# and the manual pages.
set(VORLITH_CHANGELOG ${CMAKE_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORLITH_CHANGELOG})
file(STRINGS ${VORLITH_CHANGELOG} _heading LIMIT_COUNT 1)
string(REGEX REPLACE "^[^(]*\\(([^)]+)\\).*" "\\1" VORLITH_VERSION "${_heading}")
file(STRINGS ${VORLITH_CHANGELOG} _signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+)" _ "${_signature}")
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND _months ${CMAKE_MATCH_2} _month)
math(EXPR _month "101 + ${_month}")
math(EXPR _day "100 + ${CMAKE_MATCH_1}")
string(SUBSTRING ${_month} 1 2 _month)
string(SUBSTRING ${_day} 1 2 _day)
set(VORLITH_RELEASE_DATE ${CMAKE_MATCH_3}-${_month}-${_day})
# The AppStream component id (also the metainfo file's name) and the screenshot software centres
# show. The project has no public home yet: both use the reserved domain vorlith.example, as the
# package's maintainer address does, until it has one.
set(VORLITH_APPSTREAM_ID example.vorlith.vorlith)
set(VORLITH_SCREENSHOT_URL https://vorlith.example/screenshots/four-players.png)

# Paths from the games folder to the game binary's and the data's folders.
file(RELATIVE_PATH VORLITH_GAMES_TO_BINARY /p/${VORLITH_INSTALL_GAMES_DIR}
     /p/${VORLITH_INSTALL_BINARY_DIR})
file(RELATIVE_PATH VORLITH_GAMES_TO_DATA /p/${VORLITH_INSTALL_GAMES_DIR}
     /p/${VORLITH_INSTALL_DATA_DIR})
target_compile_definitions(vorlith-sim PRIVATE
                           VORLITH_INSTALLED_DATA_FROM_BINARY="${VORLITH_GAMES_TO_DATA}")

set(VORLITH_INSTALL_STAGE ${CMAKE_BINARY_DIR}/install-files)
configure_file(${VORLITH_PACKAGING_DIR}/vorlith.sh.in ${VORLITH_INSTALL_STAGE}/vorlith @ONLY)
configure_file(${VORLITH_PACKAGING_DIR}/vorlith.metainfo.xml.in
               ${VORLITH_INSTALL_STAGE}/vorlith.metainfo.xml @ONLY)
foreach(page vorlith.6 vorlith-sim.6 cfltool.1 vorlith-server.1)
  configure_file(${VORLITH_PACKAGING_DIR}/${page}.in ${VORLITH_INSTALL_STAGE}/${page} @ONLY)
endforeach()

install(PROGRAMS ${VORLITH_INSTALL_STAGE}/vorlith DESTINATION ${VORLITH_INSTALL_GAMES_DIR})
install(TARGETS vorlith DESTINATION ${VORLITH_INSTALL_BINARY_DIR})
install(TARGETS vorlith-sim DESTINATION ${VORLITH_INSTALL_GAMES_DIR})
install(TARGETS cfltool DESTINATION ${CMAKE_INSTALL_BINDIR})
# The lobby server, a program for whoever runs one (its Debian package adds the systemd service).
install(TARGETS vorlith-server DESTINATION ${CMAKE_INSTALL_BINDIR})
get_property(_run_files GLOBAL PROPERTY VORLITH_RUN_FILES)
install(FILES ${VORLITH_RUN_DIR}/data.cfl ${_run_files} DESTINATION ${VORLITH_INSTALL_DATA_DIR})

install(FILES ${VORLITH_PACKAGING_DIR}/vorlith.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VORLITH_INSTALL_STAGE}/vorlith.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME ${VORLITH_APPSTREAM_ID}.metainfo.xml)
get_property(_icons GLOBAL PROPERTY VORLITH_ICON_FILES)
foreach(icon ${_icons})
  string(REGEX MATCH "icon_([0-9]+)\\.png$" _ ${icon})
  install(FILES ${icon} DESTINATION
          ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${CMAKE_MATCH_1}x${CMAKE_MATCH_1}/apps
          RENAME vorlith.png)
endforeach()
install(FILES ${VORLITH_INSTALL_STAGE}/vorlith.6 ${VORLITH_INSTALL_STAGE}/vorlith-sim.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${VORLITH_INSTALL_STAGE}/cfltool.1 ${VORLITH_INSTALL_STAGE}/vorlith-server.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

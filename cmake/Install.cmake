# The version both commands print, where the game finds its installed assets, and what
# `cmake --install` puts under the prefix.
include(GNUInstallDirs)

set(CW_APP_ID org.cellwright.Cellwright)

foreach(target cw_app cellwright-tools cellwright_shared)
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE CW_VERSION="${PROJECT_VERSION}")
  endif()
endforeach()

# A distribution's layout: the game in games/ (/usr/games), as games are packaged.
option(CW_INSTALL_GAMES "Install the game into games/ instead of bin/" OFF)
if(CW_INSTALL_GAMES)
  set(cw_game_bindir games)
else()
  set(cw_game_bindir ${CMAKE_INSTALL_BINDIR})
endif()

# The asset search of the desktop binary (app/AssetSearch.cpp): the source tree while the
# binary runs from this build folder (a note beside it says where; installs have none), else
# the data folder relative to the binary.
file(RELATIVE_PATH cw_assets_from_bin
  ${CMAKE_INSTALL_PREFIX}/${cw_game_bindir} ${CMAKE_INSTALL_FULL_DATADIR}/cellwright)
if(TARGET cw_app)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/AssetSearch.cpp TARGET_DIRECTORY cw_app
    APPEND PROPERTY COMPILE_DEFINITIONS CW_INSTALL_ASSETS_RELATIVE="${cw_assets_from_bin}")
  file(WRITE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/cellwright-build-folder.txt
    "${CMAKE_BINARY_DIR}\n${CMAKE_SOURCE_DIR}/assets\n")
endif()

install(TARGETS cellwright RUNTIME DESTINATION ${cw_game_bindir})
install(TARGETS cellwright-tools RUNTIME DESTINATION ${cw_game_bindir})
# Without the compilers' .comment section, as Debian strips binaries.
if(CMAKE_OBJCOPY)
  foreach(tool cellwright cellwright-tools)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${cw_game_bindir}/${tool}\")")
  endforeach()
endif()

# The kit for a Java host is apart from the game: `cmake --install BUILD --component hostkit`.
if(TARGET cellwright_shared)
  install(TARGETS cellwright_shared LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    COMPONENT hostkit NAMELINK_COMPONENT hostkit EXCLUDE_FROM_ALL)
  install(FILES ${CMAKE_SOURCE_DIR}/host/cellwright_host.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/cellwright COMPONENT hostkit EXCLUDE_FROM_ALL)
  install(FILES ${CMAKE_SOURCE_DIR}/host/java/org/cellwright/game/NativeLib.java
                ${CMAKE_SOURCE_DIR}/host/java/org/cellwright/game/PlatformHandler.java
    DESTINATION ${CMAKE_INSTALL_DATADIR}/cellwright-host/java/org/cellwright/game
    COMPONENT hostkit EXCLUDE_FROM_ALL)
endif()

# The third-party licences are in the copyright file (doc/cellwright/copyright).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cellwright
  PATTERN LICENSES EXCLUDE)

set(dist ${CMAKE_SOURCE_DIR}/dist)
install(FILES ${dist}/${CW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${CW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${dist}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# Man pages and the changelog go in gzipped (-n: no name or time stamp, the same bytes each
# build), as distributions install them.
find_program(CW_GZIP gzip REQUIRED)
function(cw_gzip_file in out)
  execute_process(COMMAND ${CW_GZIP} -9nc ${in} OUTPUT_FILE ${out} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${in} failed")
  endif()
endfunction()
foreach(page cellwright.6 cellwright-tools.1)
  configure_file(${dist}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  cw_gzip_file(${CMAKE_BINARY_DIR}/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  string(REGEX MATCH "[0-9]+$" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
set(cw_docdir ${CMAKE_INSTALL_DATADIR}/doc/cellwright)
cw_gzip_file(${dist}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz ${dist}/copyright DESTINATION ${cw_docdir})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${cw_docdir})

# The release notes must name the version being built.
foreach(notes ${dist}/${CW_APP_ID}.metainfo.xml ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${dist}/changelog)
  file(READ ${notes} text)
  string(FIND "${text}" "${PROJECT_VERSION}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${notes} has no entry for version ${PROJECT_VERSION}")
  endif()
endforeach()

# The version both commands print, where the game finds its installed assets, and what
# `cmake --install` puts under the prefix.
include(GNUInstallDirs)

set(CW_APP_ID org.cellwright.Cellwright)

foreach(target cw_app cellwright-tools cellwright_shared)
  if(TARGET ${target})
    target_compile_definitions(${target} PRIVATE CW_VERSION="${PROJECT_VERSION}")
  endif()
endforeach()

# The asset search of the desktop binary (app/AssetSearch.cpp): the source tree while the
# binary runs from this build folder, else the data folder relative to the binary.
file(RELATIVE_PATH cw_assets_from_bin
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/cellwright)
if(TARGET cw_app)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/app/AssetSearch.cpp TARGET_DIRECTORY cw_app
    APPEND PROPERTY COMPILE_DEFINITIONS
      CW_BUILD_DIR="${CMAKE_BINARY_DIR}"
      CW_SOURCE_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets"
      CW_INSTALL_ASSETS_RELATIVE="${cw_assets_from_bin}")
endif()

install(TARGETS cellwright cellwright-tools RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET cellwright_shared)
  install(TARGETS cellwright_shared LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/host/cellwright_host.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/cellwright)
  install(FILES ${CMAKE_SOURCE_DIR}/host/java/org/cellwright/game/NativeLib.java
    DESTINATION ${CMAKE_INSTALL_DATADIR}/cellwright-host/java/org/cellwright/game)
endif()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cellwright)

set(dist ${CMAKE_SOURCE_DIR}/dist)
install(FILES ${dist}/${CW_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${dist}/${CW_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${dist}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
foreach(page cellwright.6 cellwright-tools.1)
  configure_file(${dist}/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
  string(REGEX MATCH "[0-9]+$" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cellwright)

# The release notes must name the version being built.
foreach(notes ${dist}/${CW_APP_ID}.metainfo.xml ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
  file(READ ${notes} text)
  string(FIND "${text}" "${PROJECT_VERSION}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${notes} has no entry for version ${PROJECT_VERSION}")
  endif()
endforeach()

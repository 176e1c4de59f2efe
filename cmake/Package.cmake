# `cpack` in a build folder makes cellwright_<version>_amd64.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cellwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Cellwright")
set(CPACK_PACKAGE_CONTACT "Cellwright developers <dev@cellwright.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku game with hints that explain themselves")
# Lines of the long description stay under 80 characters, as Debian's tools want them.
set(CPACK_PACKAGE_DESCRIPTION "Sudoku on 4x4, 6x6, 9x9 and 12x12 boards, with level lists, notes,
undo and redo, and hints that explain each step from what is on the board.
It keeps statistics, solves any puzzle you type in, and comes with colour
themes and an editor for them, in eight languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.cellwright.example)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# System fonts that fontconfig finds for the texts the bundled font lacks.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, fonts-dejavu-core")
# Packaging installs what is built; it does not build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

# The web build with emscripten (./dev web): the libraries come from the prefix that
# web/deps.sh fills (CMAKE_FIND_ROOT_PATH and PKG_CONFIG_LIBDIR point there), GoogleTest
# from the machine's source copy, and the test programs run under node.
set(CW_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(CW_WEB_DEPS "" CACHE PATH "The prefix of the web build's libraries (web/deps.sh)")
if(NOT CW_WEB_DEPS)
  message(FATAL_ERROR "CW_WEB_DEPS names the prefix of web/deps.sh")
endif()
set(ENV{PKG_CONFIG_LIBDIR} "${CW_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH "${CW_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${CW_WEB_DEPS}")

# Size before speed: the page downloads and compiles the program before its first frame.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG")

# No threads in the web build. Exceptions are caught (plist and test code throw), with the
# browser's own wasm exception handling: the emulated kind routes every call that may throw
# through JavaScript.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Test programs read and write the machine's files through node.
find_program(CW_NODE node REQUIRED)
set(CW_TEST_RUNNER "${CW_NODE};--no-experimental-fetch")
set(CW_WEB_TEST_LINK_OPTIONS -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

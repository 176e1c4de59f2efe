# Shared helpers: every library, test and benchmark target is made through these.

find_package(PkgConfig REQUIRED)
if(BUILD_TESTING AND NOT EMSCRIPTEN)  # cmake/Web.cmake builds GoogleTest from its source
  find_package(GTest REQUIRED)
endif()
if(NOT EMSCRIPTEN)
  find_package(benchmark QUIET)
endif()
find_package(Threads REQUIRED)

# Headers are included by their path from the repository root ("kit/ZnTextManager.h"), but
# no target gets the repository root itself as an include directory. Each library instead
# gets an include root of its own under the build tree that holds only its own folder (a
# symbolic link to it), and hands that root on to whoever links it. So a library sees the
# folders of the libraries it links and nothing else: an include of a higher or sibling
# folder is "No such file", whether or not anything would be linked from it.

# cw_include_root(TARGET SCOPE PATH...) - gives TARGET an include root holding the PATHs
# (folders or single headers, relative to the repository root).
function(cw_include_root target scope)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${root}/${path})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# cw_library(NAME DIR [LINKS ...]) - a static library of every .cpp under DIR, which sees
# DIR and what the LINKS libraries see, and links them.
function(cw_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    cw_include_root(${name} INTERFACE ${dir})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  cw_include_root(${name} PUBLIC ${dir})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# cw_test(DIR [LABELS LABEL...] [LINKS LIB...]) - one GoogleTest program, test_DIR, of every
# .cpp under tests/DIR, its cases registered with CTest under DIR and the LABELS.
function(cw_test dir)
  cmake_parse_arguments(arg "" "" "LABELS;LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY CW_TEST_SOURCES ${srcs})
  set(target test_${dir})
  add_executable(${target} ${srcs})
  # The tests' own fixtures; the sources only through the libraries linked.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests
                                               ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(${target} PRIVATE ${arg_LINKS} GTest::gtest GTest::gmock GTest::gtest_main
                                          Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    CW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # GoogleTest and the standard headers most tests use, compiled once for all programs.
  get_property(pch_owner GLOBAL PROPERTY CW_TEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${target} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm>
                              <filesystem> <fstream> <functional> <map> <memory> <sstream>
                              <string> <vector>)
    set_property(GLOBAL PROPERTY CW_TEST_PCH_OWNER ${target})
  endif()
  # Every case runs headless and silent, on the repository's assets. The environment goes
  # in as a launcher because a list-valued test property does not survive discovery.
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;CELLWRIGHT_LOG=debug;CELLWRIGHT_ASSETS=${CMAKE_SOURCE_DIR}/assets;${CW_TEST_RUNNER}")
  gtest_discover_tests(${target}
    PROPERTIES LABELS ${dir}
    DISCOVERY_TIMEOUT 60)
  # A second label cannot go through discovery's property list; it is added to the
  # discovered cases once CTest has read them, as is a high cost for the cases that
  # CW_SLOW_TESTS names, so a parallel run starts them first even with no timings yet.
  set(props_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_props.cmake)
  set(labels "")
  if(arg_LABELS)
    set(labels "set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${dir};${arg_LABELS}\")")
  endif()
  file(WRITE ${props_file} "if(${target}_TESTS)
  ${labels}
  foreach(t IN LISTS ${target}_TESTS)
    if(t MATCHES \"${CW_SLOW_TESTS}\")
      set_tests_properties(\${t} PROPERTIES COST 100)
    endif()
  endforeach()
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props_file})
endfunction()

# cw_bench(NAME SOURCE [DEPS ...]) - a Google Benchmark program.
function(cw_bench name source)
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${source})
  cw_include_root(${name} PRIVATE bench)
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    CW_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CW_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()

if(BUILD_TESTING)
  include(GoogleTest)
endif()

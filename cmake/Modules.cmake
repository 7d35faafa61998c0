# sb_compile_alone(SOURCES...): a file that compiles a single-header library's implementation (it
# defines STB_..._IMPLEMENTATION) stays out of the batched compilation, so the implementation is not
# seen twice by a batch that also includes the header.
function(sb_compile_alone)
  foreach(src ${ARGN})
    file(STRINGS ${src} impl REGEX "^#define [A-Z_]+_IMPLEMENTATION")
    if(impl)
      set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# sb_module_sources(OUT DIR [SUBDIR...]): every .cpp under DIR, or under DIR/<each SUBDIR>.
function(sb_module_sources out dir)
  set(sources "")
  if(ARGN)
    foreach(sub ${ARGN})
      file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/${sub}/*.cpp)
      list(APPEND sources ${s})
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# sb_module(NAME DIR DEPS ... [SUBDIRS ...]): one static library per engine module or game layer,
# made of every .cpp under DIR (or under DIR/<each SUBDIR>). A module with no sources yet becomes an
# interface library, so the dependency graph can be declared before the code exists.
function(sb_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;SUBDIRS" ${ARGN})
  sb_module_sources(sources ${dir} ${M_SUBDIRS})
  if(sources)
    sb_compile_alone(${sources})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# The test framework and the JSON library are the heaviest headers of every test file: they are
# compiled once for the whole build, into one precompiled header that every test program reuses (the
# test programs share their compile definitions for that reason).
# _REENTRANT: SDL's compile flags add it to the desktop tests, and a precompiled header is only used by
# files that define the same macros (glibc itself ignores it).
function(sb_test_definitions name)
  target_compile_definitions(${name} PRIVATE _REENTRANT SKYBEAT_TEST_ASSETS="${SKYBEAT_ASSETS_DIR}"
    SKYBEAT_TEST_SOURCES="${CMAKE_SOURCE_DIR}/tests"
    SKYBEAT_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
function(sb_test_pch)
  if(TARGET sb_test_pch)
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/test-pch/TestHeaders.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Compiles the test programs' shared precompiled header.\n")
  endif()
  add_library(sb_test_pch OBJECT ${src})
  target_link_libraries(sb_test_pch PRIVATE GTest::gtest GTest::gmock nlohmann_json::nlohmann_json)
  target_include_directories(sb_test_pch PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  sb_test_definitions(sb_test_pch)
  target_precompile_headers(sb_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <string> <vector> <memory> <functional> <filesystem> <map>)
endfunction()

# sb_test(NAME DIR LIBS ...): one test program made of every .cpp under DIR, run by ctest.
# Tests find the assets folder through SKYBEAT_TEST_ASSETS and scratch space through
# SKYBEAT_TEST_TMP (a folder under the build tree), their own data files through SKYBEAT_TEST_SOURCES
# (the tests folder; not __FILE__, which the compiler cache makes relative).
function(sb_test name dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  sb_test_pch()
  sb_compile_alone(${sources})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  sb_test_definitions(${name})
  target_precompile_headers(${name} REUSE_FROM sb_test_pch)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

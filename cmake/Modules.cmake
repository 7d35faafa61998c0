# sb_module(NAME DIR DEPS ... [SUBDIRS ...]): one static library per engine module or game layer,
# made of every .cpp under DIR (or under DIR/<each SUBDIR>). A module with no sources yet becomes an
# interface library, so the dependency graph can be declared before the code exists.
function(sb_module name dir)
  cmake_parse_arguments(M "" "" "DEPS;SUBDIRS" ${ARGN})
  set(sources "")
  if(M_SUBDIRS)
    foreach(sub ${M_SUBDIRS})
      file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/${sub}/*.cpp)
      list(APPEND sources ${s})
    endforeach()
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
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
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${name} PRIVATE SKYBEAT_TEST_ASSETS="${SKYBEAT_ASSETS_DIR}"
    SKYBEAT_TEST_SOURCES="${CMAKE_SOURCE_DIR}/tests"
    SKYBEAT_TEST_TMP="${CMAKE_BINARY_DIR}/test-tmp")
  # The test framework and the JSON library are the heaviest headers of every test file: compiled once
  # per program instead of once per file.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
    <string> <vector> <memory> <functional> <filesystem> <map>)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endfunction()

# One static library per module folder: every .cpp under the folder is built in.
# fl_module(<target> <folder> DEPS <targets...>)
function(fl_module target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    # A module whose classes are all header-only (or not written yet).
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# One test program per test folder, registered with CTest: each test case is a ctest test of its own.
# COST puts slow suites first when ctest has no timings of its own yet (a fresh clone), so their longest
# cases do not start last and hold up the end of the run. TIMEOUT (seconds) replaces the test presets'
# default for a suite whose cases play whole runs.
# fl_test_suite(<target> <folder> DEPS <targets...> [LABELS <labels>] [COST <number>] [TIMEOUT <s>])
function(fl_test_suite target folder)
  cmake_parse_arguments(ARG "" "COST;TIMEOUT" "DEPS;LABELS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  set(timeout)
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main ${CMAKE_DL_LIBS})
  # Every suite starts with SDL's drivers named (left to guess, SDL prints errors); see
  # tests/TestEnvironment.cpp. Suites that draw choose their own video driver.
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/TestEnvironment.cpp)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" COST ${ARG_COST} ${timeout}
               ENVIRONMENT "FL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# fl_bench(<target> <source> DEPS <targets...>)
function(fl_bench target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

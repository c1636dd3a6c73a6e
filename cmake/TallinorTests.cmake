# tallinor_add_test(NAME SOURCES src... LIBS lib... [THREADED] [LABELS l...] [TIMEOUT seconds])
#
# Adds one GoogleTest program and registers its tests with CTest. THREADED marks a
# program whose tests start threads: those are also built and run under ThreadSanitizer
# (label "threaded"). The ThreadSanitizer build builds only such programs. TIMEOUT is each
# test's time limit (default 300 s), which only ends a test that hangs: a program whose tests
# run long loops of thread hand-offs sets a longer one, since on a loaded machine every
# hand-off waits for a processor.
include(GoogleTest)
find_package(GTest REQUIRED)

add_custom_target(threaded_tests)

# Under ThreadSanitizer each test program names the suppressions itself, so that listing its
# tests at build time (gtest_discover_tests) and running them need no TSAN_OPTIONS.
if(TALLINOR_SANITIZE STREQUAL "thread")
  add_library(tsan_default_options OBJECT ${CMAKE_SOURCE_DIR}/tests/support/TsanOptions.cpp)
  target_compile_definitions(tsan_default_options
    PRIVATE TALLINOR_TSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/tools/tsan-suppressions.txt")
endif()

function(tallinor_add_test name)
  cmake_parse_arguments(T "THREADED" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(labels ${T_LABELS})
  if(T_THREADED)
    list(APPEND labels threaded)
  endif()
  if(TALLINOR_SANITIZE STREQUAL "thread" AND NOT T_THREADED)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  if(TARGET tsan_default_options)
    target_link_libraries(${name} PRIVATE tsan_default_options)
  endif()
  # Some tests run in the locales the build makes (tests/CMakeLists.txt).
  add_dependencies(${name} test_locales)
  set(properties TIMEOUT ${T_TIMEOUT})
  if(labels)
    list(APPEND properties LABELS "${labels}")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
  if(T_THREADED)
    add_dependencies(threaded_tests ${name})
  endif()
endfunction()

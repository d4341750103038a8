# Finds the tools of the tests, the benchmarks and the fuzzers; each group of targets is built only
# when its tools are there, so a player's machine builds the game, its data and its tools without
# them. `make test` installs them all. Says which groups it skips.
find_package(GTest QUIET)
find_package(benchmark QUIET)
find_package(X11 QUIET)

set(VORLITH_SKIPPED_TESTS "")
if(NOT GTest_FOUND)
  list(APPEND VORLITH_SKIPPED_TESTS "unit tests (GoogleTest not found)")
endif()
if(NOT benchmark_FOUND)
  list(APPEND VORLITH_SKIPPED_TESTS "benchmarks (Google Benchmark not found)")
endif()
if(NOT X11_FOUND)
  list(APPEND VORLITH_SKIPPED_TESTS
       "real-window tests and their window-closing helper (X11 headers not found)")
endif()
# The fuzzers are built in the sanitizer tree only, which `make sanitize` compiles with clang.
if(VORLITH_SANITIZE AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND VORLITH_SKIPPED_TESTS "fuzzers (the compiler is not clang)")
elseif(NOT VORLITH_SANITIZE)
  find_program(VORLITH_CLANGXX clang++)
  if(NOT VORLITH_CLANGXX)
    list(APPEND VORLITH_SKIPPED_TESTS "fuzzers and the sanitizer tree (clang++ not found)")
  endif()
endif()

if(VORLITH_SKIPPED_TESTS)
  message(STATUS "Test targets skipped:")
  foreach(skipped ${VORLITH_SKIPPED_TESTS})
    message(STATUS "  ${skipped}")
  endforeach()
else()
  message(STATUS "Test targets: all built")
endif()

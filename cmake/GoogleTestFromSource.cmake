# Adding a test: write foo_test.cpp beside the code it tests, and add one line to that folder's
# CMakeLists.txt:
#
#     vessa_add_test(foo_test SOURCES foo_test.cpp LIBS vessa_foo)
#
# Each of its cases is then a ctest test, run natively (native), under qemu-i386 (linux-x86) and
# under Wine (the windows-x86 build's test programs, cmake/WindowsTests.cmake), with nothing else
# to do; in a build without tests the line does nothing. A line runs in the builds that add its
# folder and reach it past any return() above it:
#   host/, ini/, tests/support/, tools/player_io/, and patch/ and plugin/ above their
#   if(NOT VESSA_GAME_CODE)                           all three
#   patch/, plugin/ below that return()               linux-x86 and Windows: the game's 32-bit code
#   sim/                                              linux-x86 and Windows: the simulated game
#   tools/vessa-config/                               native and Windows: the checker
#   bench/                                            none: the bench build has no tests
# The test's own sources must build for Linux (glibc, x86-64 and i386) and for MinGW: one that
# needs more (ini/'s own tests feed the reader glibc's fopencookie streams) states its condition
# around the line.

# GoogleTest compiled from the Debian sources, so the same framework serves the native
# build and the 32-bit Linux build (there is no packaged i386 libgtest on an amd64 host).
if(NOT VESSA_TESTS)
    # vessa_add_test does nothing here; no GoogleTest to build.
    function(vessa_add_test)
    endfunction()
    return()
endif()
set(VESSA_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
if(NOT EXISTS "${VESSA_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found at ${VESSA_GTEST_SOURCE_DIR}; "
                        "install the Debian package googletest (scripts/install-deps.sh does)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory("${VESSA_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
# Test code: our test programs' own sources, the test support libraries and GoogleTest. Where
# the test programs run on this machine as they are (the native build), test code is compiled
# without optimisation: it is mostly GoogleTest's macros, which are slow to optimise, and it
# runs for milliseconds. Under an emulator (qemu-i386, and Wine, which runs through qemu-user
# where the kernel refuses 32-bit programs) unoptimised test code runs slower by more than the
# compiler saves, so the cross builds optimise it lightly (-O1: most of -O2's speed at a good
# deal less compile time) and leave out the debug information, a large share of a test
# source's compile time (GoogleTest names the file and line of a failure itself). The code
# under test, linked in from its own libraries, keeps the build's flags. GoogleTest is built
# with the sanitizers our own targets have, as part of every test, but without the fuzzing
# build's edge counters: no fuzzer runs test code.
add_library(vessa_test_code INTERFACE)
if(CMAKE_CROSSCOMPILING)
    target_compile_options(vessa_test_code INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-O1 -g0>)
else()
    target_compile_options(vessa_test_code INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
endif()
if(VESSA_FUZZES)
    target_compile_options(vessa_test_code INTERFACE -fno-sanitize-coverage=${VESSA_FUZZ_COUNTERS})
endif()
target_link_libraries(gtest PRIVATE vessa_sanitizers vessa_test_code)
target_link_libraries(gtest_main PRIVATE vessa_sanitizers vessa_test_code)
# The flags of our own test sources; GoogleTest's precompiled header is built with the same.
set(_vessa_test_flags vessa_warnings vessa_sanitizers vessa_test_code)
# GoogleTest's header is most of what the compiler reads for a test source, in every build. It
# is precompiled once a build, with the test code's flags, and every test target reuses it
# (vessa_test_target).
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/vessa_test_header.cpp"
     CONTENT "// The precompiled header's own source: nothing of its own.\n")
add_library(vessa_test_header OBJECT "${CMAKE_BINARY_DIR}/vessa_test_header.cpp")
target_precompile_headers(vessa_test_header PRIVATE <gtest/gtest.h>)
target_link_libraries(vessa_test_header PRIVATE GTest::gtest ${_vessa_test_flags})

# vessa_test_target(TARGET): TARGET's sources are test code (above): compiled with the test
# code's flags and GoogleTest's precompiled header.
function(vessa_test_target target)
    target_link_libraries(${target} PRIVATE ${_vessa_test_flags})
    target_precompile_headers(${target} REUSE_FROM vessa_test_header)
endfunction()
include(GoogleTest)

# vessa_add_test(NAME SOURCES... [LIBS ...] [WHOLE_UNDER_WINE]): one GoogleTest executable
# whose cases become individual ctest tests; on linux-x86 and windows-x86 they run under the
# emulator (qemu-i386, Wine). A program's start under Wine costs more than a small case, so a
# program of many small cases that says WHOLE_UNDER_WINE runs as one ctest test where programs
# run under Wine, all its cases in one process (GoogleTest's output
# lists each, and a failing one fails the test). [TIMEOUT SECONDS] bounds each ctest test of the
# program (by default 120 s a case, 300 s a whole program), so that a hang fails soon.
function(vessa_add_test name)
    cmake_parse_arguments(ARG "WHOLE_UNDER_WINE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
    vessa_test_target(${name})
    if(TARGET vessa_gtest_watcher)
        target_link_libraries(${name} PRIVATE vessa_gtest_watcher)
    endif()
    if(ARG_WHOLE_UNDER_WINE AND VESSA_RUNS_UNDER_WINE)
        if(NOT ARG_TIMEOUT)
            set(ARG_TIMEOUT 300)
        endif()
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    else()
        if(NOT ARG_TIMEOUT)
            set(ARG_TIMEOUT 120)
        endif()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    endif()
endfunction()

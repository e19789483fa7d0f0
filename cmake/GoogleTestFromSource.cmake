# GoogleTest compiled from the Debian sources, so the same framework serves the native
# build and the 32-bit Linux build (there is no packaged i386 libgtest on an amd64 host).
set(VESSA_GTEST_SOURCE_DIR "/usr/src/googletest" CACHE PATH "GoogleTest source tree")
if(NOT EXISTS "${VESSA_GTEST_SOURCE_DIR}/CMakeLists.txt")
    message(FATAL_ERROR "GoogleTest sources not found at ${VESSA_GTEST_SOURCE_DIR}; "
                        "install the Debian package googletest (scripts/install-deps.sh does)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory("${VESSA_GTEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
# GoogleTest is built with the sanitizers our own targets have, as part of every test.
target_link_libraries(gtest PRIVATE vessa_sanitizers)
target_link_libraries(gtest_main PRIVATE vessa_sanitizers)
# Where the test programs run on this machine as they are (the native build), our test code is
# compiled without optimisation: it is mostly GoogleTest's macros, which take the compiler about
# three times as long to optimise, and it runs for milliseconds. The code under test, linked in
# from its own libraries, keeps the build's flags, and so does GoogleTest, which every test run
# goes through. Under qemu-i386 a run of unoptimised test code took about twice as long, which
# cost more than the compiler saved; the Windows test programs keep their flags too, as Wine
# runs them through qemu where the kernel refuses 32-bit programs.
add_library(vessa_test_code INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
    target_compile_options(vessa_test_code INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-O0>)
endif()
include(GoogleTest)

# vessa_add_test(NAME SOURCES... [LIBS ...] [WHOLE_UNDER_WINE]): one GoogleTest executable
# whose cases become individual ctest tests; on linux-x86 and windows-x86 they run under the
# emulator (qemu-i386, Wine). Every start of a program under Wine is slow (the toolchain file
# says how slow), so a program of many small cases that says WHOLE_UNDER_WINE runs as one
# ctest test where programs run under Wine, all its cases in one process (GoogleTest's output
# lists each, and a failing one fails the test). [TIMEOUT SECONDS] bounds each ctest test of the
# program (by default 120 s a case, 300 s a whole program), so that a hang fails soon.
function(vessa_add_test name)
    cmake_parse_arguments(ARG "WHOLE_UNDER_WINE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name}
        PRIVATE ${ARG_LIBS} GTest::gtest_main vessa_warnings vessa_sanitizers vessa_test_code)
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

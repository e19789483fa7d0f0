# The Windows test programs of the windows-x86 build. They need the posix thread model and
# the shipped files need the win32 one, so they are a build of their own (tests/ in this build
# folder), configured from the same sources with toolchain-windows-x86-tests.cmake and handed
# the shipped DLL and vessa-config.exe. ctest runs its tests as part of this build's.
#
# Wine runs them (scripts/wine.sh): natively where the kernel runs 32-bit programs, else
# through qemu-user. Where neither works, one loud line says why, and the suite is one skipped
# test instead of a build that fails.
# VESSA_WINEPREFIX: the toolchain file's, this build's own prefix; the test build shares it.
set(_wine_check "${CMAKE_BINARY_DIR}/wine-check.txt")
execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/wine.sh" check "${VESSA_WINEPREFIX}"
    OUTPUT_FILE "${_wine_check}" ERROR_FILE "${_wine_check}.err" INPUT_FILE /dev/null
    RESULT_VARIABLE _wine_status TIMEOUT 300)
file(READ "${_wine_check}" _wine_line)
file(READ "${_wine_check}.err" _wine_error)
string(STRIP "${_wine_line}${_wine_error}" _wine_line)
if(NOT _wine_status EQUAL 0)
    message(WARNING "WINDOWS TESTS SKIPPED: ${_wine_line}")
    add_test(NAME windows.suite
             COMMAND ${CMAKE_COMMAND} -E echo "SKIP: Windows suite not run: ${_wine_line}")
    set_tests_properties(windows.suite PROPERTIES SKIP_REGULAR_EXPRESSION "SKIP: ")
    return()
endif()
message(STATUS "${_wine_line}")

include(ExternalProject)
set(_tests_dir "${CMAKE_BINARY_DIR}/tests")
ExternalProject_Add(windows_tests
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${_tests_dir}"
    PREFIX "${CMAKE_BINARY_DIR}/windows_tests"
    CMAKE_GENERATOR "${CMAKE_GENERATOR}"
    CMAKE_ARGS
        "-DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchain-windows-x86-tests.cmake"
        -DCMAKE_BUILD_TYPE=MinSizeRel
        "-DVESSA_SHIPPED_DLL=$<TARGET_FILE:VessaAltCostume>"
        "-DVESSA_SHIPPED_CONFIG_TOOL=$<TARGET_FILE:vessa-config>"
        "-DVESSA_WINEPREFIX=${VESSA_WINEPREFIX}"
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    # scripts/build-dist.sh configures it alone and builds vessa-sim.exe, not every test.
    STEP_TARGETS configure
    DEPENDS VessaAltCostume vessa-config)

# ctest takes the test build's tests into this build's run.
file(WRITE "${CMAKE_BINARY_DIR}/windows-tests.cmake" "subdirs(\"${_tests_dir}\")\n")
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY TEST_INCLUDE_FILES
             "${CMAKE_BINARY_DIR}/windows-tests.cmake")

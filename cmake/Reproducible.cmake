# The shipped build, rebuilt byte for byte: two builds of one commit, in any two folders at any
# two times, give the same DLL, .exe and zip, so anyone can compare a release with its source.
#   - Times: the linker stamps the PE header and the export directory with SOURCE_DATE_EPOCH
#     when it is set, else with the clock. The build takes it from the environment, or else
#     from the commit's time (git log -1 --format=%ct), and hands it to every link and to the
#     zip's entries. (windres writes zero for the resource directory's times.)
#   - Paths: the compilers write the source and build folders as relative paths, and the
#     binaries are linked without symbols.
#   - The zip: cpack's entries get the same time, order and permissions afterwards
#     (NormalizeZip.cmake, with Debian's strip-nondeterminism).
# Sets VESSA_SOURCE_DATE_EPOCH and VESSA_STRIP_NONDETERMINISM.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(VESSA_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    execute_process(COMMAND git log -1 --format=%ct
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE VESSA_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET RESULT_VARIABLE _vessa_git_status)
    if(NOT _vessa_git_status EQUAL 0)
        message(FATAL_ERROR "the release takes its time from the commit, and ${PROJECT_SOURCE_DIR} "
                            "is no git checkout: set SOURCE_DATE_EPOCH (seconds since 1970)")
    endif()
    # A new commit or checkout moves the time: configure again then.
    execute_process(COMMAND git rev-parse --path-format=absolute --git-path logs/HEAD
                    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
                    OUTPUT_VARIABLE _vessa_head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(EXISTS "${_vessa_head_log}")
        set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                     "${_vessa_head_log}")
    endif()
endif()
if(NOT VESSA_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${VESSA_SOURCE_DATE_EPOCH}', not seconds since 1970")
endif()
message(STATUS "Release time (SOURCE_DATE_EPOCH): ${VESSA_SOURCE_DATE_EPOCH}")

# Every link of this build runs with the time set, whatever the caller's environment holds.
foreach(lang C CXX)
    set(CMAKE_${lang}_LINKER_LAUNCHER
        "${CMAKE_COMMAND};-E;env;SOURCE_DATE_EPOCH=${VESSA_SOURCE_DATE_EPOCH}")
endforeach()

# __FILE__ and any debug record name files relative to the source and build folders; NASM's
# objects carry no time or NASM version.
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:ASM_NASM>:--reproducible>")

find_program(VESSA_STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT VESSA_STRIP_NONDETERMINISM)
    message(FATAL_ERROR "strip-nondeterminism not found: the release zip needs it for fixed entry "
                        "times and order; install strip-nondeterminism (scripts/install-deps.sh does)")
endif()

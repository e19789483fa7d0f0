# vessa_sanitizers: AddressSanitizer and UndefinedBehaviorSanitizer where VESSA_SANITIZE is on
# (the native build). Like vessa_warnings, every target of ours links it by name, so what a
# target is built with shows in its own target_link_libraries; elsewhere it is empty.
add_library(vessa_sanitizers INTERFACE)
if(VESSA_SANITIZE)
    set(_vessa_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(vessa_sanitizers INTERFACE ${_vessa_san})
    target_link_options(vessa_sanitizers INTERFACE ${_vessa_san})
endif()
# Where the build fuzzes, our code carries libFuzzer's edge counters, so the fuzzers link the
# very libraries the tests link and see inside them. Only the counters: libFuzzer's comparison
# tracing (-fsanitize=fuzzer-no-link) calls out on every comparison, which makes the tests that
# run the checker over 64 MiB several times slower; each fuzzer's own source has it.
set(VESSA_FUZZES OFF)
set(VESSA_FUZZ_COUNTERS inline-8bit-counters,pc-table)
if(VESSA_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(VESSA_FUZZES ON)
    target_compile_options(vessa_sanitizers INTERFACE -fsanitize-coverage=${VESSA_FUZZ_COUNTERS})
endif()

# vessa_add_fuzzer(NAME TEST test_name SECONDS s DICT file SOURCES ... LIBS ... SEEDS folders...):
# a libFuzzer target (clang only) of its own SOURCES linked with LIBS, and a run of SECONDS as an
# ordinary test labelled fuzz.
# New corpus entries and crash reproducers go to the folder's fuzz-corpus and fuzz-artifacts in
# the build tree (so one fuzzer per folder); the seed folders in the source tree are only read.
function(vessa_add_fuzzer name)
    cmake_parse_arguments(ARG "" "TEST;SECONDS;DICT" "SOURCES;LIBS;SEEDS" ${ARGN})
    if(NOT VESSA_FUZZES)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} vessa_warnings vessa_sanitizers)
    if(NOT VESSA_TESTS)
        return()
    endif()
    set(corpus "${CMAKE_CURRENT_BINARY_DIR}/fuzz-corpus")
    set(artifacts "${CMAKE_CURRENT_BINARY_DIR}/fuzz-artifacts")
    file(MAKE_DIRECTORY "${corpus}" "${artifacts}")
    add_test(NAME ${ARG_TEST}
        COMMAND ${name} -max_total_time=${ARG_SECONDS} -timeout=10 -rss_limit_mb=2048
                -print_final_stats=1 "-dict=${ARG_DICT}" "-artifact_prefix=${artifacts}/"
                "${corpus}" ${ARG_SEEDS})
    # Loading a grown corpus takes a while on top of the run itself; far past that, it hangs.
    # The longest tests start first (COST, in about seconds), so the short ones fill the time
    # beside them instead of following them.
    set_tests_properties(${ARG_TEST} PROPERTIES TIMEOUT 240 LABELS fuzz COST ${ARG_SECONDS})
endfunction()

# cpack's post-build script (CPACK_POST_BUILD_SCRIPTS): gives the zips it made the entry order,
# times and permissions of a reproducible release. strip-nondeterminism sorts the entries by
# name and sets every time to SOURCE_DATE_EPOCH: the DOS field (to the even second) and the
# extended-timestamp field. A DOS time is local time without a zone, so it is written in UTC,
# whatever the machine's zone.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC
                            "${CPACK_VESSA_STRIP_NONDETERMINISM}" --type zip
                            --timestamp "${CPACK_VESSA_SOURCE_DATE_EPOCH}" "${zip}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "strip-nondeterminism failed on ${zip}:\n${out}")
    endif()
endforeach()

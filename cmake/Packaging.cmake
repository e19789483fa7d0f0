# The release: checks of what the shipped Windows files say about their version, install
# rules and the player's zip (the build that ships, windows-x86).

if(VESSA_BUILD_TESTS)
    # The version resource, read back from the built files, against project(... VERSION).
    foreach(image IN ITEMS "VessaAltCostume;dll;DLL" "vessa-config;vessa-config.exe;APP")
        list(GET image 0 target)
        list(GET image 1 test_prefix)
        list(GET image 2 file_type)
        add_test(NAME ${test_prefix}.version_resource
                 COMMAND ${CMAKE_COMMAND} -DWINDRES=${CMAKE_RC_COMPILER}
                         -DIMAGE=$<TARGET_FILE:${target}> -DVERSION=${PROJECT_VERSION}
                         -DFILE_NAME=$<TARGET_FILE_NAME:${target}> -DFILE_TYPE=${file_type}
                         -P ${PROJECT_SOURCE_DIR}/cmake/CheckVersionResource.cmake)
    endforeach()
endif()

# What a player gets is one folder, VessaAltCostume, which goes into the mods folder whole, so
# that extracting the zip there leaves nothing else:
#   VessaAltCostume.dll  config.ini  README.txt  LICENSE.txt  CHANGELOG.txt  tools/vessa-config.exe
# The text files are for Notepad: CR LF line ends. README.txt has the version filled in;
# LICENSE.txt is the project's licence followed by the notices of the runtime libraries linked
# into the DLL and the .exe; CHANGELOG.txt is CHANGELOG.md's text.
set(_vessa_text "${PROJECT_BINARY_DIR}/package")
configure_file("${PROJECT_SOURCE_DIR}/package/README.txt.in" "${_vessa_text}/README.txt" @ONLY
               NEWLINE_STYLE CRLF)
configure_file("${PROJECT_SOURCE_DIR}/package/config.ini" "${_vessa_text}/config.ini" @ONLY
               NEWLINE_STYLE CRLF)
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" _vessa_license)
file(READ "${PROJECT_SOURCE_DIR}/package/runtime-notices.txt" _vessa_notices)
file(READ "${PROJECT_SOURCE_DIR}/CHANGELOG.md" _vessa_changelog)
# file(CONFIGURE) with nothing to fill in: it writes CR LF line ends.
file(CONFIGURE OUTPUT "${_vessa_text}/LICENSE.txt" CONTENT "${_vessa_license}\n\n${_vessa_notices}"
     @ONLY NEWLINE_STYLE CRLF)
file(CONFIGURE OUTPUT "${_vessa_text}/CHANGELOG.txt" CONTENT "${_vessa_changelog}" @ONLY
     NEWLINE_STYLE CRLF)
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/package/runtime-notices.txt"
             "${PROJECT_SOURCE_DIR}/CHANGELOG.md")

install(TARGETS VessaAltCostume RUNTIME DESTINATION VessaAltCostume)
install(FILES "${_vessa_text}/config.ini" "${_vessa_text}/README.txt" "${_vessa_text}/LICENSE.txt"
              "${_vessa_text}/CHANGELOG.txt"
        DESTINATION VessaAltCostume)
install(TARGETS vessa-config RUNTIME DESTINATION VessaAltCostume/tools)

# cpack -G ZIP: VessaAltCostume-<version>.zip with the mod folder at its top, its entries in
# a fixed order with the release's time (NormalizeZip.cmake).
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME "VessaAltCostume")
set(CPACK_PACKAGE_VENDOR "Vessa Alt Costume contributors")
set(CPACK_PACKAGE_FILE_NAME "VessaAltCostume-${PROJECT_VERSION}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES OFF)  # both are linked without symbols (-s)
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/NormalizeZip.cmake")
set(CPACK_VESSA_SOURCE_DATE_EPOCH "${VESSA_SOURCE_DATE_EPOCH}")
set(CPACK_VESSA_STRIP_NONDETERMINISM "${VESSA_STRIP_NONDETERMINISM}")
include(CPack)

if(VESSA_BUILD_TESTS)
    add_test(NAME package.zip_holds_the_built_files
             COMMAND ${CMAKE_COMMAND} -DCPACK=${CMAKE_CPACK_COMMAND}
                     -DCPACK_CONFIG=${PROJECT_BINARY_DIR}/CPackConfig.cmake
                     -DWORK_DIR=${PROJECT_BINARY_DIR}/package-test -DVERSION=${PROJECT_VERSION}
                     -DSOURCE_DATE_EPOCH=${VESSA_SOURCE_DATE_EPOCH}
                     -DDLL=$<TARGET_FILE:VessaAltCostume> -DEXE=$<TARGET_FILE:vessa-config>
                     -DTEXT_DIR=${_vessa_text}
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckPackage.cmake)
    # The shipped files built once more in a second build folder, from the same sources: the
    # DLL, the .exe and the zip must come out byte for byte the same, and name neither folder.
    add_test(NAME package.rebuilds_byte_for_byte
             COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                     -DFIRST_BUILD=${PROJECT_BINARY_DIR}
                     -DSECOND_BUILD=${PROJECT_BINARY_DIR}/rebuilt
                     -DGENERATOR=${CMAKE_GENERATOR} -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}
                     -DBUILD_TYPE=${CMAKE_BUILD_TYPE} -DSOURCE_DATE_EPOCH=${VESSA_SOURCE_DATE_EPOCH}
                     -DCPACK=${CMAKE_CPACK_COMMAND} -DVERSION=${PROJECT_VERSION}
                     -DDLL=$<TARGET_FILE:VessaAltCostume> -DEXE=$<TARGET_FILE:vessa-config>
                     -P ${PROJECT_SOURCE_DIR}/cmake/CheckRebuild.cmake)
    # A build's worth of work: started first (COST, about its seconds), it runs beside the
    # short tests rather than after them.
    set_tests_properties(package.rebuilds_byte_for_byte PROPERTIES TIMEOUT 900 COST 15)
endif()

# The project's one version, from project(... VERSION x.y.z), as a generated header that C++
# sources and the Windows version resources include: #include "vessa_version.h". Targets that
# include it link vessa_version.
configure_file("${CMAKE_CURRENT_LIST_DIR}/version.h.in"
               "${PROJECT_BINARY_DIR}/generated/vessa_version.h" @ONLY)
add_library(vessa_version INTERFACE)
target_include_directories(vessa_version INTERFACE "${PROJECT_BINARY_DIR}/generated")

# vessa_version_resource(TARGET RC_FILE): compiles RC_FILE, which includes
# package/version_info.rc, into TARGET. windres's dependencies are not scanned, so a new version
# (or a change of the shared resource text) would leave a stale resource behind: name them.
function(vessa_version_resource target rc_file)
    target_sources(${target} PRIVATE ${rc_file})
    set_source_files_properties(${rc_file} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS
        "${PROJECT_BINARY_DIR}/generated/vessa_version.h;${PROJECT_SOURCE_DIR}/package/version_info.rc")
    target_link_libraries(${target} PRIVATE vessa_version)
endfunction()

# The Windows test programs: MinGW-w64 i686 with the posix thread model. The windows-x86 build
# configures them as a build of their own (cmake/WindowsTests.cmake says why), beside the
# shipped files they test.
set(VESSA_MINGW_THREADS posix)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-windows-x86.cmake")

# They ship nothing: they load the shipped DLL into the simulated game and run the shipped
# vessa-config.exe, both handed to them (VESSA_SHIPPED_DLL, VESSA_SHIPPED_CONFIG_TOOL).
set(VESSA_SHIPS OFF)
set(VESSA_SIMULATED_GAME ON)
get_property(_vessa_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT VESSA_SHIPPED_DLL AND NOT _vessa_in_try_compile)
    message(FATAL_ERROR "the Windows test programs are configured by the windows-x86 build, "
                        "which hands them the shipped files (cmake/WindowsTests.cmake)")
endif()

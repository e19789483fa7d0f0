# The Windows test programs: MinGW-w64 i686 with the posix thread model, which GoogleTest
# needs. The windows-x86 build configures them as a build of their own, beside the shipped
# files they test (CMakeLists.txt).
set(VESSA_MINGW_THREADS posix)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-windows-x86.cmake")

# They ship nothing: they load the shipped DLL into the simulated game and run the shipped
# vessa-config.exe (VESSA_SHIPPED_DLL, VESSA_SHIPPED_CONFIG_TOOL).
set(VESSA_SHIPS OFF)
set(VESSA_WINDOWS_TEST_BUILD ON)
set(VESSA_SIMULATED_GAME ON)

#!/usr/bin/env bash
# Builds the mod folder dist/VessaAltCostume/ (VessaAltCostume.dll, config.ini, README.txt),
# dist/tools/vessa-config.exe and the release zip dist/VessaAltCostume-<version>.zip, then
# shows the plug-in at work in the simulated game on that very folder: vessa-sim.exe loads
# the folder's DLL under Wine. Where Wine cannot run, the Linux build of the same sources runs
# instead (vessa-sim under qemu-i386), and the first line says so. Installs what it needs
# first (Debian 12, root).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/windows-x86
configure_log=$(cmake --preset windows-x86 2>&1) || { echo "${configure_log}"; exit 1; }
cmake --build --preset windows-x86 --target VessaAltCostume vessa-config

# What a player gets, from the build's install rules: the mod folder, the checker beside it
# (it does not go in the mods folder), and the same files zipped by cpack.
dist=dist/VessaAltCostume
rm -rf "${dist}" dist/tools dist/VessaAltCostume-*.zip "${build}/cpack"
cmake --install "${build}" --prefix dist
cpack --config "${build}/CPackConfig.cmake" -G ZIP -B "${build}/cpack" >/dev/null
mv "${build}"/cpack/VessaAltCostume-*.zip dist/
echo "Built ${dist} (the mod folder), dist/tools/vessa-config.exe and the release zip:"
ls -l "${dist}" dist/tools dist/VessaAltCostume-*.zip
echo

# The configure step decided whether Wine runs here, and names the Wine prefix and the Windows
# test programs' build folder (empty where Wine cannot run): wine_prefix, windows_tests,
# wine_verdict.
source "${build}/windows-tests.env"
if [[ -n "${windows_tests}" ]]; then
    echo "=== vessa-sim.exe ${dist}: the DLL players install, under Wine"
    cmake --build --preset windows-x86 --target windows_tests-configure >/dev/null
    cmake --build "${windows_tests}" --target vessa-sim >/dev/null
    scripts/wine.sh run "${wine_prefix}" "${windows_tests}/sim/vessa-sim.exe" "${dist}"
else
    echo "=== vessa-sim ${dist}: ${wine_verdict}; so this is the Linux build of the same sources, not the DLL"
    cmake --preset linux-x86 >/dev/null
    cmake --build --preset linux-x86 --target vessa-sim >/dev/null
    qemu-i386-static build/linux-x86/sim/vessa-sim "${dist}"
fi

#!/usr/bin/env bash
# Builds the release: the mod folder dist/VessaAltCostume/ (VessaAltCostume.dll, config.ini,
# README.txt, LICENSE.txt, CHANGELOG.txt, tools/vessa-config.exe), the zip
# dist/VessaAltCostume-<version>.zip that holds that one folder, and dist/SHA256SUMS for the
# zip, the DLL and the .exe. Two runs on one commit give the same bytes (cmake/Reproducible.cmake:
# the time comes from SOURCE_DATE_EPOCH, else from the commit). Then it shows the plug-in at
# work in the simulated game on that very folder: vessa-sim.exe loads the folder's DLL under
# Wine. Where Wine cannot run, the Linux build of the same sources runs instead (vessa-sim
# under qemu-i386), and the first line says so. Installs what it needs first (Debian 12, root).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/windows-x86
configure_log=$(cmake --preset windows-x86 2>&1) || { echo "${configure_log}"; exit 1; }
build_log=$(cmake --build --preset windows-x86 --target VessaAltCostume vessa-config 2>&1) ||
    { echo "${build_log}"; exit 1; }

# What a player gets, from the build's install rules: the mod folder, and the same folder
# zipped by cpack; then the checksums a player or a rebuild compares with.
dist=dist/VessaAltCostume
rm -rf "${dist}" dist/tools dist/VessaAltCostume-*.zip dist/SHA256SUMS "${build}/cpack"
cmake --install "${build}" --prefix dist >/dev/null
cpack --config "${build}/CPackConfig.cmake" -G ZIP -B "${build}/cpack" >/dev/null
mv "${build}"/cpack/VessaAltCostume-*.zip dist/
zip_name=$(basename dist/VessaAltCostume-*.zip)
(cd dist && sha256sum "${zip_name}" VessaAltCostume/VessaAltCostume.dll \
    VessaAltCostume/tools/vessa-config.exe >SHA256SUMS)
echo "Built ${dist} (the mod folder), dist/${zip_name} and dist/SHA256SUMS:"
ls -l "${dist}" "${dist}/tools" "dist/${zip_name}"
cat dist/SHA256SUMS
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

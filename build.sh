#!/usr/bin/env bash
# Builds the plug-in modules (Release) and says where they are. Installs missing Debian
# packages first, which needs root or sudo (scripts/install-deps.sh says what to do without).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh build

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=OFF >/dev/null

cmake --build build --parallel "$(nproc)" --target Vellomaric_VST3 Vellomaric_AAX

bundle="$(pwd)/build/plugin/Vellomaric_artefacts/Release/VST3/Vellomaric.vst3"
echo
echo "VST3 bundle: $bundle"
echo "Install it:  mkdir -p ~/.vst3 && cp -r \"$bundle\" ~/.vst3/"
echo "Then let your host rescan its plug-ins."
echo "AAX module:  $(pwd)/build/plugin/Vellomaric_artefacts/AAX/Vellomaric.aaxdll"

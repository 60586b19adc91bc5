#!/usr/bin/env bash
# Builds the plug-in modules (Release) and says where they are. Installs missing Debian
# packages first, which needs root or sudo (scripts/install-deps.sh says what to do without).
# Usage: ./build.sh [all|linux|windows]   (default: all)
#   linux    the Linux modules, in build/
#   windows  the 64-bit Windows modules, cross-built with mingw-w64, in build-win/
set -euo pipefail
cd "$(dirname "$0")"

platforms="${1:-all}"
case "$platforms" in
    all|linux|windows) ;;
    *) echo "Usage: $0 [all|linux|windows]" >&2; exit 2 ;;
esac

scripts/install-deps.sh build "$platforms"

if [ "$platforms" != windows ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=OFF >/dev/null
    cmake --build build --parallel "$(nproc)" --target Vellomaric_VST3 Vellomaric_AAX
fi

if [ "$platforms" != linux ]; then
    cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DCMAKE_BUILD_TYPE=Release -DVELLOMARIC_BUILD_TESTS=OFF >/dev/null
    cmake --build build-win --parallel "$(nproc)" --target Vellomaric_VST3 Vellomaric_AAX
fi

echo
if [ "$platforms" != windows ]; then
    bundle="$(pwd)/build/plugin/Vellomaric_artefacts/Release/VST3/Vellomaric.vst3"
    echo "Linux VST3 bundle:   $bundle"
    echo "  install it:        mkdir -p ~/.vst3 && cp -r \"$bundle\" ~/.vst3/"
    echo "  then let your host rescan its plug-ins."
    echo "Linux AAX module:    $(pwd)/build/plugin/Vellomaric_artefacts/AAX/Vellomaric.aaxdll"
fi

if [ "$platforms" != linux ]; then
    bundle="$(pwd)/build-win/plugin/Vellomaric_artefacts/Release/VST3/Vellomaric.vst3"
    echo "Windows VST3 bundle: $bundle"
    echo "  install it:        copy the folder into C:\\Program Files\\Common Files\\VST3"
    echo "Windows AAX module:  $(pwd)/build-win/plugin/Vellomaric_artefacts/AAX/Vellomaric.aaxdll"
fi

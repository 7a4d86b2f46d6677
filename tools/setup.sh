#!/bin/sh
# Fresh machine to installed plug-ins: packages, a release build of both bundles, and a copy
# of each bundle where Linux VST3 hosts look (~/.vst3).
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"

"$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=OFF
cmake --build "$build" --target Vesk2EQ_VST3 Vesk3Compressor_VST3

mkdir -p "$HOME/.vst3"
for bundle in "$build"/Vesk2EQ_artefacts/Release/VST3/Vesk2EQ.vst3 \
              "$build"/Vesk3Compressor_artefacts/Release/VST3/Vesk3Compressor.vst3; do
    rm -rf "$HOME/.vst3/$(basename "$bundle")"
    cp -R "$bundle" "$HOME/.vst3/"
    echo "Installed $HOME/.vst3/$(basename "$bundle")"
done

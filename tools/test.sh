#!/bin/sh
# Builds everything (when needed) and runs the whole test suite under a virtual display.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/test"

# The test build's bundles report to the loopback Countly server that the tests start themselves.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVESK_BUILD_TESTS=ON \
    -DVESK_ANALYTICS_SERVER_URL=http://127.0.0.1:47913
cmake --build "$build"

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 900

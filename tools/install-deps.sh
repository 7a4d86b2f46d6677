#!/bin/sh
# Installs every Debian package the build, the tests and the benchmarks need.
set -eu

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
    ca-certificates g++ cmake ninja-build pkg-config python3 patch \
    juce-modules-source libcurl4-openssl-dev \
    libgtest-dev libgmock-dev googletest libbenchmark-dev \
    xvfb xauth libxtst-dev

# npm fetches the pinned fonts at configure time. Some machines bring their own Node.js, with
# which Debian's npm package conflicts: install it only where npm is missing.
if ! command -v npm >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends npm
fi

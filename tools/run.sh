#!/usr/bin/env bash
# Builds the program and runs it (on the simulated module unless TALLINOR_SIMULATOR=0).
# JOBS sets the build's parallelism (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja
cmake --build build -j "${JOBS:-$(nproc)}" --target tallinor
exec ./build/app/tallinor "$@"

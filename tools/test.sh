#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite.
#   tools/test.sh              the optimised build (build/default)
#   tools/test.sh sanitize     AddressSanitizer + UndefinedBehaviorSanitizer (build/sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
./tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"

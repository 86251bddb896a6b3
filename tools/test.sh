#!/usr/bin/env bash
# Installs what is needed, builds and runs the whole test suite.
#   tools/test.sh              the optimised build (build/default)
#   tools/test.sh sanitize     AddressSanitizer + UndefinedBehaviorSanitizer (build/sanitize)
#   tools/test.sh clang        the same suite built with clang 14 (build/clang)
# The benchmarks are not built here: `cmake --build --preset bench` builds them.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
./tools/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
ctest --preset "$preset" -j"$(nproc)"

#!/bin/sh
# Regenerates docs/scene-types.md from the registered types: builds the runner, then writes what
# `boxing types` prints. Run it after adding or changing a type, and to resolve a merge conflict in
# that file.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/default/CMakeCache.txt ] || cmake --preset default
# The scene-types target builds the runner and writes the file.
cmake --build --preset default --target scene-types -j8

#!/bin/sh
# Regenerates docs/scene-types.md from the registered types: builds the runner, then writes what
# `boxing types` prints. Run it after adding or changing a type, and to resolve a merge conflict in
# that file.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/default/CMakeCache.txt ] || cmake --preset default
cmake --build --preset default --target boxing -j8
build/default/app/boxing types > docs/scene-types.md.tmp
mv docs/scene-types.md.tmp docs/scene-types.md
echo "wrote docs/scene-types.md"

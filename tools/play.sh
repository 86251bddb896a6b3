#!/usr/bin/env bash
# Installs what is needed, builds the game and runs its main job headless.
# Any arguments are passed to the runner in place of the default job.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target boxing
if [ "$#" -eq 0 ]; then
  exec build/default/app/boxing --seconds 5
fi
exec build/default/app/boxing "$@"

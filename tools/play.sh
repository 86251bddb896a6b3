#!/usr/bin/env bash
# Installs what is needed, builds the game and runs its main job headless.
# Any arguments are passed to the runner in place of the default job.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target boxing
if [ "$#" -eq 0 ]; then
  # The main job: the autopilot plays three levels from a fresh data folder.
  rm -rf build/play-data
  exec build/default/app/boxing --autoplay --levels 3 --data-dir build/play-data
fi
exec build/default/app/boxing "$@"

#!/usr/bin/env bash
# Rebuilds the demo ad's clip, assets/video/DemoAd.mp4: 6 s of a moving test pattern at a small size,
# so every frame differs and the file stays small. Needs the ffmpeg command-line tool (Debian package
# `ffmpeg`); only this script uses it, the game decodes with the libav libraries.
# The clip runs past 5 s so that an interstitial's skip button can appear before it ends.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/assets/video/DemoAd.mp4}"
mkdir -p "$(dirname "$out")"

# One encoder thread and bit-exact muxing: the same ffmpeg writes the same bytes every time.
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "testsrc2=size=320x180:rate=24:duration=6" \
  -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -threads 1 \
  -an -map_metadata -1 -fflags +bitexact -flags:v +bitexact -movflags +faststart \
  "$out"

echo "wrote $out ($(stat -c %s "$out") bytes)"

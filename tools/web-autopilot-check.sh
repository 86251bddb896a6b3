#!/usr/bin/env bash
# The autopilot plays the same levels natively and in the wasm build under Node, each on a fresh
# data folder; the runs must print the same lines, log the same analytics events and leave the same
# stored settings. Prints both runs' wall times.
#
#   tools/web-autopilot-check.sh [--levels N] [--native PATH] [--web PATH]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
levels=3
native="$root/build/default/app/boxing"
web="$root/build/web/app/boxing-node.js"
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels="$2"; shift 2 ;;
    --native) native="$2"; shift 2 ;;
    --web) web="$2"; shift 2 ;;
    *) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
[ -x "$native" ] || { echo "no native runner $native (cmake --build --preset default)" >&2; exit 1; }
[ -f "$web" ] || { echo "no web runner $web (tools/web.sh)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run in its own folder; the data folder has the same relative name in both, in case a line
# names it.
play() {
  local name="$1"; shift
  mkdir -p "$work/$name"
  local start end
  start="$(date +%s%N)"
  (cd "$work/$name" && "$@" --autoplay --levels "$levels" --data-dir data --assets "$root/assets" \
    >stdout.txt 2>stderr.txt) || { echo "$name run failed:" >&2; cat "$work/$name/stderr.txt" >&2; exit 1; }
  end="$(date +%s%N)"
  echo "$name: $(( (end - start) / 1000000 )) ms"
}
play native "$native"
play web node --no-experimental-fetch "$web"

# The stored settings as text: every table's rows, sorted (the files' pages may differ).
dump() {
  python3 - "$1" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for (table,) in db.execute("select name from sqlite_master where type = 'table' order by name"):
    print(f"table {table}")
    for row in sorted(db.execute(f'select * from "{table}"'), key=repr):
        print(repr(row))
EOF
}

status=0
same() {
  if ! diff -u "$work/native/$2" "$work/web/$2" >"$work/diff.txt"; then
    echo "web differs from native: $1" >&2
    head -40 "$work/diff.txt" >&2
    status=1
  fi
}
same "standard output" stdout.txt
same "standard error" stderr.txt
same "analytics log" data/analytics_events.jsonl
for name in native web; do
  [ -f "$work/$name/data/settings.db" ] || { echo "$name run stored no settings" >&2; exit 1; }
  dump "$work/$name/data/settings.db" >"$work/$name/settings.txt"
done
same "stored settings" settings.txt
[ -s "$work/native/stdout.txt" ] || { echo "the runs printed nothing" >&2; exit 1; }

if [ "$status" -eq 0 ]; then
  echo "web and native runs match: $(wc -l <"$work/native/stdout.txt") lines, $(wc -l <"$work/native/data/analytics_events.jsonl") analytics events, $(grep -c '^(' "$work/native/settings.txt") stored settings"
fi
exit "$status"

#!/usr/bin/env bash
# Installs what is missing, builds a release and starts Corner Shop: the window when there is a
# display, else a minute of the shop played headless with a summary. Extra arguments go to the game.
# --help answers at once, without installing or building anything.
set -euo pipefail
cd "$(dirname "$0")/.."
for arg in "$@"; do
  if [ "$arg" = "--help" ] || [ "$arg" = "-h" ]; then
    echo "usage: ./scripts/play.sh [options]   (installs what is missing, builds build/release/cornershop, runs it)"
    cat app/CommandLineHelp.txt
    exit 0
  fi
done
bash scripts/setup.sh
echo "play: building the release build/release/cornershop (the first build takes a few minutes)"
log="$(mktemp -t cornershop-build.XXXXXX.log)"
if ! { cmake --preset release && cmake --build --preset release --target cornershop; } >"$log" 2>&1; then
  echo "play: the build failed; the end of its output (all of it in $log):" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
rm -f "$log"
exec ./build/release/cornershop "$@"

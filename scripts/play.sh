#!/usr/bin/env bash
# Installs what is missing, builds a release and starts Corner Shop. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target cornershop
if [ $# -eq 0 ]; then
  set -- --headless --seconds 60 --dump-state -
fi
exec ./build/release/cornershop "$@"

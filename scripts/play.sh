#!/usr/bin/env bash
# Installs what is missing, builds a release and starts Corner Shop: the window when there is a
# display, else a minute of the shop played headless with a summary. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target cornershop
exec ./build/release/cornershop "$@"

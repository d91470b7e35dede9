#!/usr/bin/env bash
# Builds Corner Shop and runs every test. Usage: scripts/test.sh [debug|asan|release]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
bash scripts/setup.sh
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake --preset "$preset" -DCORNERSHOP_WERROR="$werror" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"

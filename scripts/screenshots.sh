#!/usr/bin/env bash
# Retakes the pictures in docs/ from the release build, under Xvfb on the software GL driver.
#   scripts/screenshots.sh            all of them
#   scripts/screenshots.sh NAME...    only these (file names without .png, e.g. shop-front)
# Each picture starts from its own save folder under a temporary directory: a fresh save, or one
# the bot has played for a while (headless, deterministic), so reruns give the same scene.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/release/cornershop"
docs="$root/docs"
[ -x "$game" ] || { echo "screenshots: build the release preset first (cmake --build --preset release)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is missing (scripts/setup.sh installs it)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME WIDTH HEIGHT AT SAVE [game options...]: docs/NAME.png, WIDTH x HEIGHT, AT game seconds in.
shot() {
  local name="$1" w="$2" h="$3" at="$4" save="$5"
  shift 5
  xvfb-run -a -s "-screen 0 ${w}x${h}x24" "$game" --screenshot "$docs/$name.png" --width "$w" --height "$h" \
    --at "$at" --save-dir "$save" "$@" 2>&1 | grep -v '^\[' || true
}
# fresh NAME: an empty save folder of its own.
fresh() { mkdir -p "$work/$1" && echo "$work/$1"; }
# played NAME SECONDS [options...]: a save the bot has played SECONDS game seconds into.
played() {
  local dir="$work/$1" seconds="$2"
  shift 2
  mkdir -p "$dir"
  "$game" --headless --bot --seconds "$seconds" --save-dir "$dir" "$@" >/dev/null
  echo "$dir"
}
# A script file in the work folder from the lines given.
script() { local f="$work/$1.txt"; shift; printf '%s\n' "$@" >"$f"; echo "$f"; }
# The upgrade menu's open button and its staff tab on a 1280 x 720 screen (origin bottom left).
openMenu=("wait 1.0" "tap 1172 68" "wait 0.5")
staffTab=("tap 713 660" "wait 0.5")
# From the start in the back yard through the doorway into the shop front (1280 x 720).
intoShop=("down 640 360" "wait 0.05" "move 640 40" "wait 2.4" "up")

selected=("$@")
# take NAME COMMAND...: runs the command when NAME was asked for (or nothing was).
take() {
  local name="$1" n
  shift
  if [ ${#selected[@]} -gt 0 ]; then
    for n in "${selected[@]}"; do [ "$n" = "$name" ] && break; done
    [ "$n" = "$name" ] || return 0
  fi
  echo "docs/$name.png"
  "$@"
}

take back-yard shot back-yard 1280 720 12 "$(fresh back-yard)" --hire-staff
take unpacking shot unpacking 1280 720 10.5 "$(fresh unpacking)" --script "$root/tests/e2e/back-yard-loop.txt"
take tutorial-open-box shot tutorial-open-box 1280 720 6.5 "$(fresh tutorial-open-box)"
take tutorial-shelf shot tutorial-shelf 1280 720 19.6 "$(fresh tutorial-shelf)" --script "$root/tests/e2e/back-yard-loop.txt"
take shop-front shot shop-front 1280 720 57 "$(fresh shop-front)" --script "$root/tests/e2e/shop-front-screenshot.txt"
take upgrade-menu-market shot upgrade-menu-market 1280 720 2 "$(played menu-market 600)" \
  --script "$(script menu-market "${openMenu[@]}" "tap 446 660" "wait 0.5")"
take upgrade-menu-staff shot upgrade-menu-staff 1280 720 2.5 "$(played menu-staff 600)" \
  --script "$(script menu-staff "${openMenu[@]}" "${staffTab[@]}")"
take purchase-zones shot purchase-zones 1280 720 3 "$(played zones 240)"
take portrait shot portrait 720 1280 4 "$(played portrait 900)"
take full-shop shot full-shop 1280 720 4 "$(played full-shop 3000)" \
  --script "$(script full-shop "${intoShop[@]}")"

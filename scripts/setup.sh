#!/usr/bin/env bash
# Installs the Debian packages Corner Shop needs to build, test and play, when they are missing.
# Installs only what is missing and upgrades nothing on its own: the package lists are refreshed
# only when they do not know a missing package, and apt-get upgrades an installed package only
# when a new one cannot work without it (said in one line). Quiet: one line per step; the
# installer's own output goes to a log that is shown when something fails.
# Uses apt-get directly as root, through sudo otherwise; says what to run when neither works.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libgles-dev libegl-dev libx11-dev
  libglm-dev libbullet-dev librecast-dev nlohmann-json3-dev
  libfmt-dev libspdlog-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  SUDO=(sudo)
else
  echo "setup: these Debian packages are missing and I cannot install them (not root, no sudo):" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: ask an administrator to run: apt-get install --no-upgrade ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
log="$(mktemp -t cornershop-setup.XXXXXX.log)"
fail() {
  echo "setup: $1 failed; the end of its output (all of it in $log):" >&2
  tail -n 25 "$log" >&2
  exit 1
}

# The lists already on the machine match what is installed; fresher ones would pull newer
# versions of libraries that are installed already. Refresh only when a package is unknown.
known=1
for p in "${missing[@]}"; do
  candidate="$(apt-cache policy "$p" 2>/dev/null | sed -n 's/^ *Candidate: *//p')"
  if [ -z "$candidate" ] || [ "$candidate" = "(none)" ]; then known=0; break; fi
done
if [ $known -eq 0 ]; then
  echo "setup: updating the package lists"
  "${SUDO[@]}" apt-get update -q >>"$log" 2>&1 || fail "apt-get update"
fi

apt=(apt-get install -y -q --no-install-recommends --no-upgrade -o Dpkg::Use-Pty=0)
upgrades="$("${SUDO[@]}" "${apt[@]}" -s "${missing[@]}" 2>>"$log" | sed -n 's/^Inst \([^ ]*\) \[.*/\1/p' | tr '\n' ' ')" \
  || fail "apt-get install (a dry run)"
echo "setup: installing ${missing[*]}"
if [ -n "$upgrades" ]; then
  echo "setup: they need newer versions of these installed packages, which apt-get will upgrade: $upgrades"
fi
"${SUDO[@]}" "${apt[@]}" "${missing[@]}" >>"$log" 2>&1 || fail "apt-get install"
rm -f "$log"

#!/usr/bin/env bash
# Installs what building (and, with --test, testing) needs on Debian 12.
# Only missing packages are installed; apt-get runs through sudo when not root.
set -euo pipefail

# libcups2-dev: printing goes to the system's print service (CUPS) through its client library.
pkgs=(build-essential cmake qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libgl-dev
      libcups2-dev fonts-liberation fontconfig)
# --fuzz: clang and its libFuzzer and sanitizer runtimes, for tools/run-fuzz.sh only.
if [ "${1:-}" = "--fuzz" ]; then
    pkgs+=(clang libclang-rt-14-dev)
fi
if [ "${1:-}" = "--test" ]; then
    # cups: the printing tests start a print scheduler of their own (no system service is used).
    pkgs+=(poppler-utils xvfb xauth imagemagick python3-fontforge sqlite3 x11-utils clang-format cups)
fi

missing=()
for p in "${pkgs[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO="sudo"
    else
        echo "error: need root or sudo to install: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
APT=(apt-get -o DPkg::Lock::Timeout=120)
$SUDO "${APT[@]}" update -qq
$SUDO "${APT[@]}" install -y -qq --no-install-recommends "${missing[@]}"

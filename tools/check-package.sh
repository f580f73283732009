#!/usr/bin/env bash
# Installs the Debian package into a clean Debian 12 root (debootstrap
# minbase) and tries it there: `quillmoor --version`, `init` in a temporary
# work folder, one check imported and printed to PDF, the window opened on a
# virtual screen with its icon; then runs lintian on the package.
# Takes minutes, so ./test.sh does not run it. Needs root (chroot, mounts).
#
# usage: tools/check-package.sh [PACKAGE.deb]    (default: build it with tools/make-deb.sh)
#
# The minimal root and every package downloaded for it are kept in
# $QUILLMOOR_PACKAGE_CACHE (default ~/.cache/quillmoor), so reruns are fast.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "check-package: FAIL: $*" >&2
    exit 1
}
step() { echo "== $*"; }

[ "$(id -u)" -eq 0 ] || fail "needs root for debootstrap, chroot and mounts (sudo $0)"
./tools/setup-deps.sh --package

deb="${1:-}"
if [ -z "$deb" ]; then
    step "building the package with tools/make-deb.sh"
    log="$(mktemp "${TMPDIR:-/tmp}/quillmoor-make-deb.XXXXXX")"
    ./tools/make-deb.sh >"$log" 2>&1 || {
        tail -n 30 "$log" >&2
        fail "tools/make-deb.sh (whole log: $log)"
    }
    deb="$(tail -n 1 "$log")"
    rm -f "$log"
fi
deb="$(readlink -f "$deb")"
[ -f "$deb" ] || fail "no package at $deb"
step "package: $deb"

cache="${QUILLMOOR_PACKAGE_CACHE:-$HOME/.cache/quillmoor}"
mkdir -p "$cache/archives/partial"
arch="$(dpkg --print-architecture)"
tarball="$cache/bookworm-minbase-$arch.tar"

# Pairs "URI SUITE" of the Debian sources this machine uses, one-line and deb822 files alike.
apt_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '$1 == "deb" { i = 2; if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ } print $i, $(i + 1) }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'function flush() { if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                 n = split(uris, u, " "); m = split(suites, s, " ")
                 for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b] }
                 types = uris = suites = enabled = "" }
             /^[ \t]*$/ { flush(); next }
             /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
             /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
             /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
             /^Enabled:/ { sub(/^Enabled:[ \t]*/, ""); enabled = tolower($0) }
             END { flush() }' "$f"
    done
}
mirror="$(apt_sources | awk '$2 == "bookworm" { print $1; exit }')"
security="$(apt_sources | awk '$2 == "bookworm-security" { print $1; exit }')"
mirror="${mirror:-http://deb.debian.org/debian}"
step "mirror: $mirror${security:+, security: $security}"

if [ ! -f "$tarball" ]; then
    step "making a minimal Debian 12 root (once; kept in $tarball)"
    fresh="$(mktemp -d "$cache/root.XXXXXX")"
    debootstrap --variant=minbase --arch="$arch" --cache-dir="$cache/archives" bookworm "$fresh" "$mirror" \
        >"$cache/debootstrap.log" 2>&1 || {
        tail -n 20 "$cache/debootstrap.log" >&2
        rm -rf --one-file-system "$fresh"
        fail "debootstrap failed (whole log: $cache/debootstrap.log)"
    }
    chmod 755 "$fresh"
    tar -C "$fresh" --numeric-owner -cf "$tarball.part" .
    mv "$tarball.part" "$tarball"
    rm -rf --one-file-system "$fresh"
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/quillmoor-check.XXXXXX")"
root="$work/root"
mounts=()
xvfb_pid=""
app_pid=""
cleanup() {
    local i
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
    done
    for i in "${mounts[@]}"; do
        if mountpoint -q "$i"; then
            echo "check-package: $i is still mounted; $work is left in place" >&2
            return
        fi
    done
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

mkdir "$root"
tar -C "$root" --numeric-owner -xpf "$tarball"
# apt reads as its own user from "/", which mktemp made for root alone.
chmod 755 "$root"
mkdir -p "$root/proc" "$root/dev" "$root/var/cache/apt/archives"
mount -t proc proc "$root/proc"
mounts+=("$root/proc")
mount --bind /dev "$root/dev"
mounts+=("$root/dev")
mount --bind "$cache/archives" "$root/var/cache/apt/archives"
mounts+=("$root/var/cache/apt/archives")
# The virtual screen's socket is made on this machine and used inside.
mkdir -p -m 1777 /tmp/.X11-unix
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" 2>/dev/null && mounts+=("$root/tmp/.X11-unix") || true
cp /etc/resolv.conf "$root/etc/resolv.conf"
{
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -n "$security" ] && echo "deb $security bookworm-security main"
} >"$root/etc/apt/sources.list"
rm -f "$root"/etc/apt/sources.list.d/*

in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

step "apt-get update"
in_root apt-get -qq update || fail "apt-get update in the root"
cp "$deb" "$root/tmp/"
step "apt-get install ./$(basename "$deb") (no recommended packages: what it depends on must be enough)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "/tmp/$(basename "$deb")" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "apt-get install"
}
grep -E '^(Setting up|Unpacking) quillmoor' "$work/install.log" | sed 's/^/   /'
echo "   $(grep -c '^Setting up' "$work/install.log") packages set up"

step "quillmoor --version"
version="$(in_root quillmoor --version)"
echo "   $version"
expected="Quillmoor $(dpkg-deb -f "$deb" Version)"
[ "$version" = "$expected" ] || fail "--version printed '$version', the package is '$expected'"

step "quillmoor --work-dir /tmp/qm init"
account="$(in_root quillmoor --work-dir /tmp/qm init)"
echo "   $account"
[ "$account" = /tmp/qm/Brackenfold.db ] || fail "init printed '$account'"
[ -f "$root/tmp/qm/settings.xml" ] || fail "no settings.xml in the work folder"

step "one check imported and printed to /tmp/qm/check.pdf"
cat >"$root/tmp/qm/checks.csv" <<'EOF'
Amount,Payer,Route,Account,Bank,Payee,Memo
1234.56,Brackenfold Joinery,021000021,4402917,Moorland Savings Bank,Hollins Timber Ltd,Invoice 77
EOF
in_root quillmoor --work-dir /tmp/qm import /tmp/qm/checks.csv --map Amount=Amount --map PayerName=Payer \
    --map BankRouteNo=Route --map BankAccountNo=Account --map BankName=Bank --map PayableTo=Payee \
    --map PayeeName=Payee --map Memo=Memo | sed 's/^/   /'
in_root env QT_QPA_PLATFORM=offscreen quillmoor --work-dir /tmp/qm print --ids 1 --pdf /tmp/qm/check.pdf
pdf="$root/tmp/qm/check.pdf"
[ -s "$pdf" ] || fail "no PDF written"
text="$(pdftotext -layout "$pdf" -)"
for want in "Hollins Timber Ltd" "Brackenfold Joinery" "Moorland Savings Bank" \
    "One Thousand Two Hundred Thirty-Four and 56 /100" '$ **1234.56' "C000001001C A021000021A4402917C"; do
    grep -qF -- "$want" <<<"$text" || fail "the printed check lacks \"$want\""
done
grep -qF "Payee Name" <<<"$text" && fail "the check is payable to the placeholder \"Payee Name\""
echo "   the PDF holds the payee, payer, bank, the amount in words and figures and the MICR line"
fonts="$(pdffonts "$pdf")"
grep -q "LiberationSerif" <<<"$fonts" || fail "the check is not set in Liberation Serif (fonts-liberation): $fonts"
grep -qi "MICRCHECK" <<<"$fonts" || fail "the MICR line is not set in MICRCHECK: $fonts"
echo "   fonts: $(awk 'NR > 2 { print $1 }' <<<"$fonts" | sed 's/^[A-Z]*+//' | sort -u | tr '\n' ' ')"

step "the menu entry and its icon"
desktop="$(ls "$root"/usr/share/applications/*.desktop)"
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
icon="$(sed -n 's/^Icon=//p' "$desktop")"
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "the menu entry starts ${exec_line}, which is not installed"
for size in 48x48 128x128 256x256; do
    [ -f "$root/usr/share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon named $icon"
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon named $icon"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml | sed 's/^/   /'
echo "   $(basename "$desktop"): Exec=$exec_line, Icon=$icon (48, 128, 256 and scalable)"

if command -v Xvfb >/dev/null && command -v xwininfo >/dev/null && [ -d /tmp/.X11-unix ] \
    && mountpoint -q "$root/tmp/.X11-unix"; then
    step "the window, started as the menu entry starts it, on a virtual screen"
    display=""
    for n in $(seq 90 120); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
            display=":$n"
            break
        fi
    done
    [ -n "$display" ] || fail "no free X display number"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    in_root env DISPLAY="$display" XDG_RUNTIME_DIR=/tmp QUILLMOOR_WORK_DIR=/tmp/qm "${exec_line%% *}" \
        >"$work/window.log" 2>&1 &
    app_pid=$!
    window=""
    for _ in $(seq 100); do
        window="$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null | grep -m1 '("quillmoor" "Quillmoor")' || true)"
        [ -n "$window" ] && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.2
    done
    [ -n "$window" ] || {
        cat "$work/window.log" >&2
        fail "no Quillmoor window appeared"
    }
    echo "   window: $(sed 's/^ *//' <<<"$window" | cut -c1-100)"
    id="$(awk '{ print $1 }' <<<"$window")"
    DISPLAY="$display" xprop -id "$id" WM_CLASS | sed 's/^/   /'
    icons="$(DISPLAY="$display" xprop -id "$id" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' || true)"
    grep -qF "Icon (48 x 48)" <<<"$icons" || fail "the window carries no 48 x 48 icon"
    echo "   the window's icon: $(sed 's/Icon //' <<<"$icons" | tr '\n' ' ')"
    if [ -n "${QM_SHOT:-}" ]; then
        DISPLAY="$display" import -window root "$QM_SHOT" && echo "   screenshot: $QM_SHOT"
    fi
    kill "$app_pid" && wait "$app_pid" 2>/dev/null || true
    app_pid=""
    kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
else
    step "the window: skipped (needs Xvfb, xwininfo and /tmp/.X11-unix)"
fi

step "lintian"
lintian_out="$(lintian --tag-display-limit 0 --display-info "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
if [ -n "$lintian_out" ]; then
    sed 's/^/   /' <<<"$lintian_out"
else
    echo "   no tags"
fi
grep -q '^E: ' <<<"$lintian_out" && fail "lintian reports errors"

step "passed"

#!/bin/sh
# Builds the Debian package from a finished build and checks what it installs: the program,
# its desktop entry and icon where the entry says, valid metadata, computed dependencies.
# Usage: check_package.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "package check: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/*.deb)
dpkg-deb -x "$deb" "$work/root"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *fonts-liberation2*) ;; *) fail "fonts-liberation2 missing from Depends" ;; esac
case "$depends" in *libqt6widgets6*) ;; *) fail "Depends not computed from the libraries" ;; esac

id=example.tovirel.Tovirel
entry="$work/root/usr/share/applications/$id.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "desktop entry invalid"

exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
[ -x "$work/root/usr/bin/$exec_name" ] || fail "Exec=$exec_name is not in /usr/bin"
[ -x "$work/root/usr/bin/tovirel-cli" ] || fail "tovirel-cli is not in /usr/bin"

icon_name=$(sed -n 's/^Icon=//p' "$entry")
for size in 32 64 128 256; do
  icon="$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$icon_name.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon $icon_name.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is not a $size px PNG"
done

appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "AppStream metainfo invalid"
echo "package check passed: $(basename "$deb")"

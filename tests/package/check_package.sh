#!/bin/sh
# Builds the Debian packages from a finished build and checks them: lintian finds no error or
# warning in any; python3-tovirel's module imports; tovirel installs the programs, the desktop
# entry and icon where the entry says, valid metadata, computed dependencies, manual pages that
# man finds and shows without a warning, and the bash completion.
# Usage: check_package.sh BUILD_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "package check: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
for package in "$work"/out/*.deb; do
  # Tags of kind "I:" (information) may stay; they are shown all the same.
  status=0
  lintian --display-info --fail-on error,warning "$package" >"$work/lintian.log" 2>&1 || status=$?
  grep -v "root privileges is not recommended" "$work/lintian.log" || true
  [ "$status" = 0 ] || fail "lintian finds errors or warnings in $(basename "$package")"
done
deb=$(ls "$work"/out/tovirel_*.deb)
dpkg-deb -x "$deb" "$work/root"

# The Python module, where the build makes it, imports from its package into the Python that
# the package depends on (Debian's own) and calculates.
for python_deb in "$work"/out/python3-tovirel_*.deb; do
  [ -f "$python_deb" ] || continue
  dpkg-deb -x "$python_deb" "$work/python"
  modules="$work/python/usr/lib/python3/dist-packages"
  PYTHONPATH="$modules" /usr/bin/python3 -c "
import tovirel
assert tovirel.__file__.startswith('$modules'), tovirel.__file__
print('python3-tovirel: F12 =', tovirel.force(tovirel.System()).F12)" ||
    fail "python3-tovirel does not import or calculate"
done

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
man_dir="$work/root/usr/share/man"
export LC_ALL=C.UTF-8 MANWIDTH=80
for program in tovirel tovirel-cli; do
  page=$(man --warnings -M "$man_dir" "$program" 2>"$work/man.err") ||
    fail "man $program: no manual page"
  [ ! -s "$work/man.err" ] || { cat "$work/man.err" >&2; fail "man $program warns"; }
  printf '%s\n' "$page" | grep -Eq "^ *$program +- " || fail "man $program: no NAME line"
done
# The command-line page is written from --help: its synopsis holds every command's usage.
man -M "$man_dir" tovirel-cli >"$work/page.txt"
for command in $("$work/root/usr/bin/tovirel-cli" --help | sed -n 's/^  tovirel-cli \([a-z]*\) .*/\1/p'); do
  grep -Eq "^ *tovirel-cli +$command " "$work/page.txt" || fail "man tovirel-cli: no synopsis of $command"
done

# tovirel-cli loads its charts module from the package's private library folder.
"$work/root/usr/bin/tovirel-cli" sweep x 0 0.01 3 --plot "$work/chart.svg" >/dev/null 2>"$work/chart.err" ||
  { cat "$work/chart.err" >&2; fail "tovirel-cli as installed draws no chart"; }
grep -q "<svg" "$work/chart.svg" || fail "tovirel-cli as installed draws no SVG"

bash "$here/check_completion.sh" "$work/root"
echo "package check passed:" $(cd "$work/out" && ls -- *.deb)

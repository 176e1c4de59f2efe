#!/usr/bin/env bash
# Checks a packager's Release build folder (configured as `./dev package` does, the game in
# games/) as a user gets it: `cmake --install` into a scratch prefix, the launcher entry and
# metadata validate, both commands tell the package's version, the .deb is lintian clean,
# holds the game's files and not the host kit, installs and purges cleanly into a scratch
# root, starts from its launcher without a word on standard error, and the game from the
# .deb and from the prefix plays the first 4x4 level from another folder.
#   tests/release/check_release.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/cellwright-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
id=org.cellwright.Cellwright

fail() { echo "release check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
prefix=$work/prefix
desktop-file-validate "$prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null ||
  fail "the AppStream metadata does not validate"

shopt -s nullglob
debs=("$build"/cellwright_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one cellwright_<version>_amd64.deb in $build"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "cellwright_${version}_amd64.deb" ] || fail "$deb is not named for $version"
games=$prefix/games
for tool in cellwright cellwright-tools; do
  [ "$("$games/$tool" --version)" = "$tool $version" ] || fail "$tool --version is not $version"
done
# Every option of --help and every subcommand is in the man pages.
man6=$(zcat "$prefix/share/man/man6/cellwright.6.gz" | sed 's/\\-/-/g')
for option in $("$games/cellwright" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  [[ $man6 == *"$option"* ]] || fail "cellwright.6 does not describe $option"
done
man1=$(zcat "$prefix/share/man/man1/cellwright-tools.1.gz" | sed 's/\\-/-/g')
for command in $("$games/cellwright-tools" --help | awk '/^  cellwright-tools [a-z]/ {print $2}'); do
  [[ $man1 == *"$command"* ]] || fail "cellwright-tools.1 does not describe $command"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libplist libcairo2; do
  [[ $depends == *$lib* ]] || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/games/cellwright ./usr/games/cellwright-tools \
    ./usr/share/cellwright/res/common.plist \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "./usr/share/icons/hicolor/256x256/apps/$id.png" \
    ./usr/share/man/man6/cellwright.6.gz ./usr/share/man/man1/cellwright-tools.1.gz \
    ./usr/share/doc/cellwright/copyright ./usr/share/doc/cellwright/changelog.gz; do
  grep -qxF "$file" <<<"$contents" || fail "$deb lacks $file"
done
# The host kit is a component of its own, not part of the game's package.
if grep -qE 'libcellwright|/include/|cellwright-host' <<<"$contents"; then
  fail "$deb carries the host kit: $(grep -E 'libcellwright|/include/|cellwright-host' <<<"$contents" | tr '\n' ' ')"
fi
# No path of the build machine in what is installed.
for binary in "$games/cellwright" "$games/cellwright-tools"; do
  if strings "$binary" | grep -qF -e "$build" -e "$(cd "$here/../.." && pwd)"; then
    fail "$binary holds a path of the build or source tree"
  fi
done

# Lintian as a distribution runs it: no error, no warning.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.txt")"
else
  fail "lintian is not installed (./dev setup installs it)"
fi

# Installed into a scratch root with a private package database, then purged: nothing
# stays behind.
root=$work/root admin=$work/admin
mkdir -p "$root" "$admin/updates" "$admin/info" "$admin/triggers"
touch "$admin/status" "$admin/available"
dpkg_scratch() {
  dpkg --force-not-root --force-depends --force-script-chrootless --root="$root" \
    --admindir="$admin" --log=/dev/null "$@" >"$work/dpkg.txt" 2>&1 || fail "dpkg $*: $(cat "$work/dpkg.txt")"
}
dpkg_scratch --install "$deb"
[ -x "$root/usr/games/cellwright" ] || fail "dpkg --install did not put usr/games/cellwright in place"

# Started as the launcher says (Exec= with /usr/games on PATH), it prints nothing.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$id.desktop")
printf 'waitfor scene MenuScene\nquit\n' >"$work/quit.txt"
quiet=$(cd / && env -u CELLWRIGHT_LOG -u CELLWRIGHT_ASSETS PATH="$root/usr/games:/usr/bin:/bin" \
  $exec_line --headless --data-dir "$work/launch-data" --script "$work/quit.txt" 2>&1 >/dev/null) ||
  fail "the launcher's command failed: $quiet"
[ -z "$quiet" ] || fail "a normal start printed on standard error: $quiet"

# In a window (Xvfb): the installed game's window has the launcher's class and the icon.
grep -qx "StartupWMClass=$id" "$root/usr/share/applications/$id.desktop" ||
  fail "the launcher has no StartupWMClass=$id"
cat >"$work/window.sh" <<'WINDOW'
"$1" --data-dir "$2" --lang en >/dev/null 2>&1 &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --classname "^$3\$" | head -1)
status=3
if [ -n "$wid" ]; then
  xprop -id "$wid" _NET_WM_ICON | head -c 200 | grep -q '_NET_WM_ICON(CARDINAL) = ' && status=0 || status=4
fi
kill -TERM $pid 2>/dev/null
wait $pid
exit $status
WINDOW
(cd / && env -u SDL_VIDEODRIVER -u CELLWRIGHT_ASSETS timeout 120 xvfb-run -a \
  -s '-screen 0 1280x1024x24' sh "$work/window.sh" "$root/usr/games/cellwright" \
  "$work/window-data" "$id") || case $? in
  3) fail "no window of class $id from the installed game" ;;
  4) fail "the installed game's window has no icon" ;;
  *) fail "the window check did not run" ;;
esac

python3 "$here/play_first_level.py" "$root/usr/games/cellwright" "$root/usr/games/cellwright-tools"
python3 "$here/play_first_level.py" "$games/cellwright" "$games/cellwright-tools"

dpkg_scratch --purge cellwright
left=$(cd "$root" && find . -mindepth 1 ! -type d)
[ -z "$left" ] || fail "files left after purge: $left"
echo "release check: $(basename "$deb") installs, validates and plays"

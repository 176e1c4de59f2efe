#!/usr/bin/env bash
# Checks a plain Release build folder as a user gets it: `cmake --install` into a scratch
# prefix, the launcher entry and metadata validate, both commands tell the package's
# version, the .deb holds the installed files, and the game from the .deb (unpacked with
# dpkg -x) and from the prefix plays the first 4x4 level from another folder.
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
for tool in cellwright cellwright-tools; do
  [ "$("$prefix/bin/$tool" --version)" = "$tool $version" ] || fail "$tool --version is not $version"
done
# Every option of --help and every subcommand is in the man pages.
man6=$(sed 's/\\-/-/g' "$prefix/share/man/man6/cellwright.6")
for option in $("$prefix/bin/cellwright" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  [[ $man6 == *"$option"* ]] || fail "cellwright.6 does not describe $option"
done
man1=$(sed 's/\\-/-/g' "$prefix/share/man/man1/cellwright-tools.1")
for command in $("$prefix/bin/cellwright-tools" --help | awk '/^  cellwright-tools [a-z]/ {print $2}'); do
  [[ $man1 == *"$command"* ]] || fail "cellwright-tools.1 does not describe $command"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libplist libcairo2; do
  [[ $depends == *$lib* ]] || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in ./usr/bin/cellwright ./usr/bin/cellwright-tools ./usr/lib/libcellwright.so \
    ./usr/include/cellwright/cellwright_host.h ./usr/share/cellwright/res/common.plist \
    "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml" \
    "./usr/share/icons/hicolor/scalable/apps/$id.svg" \
    "./usr/share/icons/hicolor/256x256/apps/$id.png" \
    ./usr/share/man/man6/cellwright.6 ./usr/share/man/man1/cellwright-tools.1; do
  grep -qxF "$file" <<<"$contents" || fail "$deb lacks $file"
done

dpkg -x "$deb" "$work/root"
python3 "$here/play_first_level.py" "$work/root/usr/bin/cellwright" "$work/root/usr/bin/cellwright-tools"
python3 "$here/play_first_level.py" "$prefix/bin/cellwright" "$prefix/bin/cellwright-tools"
echo "release check: $(basename "$deb") installs, validates and plays"

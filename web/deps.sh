#!/usr/bin/env bash
# Builds the libraries of the web build with Debian's emscripten from the archive's sources
# (apt-get source) into PREFIX: static libraries, headers and pkg-config files.
#   web/deps.sh PREFIX WORKDIR
# ./dev web runs it when PREFIX is missing or this file changed since PREFIX was built.
set -euo pipefail
PREFIX=$1
WORK=$2
JOBS=${CW_JOBS:-$(nproc)}
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1
CFLAGS_WEB="-O2"

log() { printf '== web deps: %s\n' "$*" >&2; }

# The sources stay in WORK/src between runs; everything else is built again.
rm -rf "$PREFIX" "$WORK/build"
mkdir -p "$PREFIX"/{lib/pkgconfig,include,share} "$WORK/src" "$WORK/build"
cd "$WORK/src"

for p in libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype harfbuzz sqlite3 libpng1.6 \
  zlib libplist icu; do
  [ -f ".$p.done" ] && continue
  log "source $p"
  apt-get source -qq "$p" >/dev/null 2>&1 || { echo "apt-get source $p failed (is a deb-src line configured?)" >&2; exit 1; }
  touch ".$p.done"
done
src() { find "$WORK/src" -maxdepth 1 -type d -name "$1" | head -n 1; }

pc() {  # name version libs [requires]
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 (web)
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir} -I\${includedir}/${5:-}
PC
}

cmake_build() {  # dir name [cmake args...]
  local dir=$1 name=$2
  shift 2
  emcmake cmake -S "$dir" -B "$WORK/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$WORK/build/$name.log" 2>&1
  cmake --build "$WORK/build/$name" -j "$JOBS" >>"$WORK/build/$name.log" 2>&1
  cmake --install "$WORK/build/$name" >>"$WORK/build/$name.log" 2>&1
}

log zlib
(cd "$(src 'zlib-*')" &&
  emcc $CFLAGS_WEB -DHAVE_UNISTD_H -c adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
    gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c &&
  emar rcs "$PREFIX/lib/libz.a" ./*.o && cp zlib.h zconf.h "$PREFIX/include/")
pc zlib 1.2.13 -lz

log libpng
cmake_build "$(src 'libpng1.6-*')" png -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"
pc libpng 1.6.39 "-lpng16 -lz" "" libpng16

log freetype
cmake_build "$(src 'freetype-*')" freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON \
  -DZLIB_INCLUDE_DIR="$PREFIX/include" -DZLIB_LIBRARY="$PREFIX/lib/libz.a"

log harfbuzz
cmake_build "$(src 'harfbuzz-*')" harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
  -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
  -DCMAKE_CXX_FLAGS="-DHB_NO_MT" -DCMAKE_C_FLAGS="-DHB_NO_MT"

log SDL2
# Binding a target texture asks WebGL whether the framebuffer is complete: a round trip to
# the GPU that waits for every frame drawn before. SDL makes the framebuffer complete
# itself (one colour texture), so the web build skips the question.
sed -i 's/status = data->glCheckFramebufferStatus(GL_FRAMEBUFFER);/status = GL_FRAMEBUFFER_COMPLETE;/' \
  "$(src 'libsdl2-2*')/src/render/opengles2/SDL_render_gles2.c"
cmake_build "$(src 'libsdl2-2*')" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF

log SDL2_ttf
cmake_build "$(src 'libsdl2-ttf-*')" sdl2ttf -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON
log SDL2_image
cmake_build "$(src 'libsdl2-image-*')" sdl2image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_QOI=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
log SDL2_mixer
cmake_build "$(src 'libsdl2-mixer-*')" sdl2mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
pc SDL2_ttf 2.20.1 "-lSDL2_ttf -lharfbuzz -lfreetype -lz" sdl2 SDL2
pc SDL2_image 2.6.3 "-lSDL2_image -lpng16 -lz" sdl2 SDL2
pc SDL2_mixer 2.6.2 "-lSDL2_mixer" sdl2 SDL2

log sqlite
(cd "$(src 'sqlite3-*')" && mkdir -p native && cd native && ../configure >/dev/null 2>&1 &&
  make sqlite3.c >/dev/null 2>&1 &&
  emcc $CFLAGS_WEB -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c sqlite3.c &&
  emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$PREFIX/include/")
pc sqlite3 3.40.1 -lsqlite3

log libplist
(cd "$(src 'libplist-*')" &&
  emcc $CFLAGS_WEB -Iinclude -Isrc -Ilibcnary/include -c src/base64.c src/bplist.c \
    src/bytearray.c src/hashtable.c src/plist.c src/ptrarray.c src/time64.c src/xplist.c \
    libcnary/node.c libcnary/node_list.c &&
  emar rcs "$PREFIX/lib/libplist-2.0.a" ./*.o && cp -r include/plist "$PREFIX/include/")
pc libplist-2.0 2.2.0 -lplist-2.0

log ICU
# The common library alone holds the break iterators; its data comes at run time from a
# trimmed package (udata_setCommonData), so the stub data library is built in.
(cd "$(src 'icu-*')/source" &&
  mkdir -p "$WORK/build/icu" && cd common &&
  for f in *.cpp ../stubdata/stubdata.cpp; do
    echo "$f"
  done | xargs -P "$JOBS" -I{} sh -c 'em++ -O2 -std=c++17 -DU_COMMON_IMPLEMENTATION \
    -DU_STATIC_IMPLEMENTATION -DUCONFIG_NO_FILE_IO=0 -DU_DISABLE_RENAMING=0 -I. \
    -c {} -o "$0/$(basename {} .cpp).o"' "$WORK/build/icu" &&
  emar rcs "$PREFIX/lib/libicuuc.a" "$WORK"/build/icu/*.o &&
  mkdir -p "$PREFIX/include/unicode" && cp unicode/*.h "$PREFIX/include/unicode/")
pc icu-uc 72.1 -licuuc
# The data package trimmed to the line break rules and their locale tables (the game's
# languages fall back to root); the build puts it among the assets.
mkdir -p "$PREFIX/share/icu"
icu_dat="$(src 'icu-*')/source/data/in/icudt72l.dat"
icupkg -l "$icu_dat" | grep -v -E '^brkitr/(line[a-z_]*\.brk|[a-zA-Z_]+\.res)$' >"$WORK/build/icu-drop.txt"
# icupkg names the items after the output file: it is written as icudt72l.dat, the name ICU
# looks its items up by, and renamed.
mkdir -p "$WORK/build/icu-pkg"
icupkg --ignore-deps -r "$WORK/build/icu-drop.txt" "$icu_dat" "$WORK/build/icu-pkg/icudt72l.dat" 2>/dev/null
mv "$WORK/build/icu-pkg/icudt72l.dat" "$PREFIX/share/icu/linebreak.dat"

# Header-only libraries come from the machine's own packages, with small config files of
# their own (the packages' point at /usr/include, which the web compiler must not see).
cp -r /usr/include/utf8cpp /usr/include/nlohmann /usr/include/CLI "$PREFIX/include/"
header_only() {  # package target
  mkdir -p "$PREFIX/lib/cmake/$1"
  cat >"$PREFIX/lib/cmake/$1/$1Config.cmake" <<CFG
if(NOT TARGET $2)
  add_library($2 INTERFACE IMPORTED)
  set_target_properties($2 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$PREFIX/include;$PREFIX/include/utf8cpp")
endif()
CFG
}
header_only utf8cpp utf8cpp
header_only nlohmann_json nlohmann_json::nlohmann_json
header_only CLI11 CLI11::CLI11
log "done"

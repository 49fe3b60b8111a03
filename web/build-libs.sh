#!/usr/bin/env bash
# Builds SDL2, freetype, SDL2_ttf, SDL2_image and SDL2_mixer as static WebAssembly libraries
# from Debian's source packages (Debian's patches applied) with Debian's emscripten, into
# PREFIX. Emscripten's own ports are never used: they download.
# usage: web/build-libs.sh PREFIX WORKDIR SDL2=V FREETYPE=V TTF=V IMAGE=V MIXER=V
set -euo pipefail
prefix=$1 work=$2
shift 2
declare -A v
for kv in "$@"; do v[${kv%%=*}]=${kv#*=}; done
export NODE_PATH=/usr/share/nodejs # Debian's emcc needs node-acorn from there
jobs=${LAWNGUARD_WEB_JOBS:-4}
src=$work/src build=$work/build
rm -rf "$work"
mkdir -p "$src" "$build" "$prefix"
(cd "$src" && apt-get source -qq libsdl2="${v[SDL2]}" freetype="${v[FREETYPE]}" \
  libsdl2-ttf="${v[TTF]}" libsdl2-image="${v[IMAGE]}" libsdl2-mixer="${v[MIXER]}" \
  >"$build/apt-source.log" 2>&1) || { tail -n 20 "$build/apt-source.log"; exit 1; }
dir() { # the unpacked source folder of a package
  local d
  d=$(find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1)
  [ -n "$d" ] || { echo "web: no unpacked source for $1" >&2; exit 1; }
  echo "$d"
}
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS=-O2
  -DSDL2_DIR="$prefix/lib/cmake/SDL2")
lib() { # lib NAME SOURCE-PACKAGE cmake-args...
  local name=$1 pkg=$2 start=$SECONDS
  shift 2
  echo "web: building $name for the browser"
  emcmake cmake -S "$(dir "$pkg")" -B "$build/$name" "${common[@]}" "$@" \
    >"$build/$name.configure.log" 2>&1 || { tail -n 30 "$build/$name.configure.log"; exit 1; }
  cmake --build "$build/$name" -j"$jobs" >"$build/$name.build.log" 2>&1 ||
    { tail -n 30 "$build/$name.build.log"; exit 1; }
  cmake --install "$build/$name" >/dev/null
  echo "web: $name took $((SECONDS - start)) s"
}
lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
lib freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
lib ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -Dfreetype_DIR="$prefix/lib/cmake/freetype"
# PNG through the bundled stb_image, SVG through the bundled nanosvg: no libpng or zlib
lib image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# WAV built in, Ogg through the bundled stb_vorbis; no other codec
lib mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
rm -rf "$work"

#!/usr/bin/env bash
# Installs the build into a temporary root as `make install DESTDIR=ROOT`
# does (prefix /usr/local), checks each path it puts there, builds the
# example against that root with CMake's find_package and with pkg-config,
# runs both, and uninstalls as `make uninstall` does, leaving nothing of
# ours behind.
#
# Usage: install-test.sh BUILD SOURCE LIBDIR XSCREENSAVER_DIR VERSION
#   LIBDIR            the library folder under the prefix (lib, or
#                     lib/<triplet> in a build configured for /usr)
#   XSCREENSAVER_DIR  the folder the hack description goes to, absolute
# VEMLO_EXAMPLE_CXX and VEMLO_EXAMPLE_FLAGS: the compiler and the flags
# (the build's sanitizers) the example is built with.
set -uo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
libdir=$3
xscreensaver_dir=$4
version=$5
cxx=${VEMLO_EXAMPLE_CXX:-c++}
flags=${VEMLO_EXAMPLE_FLAGS:-}
. "$source/tests/e2e/x11.sh"

prefix=/usr/local
work=$(mktemp -d)
root=$work/root
installed=$root$prefix
manifest=$build/install_manifest.txt

# cmake --install writes its manifest into the build folder: the one a real
# `make install` left there is put back at the end.
[ -e "$manifest" ] && cp -p "$manifest" "$work/manifest.kept"
finish() {
  if [ -e "$work/manifest.kept" ]; then cp -p "$work/manifest.kept" "$manifest"; else rm -f "$manifest"; fi
  rm -rf "$work"
}
trap finish EXIT

# Every path the install must put in place, each once.
expected_paths=(
  "$prefix/bin/vemlo-slideshow"
  "$prefix/bin/vemlo-render"
  "$prefix/$libdir/libvemlo.so"
  "$prefix/$libdir/libvemlo.so.$version"
  "$prefix/include/vemlo/raster/Region.h"
  "$prefix/include/vemlo/codecs/PictureCodecs.h"
  "$prefix/include/vemlo/codecs/metafile/Metafile.h"
  "$prefix/include/vemlo/effects/EffectTable.h"
  "$prefix/include/vemlo/framework/Application.h"
  "$prefix/include/vemlo/view/TransitionView.h"
  "$prefix/$libdir/cmake/vemlo/vemloConfig.cmake"
  "$prefix/$libdir/cmake/vemlo/vemloConfigVersion.cmake"
  "$prefix/$libdir/cmake/vemlo/vemloTargets.cmake"
  "$prefix/$libdir/pkgconfig/vemlo.pc"
  "$prefix/share/man/man1/vemlo-slideshow.1"
  "$prefix/share/man/man1/vemlo-render.1"
  "$prefix/share/applications/vemlo-slideshow.desktop"
  "$xscreensaver_dir/vemlo-slideshow.xml"
)
# Headers the codecs and the metafile player keep to themselves.
private_headers=(
  codecs/JpegErrors.h
  codecs/PngCall.h
  codecs/HeifAv1Plugin.h
  codecs/metafile/MetafileCanvas.h
  codecs/metafile/MetafilePlayers.h
)

install_into_root() {
  DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; return 1; }
  mv "$manifest" "$work/manifest"
}

check_paths() {
  local path header
  for path in "${expected_paths[@]}"; do
    check "installed: $path" test -f "$root$path"
  done
  for header in "${private_headers[@]}"; do
    check "not installed: include/vemlo/$header" test ! -e "$installed/include/vemlo/$header"
  done
  check "every installed path is in the manifest" \
    diff <(find "$root" ! -type d | sort) <(sed "s|^|$root|" "$work/manifest" | sort)
}

# Everything a program of others needs from the installed tree.
library_exports_the_view() {
  nm -DC --defined-only "$installed/$libdir/libvemlo.so" |
    grep 'vemlo::TCustomTransitionView::StartTransition()' >/dev/null
}
library_resolves_its_own_symbols() {
  local out
  out=$(LD_LIBRARY_PATH=$installed/$libdir ldd -r "$installed/$libdir/libvemlo.so" 2>&1) &&
    ! grep -q 'undefined symbol' <<<"$out"
}
# Every installed header in one translation unit, with only the flags
# vemlo.pc gives: none needs a header or a library that is not installed.
headers_compile() {
  (cd "$installed/include/vemlo" && find . -name '*.h' | sed 's|^\./||' | sort) |
    sed 's|.*|#include "&"|' >"$work/headers.cpp"
  [ -s "$work/headers.cpp" ] || return 1
  local cflags
  read -ra cflags <<<"$(pkg-config --cflags vemlo)"
  "$cxx" -std=c++20 -fsyntax-only "${cflags[@]}" "$work/headers.cpp"
}
check_library() {
  check "libvemlo.so exports the view" library_exports_the_view
  check "libvemlo.so leaves no symbol of ours undefined" library_resolves_its_own_symbols
  check "vemlo.pc's paths lie in the root" \
    test "$(realpath "$(pkg-config --variable=libdir vemlo)")" = "$(realpath "$installed/$libdir")"
  check "the installed headers compile with vemlo.pc's flags" headers_compile
}

page_without_warnings() { [ -z "$(groff -man -ww -z "$1" 2>&1)" ]; }
program_prints_version() { [ "$("$installed/bin/$1" --version)" = "$1 $version" ]; }
check_files() {
  check "vemlo-slideshow.1 renders without warnings" \
    page_without_warnings "$installed/share/man/man1/vemlo-slideshow.1"
  check "vemlo-render.1 renders without warnings" \
    page_without_warnings "$installed/share/man/man1/vemlo-render.1"
  check "the desktop entry is valid" \
    desktop-file-validate "$installed/share/applications/vemlo-slideshow.desktop"
  check "the hack description is well-formed XML" \
    xmllint --noout "$root$xscreensaver_dir/vemlo-slideshow.xml"
  check "the hack description names the installed program" \
    grep -q '<screensaver name="vemlo-slideshow"' "$root$xscreensaver_dir/vemlo-slideshow.xml"
  check "the installed vemlo-slideshow runs" program_prints_version vemlo-slideshow
  check "the installed vemlo-render runs" program_prints_version vemlo-render
}

build_with_cmake() {
  if ! { cmake -S "$source/examples" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$installed" \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" \
    >"$work/cmake.log" 2>&1 &&
    cmake --build "$work/cmake" >>"$work/cmake.log" 2>&1; }; then
    cat "$work/cmake.log"
    return 1
  fi
}
found_in_root() {
  grep -qx "vemlo_DIR:PATH=$installed/$libdir/cmake/vemlo" "$work/cmake/CMakeCache.txt"
}
build_with_pkg_config() {
  mkdir -p "$work/pkg-config" &&
    make -s -C "$work/pkg-config" -f "$source/examples/Makefile" CXX="$cxx" \
      CXXFLAGS="-O2 $flags" LDFLAGS="$flags"
}
# Runs the example for two seconds on SDL's window-less driver, then ends it
# with SIGTERM: it must still be running then, end with status 0 and print
# nothing on standard error.
runs_until_sigterm() {
  local example=$1 pid status
  SDL_VIDEODRIVER=dummy LD_LIBRARY_PATH=$installed/$libdir "$example" \
    "$build/generated/pictures/01.jpg" "$build/generated/pictures/02.jpg" 7 \
    >"$work/out.log" 2>"$work/err.log" &
  pid=$!
  sleep 2
  kill -0 "$pid" 2>/dev/null || { echo "  it ended by itself"; cat "$work/err.log"; return 1; }
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || echo "  exit status $status"
  [ -s "$work/err.log" ] && { echo "  on standard error:"; cat "$work/err.log"; }
  [ "$status" -eq 0 ] && [ ! -s "$work/err.log" ]
}
links_the_installed_library() {
  LD_LIBRARY_PATH=$installed/$libdir ldd "$1" | grep "=> $installed/$libdir/libvemlo.so" >/dev/null
}
check_example() {
  check "the example builds with find_package(vemlo)" build_with_cmake
  check "find_package found vemlo in the root" found_in_root
  check "the example builds with pkg-config" build_with_pkg_config
  local example
  for example in "$work/cmake/vemlo-example" "$work/pkg-config/vemlo-example"; do
    check "${example#"$work/"} links the installed libvemlo.so" links_the_installed_library "$example"
    check "${example#"$work/"} runs until SIGTERM, then ends with status 0" runs_until_sigterm "$example"
  done
}

uninstall_from_root() {
  DESTDIR=$root cmake -DMANIFEST="$work/manifest" -P "$build/vemlo-uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log"; return 1; }
}
check_uninstalled() {
  check "no file is left" test -z "$(find "$root" ! -type d)"
  check "no folder of ours is left" test -z "$(find "$root" -name '*vemlo*')"
  check "folders not ours stay" test -d "$installed/bin"
}

# The installed slideshow, started by a user who cannot write beside it (as
# root, the test runs it as nobody), keeps its pictures in that user's
# runtime folder, shows them, and deletes them when SIGTERM ends it.
# (as_user runs in the background job itself: its pid is the program's.)
as_user() {
  if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
  else
    exec "$@"
  fi
}
check_installed_slideshow() {
  local user_dir=$work/user pid
  mkdir -p "$user_dir/runtime" "$user_dir/home"
  chmod 755 "$work" "$root"
  chmod 700 "$user_dir/runtime"
  chmod a-w "$installed/bin"
  [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$user_dir"
  start_xvfb 1280x1024 || return 1
  as_user env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$user_dir/home" \
    XDG_RUNTIME_DIR="$user_dir/runtime" LSAN_OPTIONS="${LSAN_OPTIONS:-}" \
    "$installed/bin/vemlo-slideshow" 2>"$work/slideshow.log" &
  pid=$!
  local pictures=$user_dir/runtime/vemlo-slideshow
  count() { find "$pictures" -maxdepth 1 -name '[01][0-9].jpg' 2>/dev/null | wc -l; }
  # The view sits at (176, 96); picture 1 fills it.
  shown() { local c; c=$(pixel $((176 + 387)) $((96 + 300))); [ -n "$c" ] && [ "$c" != 0,0,0 ]; }
  check "installed, run by a user who cannot write beside it: it shows a picture" wait_for 15000 shown
  check "installed: its pictures are in the user's runtime folder" test "$(count)" = 16
  check "installed: nothing was made beside it" test ! -e "$installed/bin/vemlo"
  kill -TERM "$pid"
  wait "$pid"
  local status=$?
  check "installed: SIGTERM ends it with status 0 (not $status)" test "$status" = 0
  check "installed: and its pictures are deleted" test "$(count)" = 0
  [ -s "$work/slideshow.log" ] && { echo "  its standard error:"; cat "$work/slideshow.log"; }
  stop_xvfb
  chmod u+w "$installed/bin"
}

export PKG_CONFIG_PATH=$installed/$libdir/pkgconfig
check "cmake --install into $root" install_into_root
[ "$failures" -eq 0 ] || exit 1
check_paths
check_library
check_files
check_example
check_installed_slideshow
check "the uninstall" uninstall_from_root
check_uninstalled

echo "$failures failed"
[ "$failures" -eq 0 ]

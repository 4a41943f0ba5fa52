# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts in this folder: the Debian packages the project
# needs, installed when missing, and the build folders.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# To build and run the program.
RUN_PACKAGES=(
  cmake make g++ pkg-config
  qt6-base-dev             # Qt 6 Widgets, headers and CMake files
  qt6-translations-l10n    # French texts of Qt's own buttons
  fonts-comic-neue         # stands in for Comic Sans MS
  python3                  # turns the XPM icons into PNG and ICO files
  dpkg-dev file            # scripts/package: dependencies of the Debian package
)
# To build and run the tests, headless.
TEST_PACKAGES=(
  googletest libgtest-dev  # the test framework
  libbenchmark-dev         # benchmarks, built and smoke-run
  xvfb xauth               # a virtual X server for end-to-end tests
  xdotool                  # moves and clicks its mouse
  openbox                  # a window manager that draws frames
  qt6-gtk-platformtheme    # the desktop's GTK theme, to try a dark one
  x11-utils                # xprop, xwininfo
  libx11-dev               # tests read the screen and window properties
  dbus-daemon at-spi2-core # a session bus carrying the accessibility interface
  libatspi2.0-dev          # tests read the window as a screen reader does
  desktop-file-utils       # validates the desktop entry
  appstream                # validates the AppStream metadata
  binutils-mingw-w64-x86-64 # windres, for the Windows resource script
  clang-format             # the sources' layout is checked
)

# To build the Windows program and test it under Wine.
WINDOWS_PACKAGES=(
  cmake make python3
  g++-mingw-w64-x86-64-posix  # the compiler for 64-bit Windows
  binutils-mingw-w64-x86-64   # windres
  googletest               # GoogleTest's sources, built for Windows
  fonts-comic-neue         # carried by the program file
  wine wine64 fonts-wine   # runs the program and its tests
  nsis                     # the installer
)
WINE_PREFIX="$ROOT/build/wine"
WINDOWS_TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"

# start_wine null|x11: makes Wine's prefix if there is none, chooses its
# graphics driver (null: no display at all, for the widget tests) and keeps
# its server running, with its services started here rather than under
# CTest, whose output pipes they would inherit.
start_wine() {
  export WINEPREFIX="$WINE_PREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
  mkdir -p "$WINEPREFIX"
  wineserver -p </dev/null >/dev/null 2>&1 || true  # already running and persistent on a second call
  if [ ! -f "$WINEPREFIX/system.reg" ] && ! wineboot -i </dev/null >/dev/null 2>&1; then
    echo "Wine could not make its prefix in $WINEPREFIX" >&2
    return 1
  fi
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$1" /f </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
}

# Ends Wine's server and every program still running in the prefix.
stop_wine() {
  WINEPREFIX="$WINE_PREFIX" wineserver -k 2>/dev/null || true
  WINEPREFIX="$WINE_PREFIX" timeout 10 wineserver -w 2>/dev/null || true
}

# Installs those of the named packages that are not installed yet.
ensure_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}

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

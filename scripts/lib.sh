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
  qt6ct                    # Qt's own colour settings, to try contrast themes
  x11-utils                # xprop, xwininfo
  libx11-dev               # tests read the screen and window properties
  dbus-daemon at-spi2-core # a session bus carrying the accessibility interface
  libatspi2.0-dev          # tests read the window as a screen reader does
  orca speech-dispatcher speech-dispatcher-espeak-ng  # and listen to one, Orca,
  brltty                   # with a braille display, BRLTTY's virtual one
  desktop-file-utils       # validates the desktop entry
  appstream                # validates the AppStream metadata
  lintian                  # checks the Debian package as Debian's packagers do
  binutils-mingw-w64-x86-64 # windres, for the Windows resource script
  clang-format             # the sources' layout is checked
  tesseract-ocr tesseract-ocr-fra  # tests read text off the screen (OCR)
  fonts-dejavu-core        # the window without its stand-in font
  fonts-urw-base35         # and beside the cursive face fontconfig likens it to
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
  wixl msitools            # the Windows Installer package, and reading it back
  python3-fonttools        # a test font named Comic Sans MS
)
WINDOWS_TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"

# To build the program for the browser and test it in Chromium, Firefox
# and WebKit.
WEB_PACKAGES=(
  cmake make python3
  emscripten               # the compiler, with its prebuilt libraries
  googletest               # GoogleTest's sources, built for the browser
  fonts-comic-neue         # carried by the page (WOFF2)
  fonttools                # which carries the letters it writes in (pyftsubset)
  chromium                 # runs the tests (playwright-core from npm drives it)
  firefox-esr              # and some in Firefox (puppeteer-core)
  webkit2gtk-driver        # and some in WebKit, Safari's engine (WebDriver)
  zip                      # scripts/package
  nodejs                   # runs emcc's tools and the tests (18 or newer)
  xvfb openbox xdotool dbus-daemon at-spi2-core  # a desktop for the page in Chromium and WebKit
  orca speech-dispatcher speech-dispatcher-espeak-ng  # read aloud by Orca,
  brltty                   # and written to a braille display
)
# npm installs the tests' packages (package-lock.json): Debian's, unless the
# machine's own Node.js brings an npm with it, which Debian's would conflict
# with.
command -v npm >/dev/null || WEB_PACKAGES+=(npm)

# emcc's tools run on the machine's node and want Debian's JavaScript
# modules and Python.
web_environment() {
  export NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3
}

# build_web DIR [cmake options...]: the program for the browser, built
# with emscripten in DIR.
build_web() {
  local dir=$1
  shift
  web_environment
  emcmake cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=MinSizeRel "$@"
  cmake --build "$dir" --parallel "$(nproc)"
}

# The npm packages of the tests and benchmarks in a browser (package-lock.json).
ensure_node_modules() {
  (cd "$ROOT" && npm ci --no-audit --no-fund --loglevel=error)
}

# Wine's settings and the tests' prefixes, one per screen density, in the
# order scripts/wine.env gives them.
declare -A WINE_ENV=()
WINE_DPIS=()
WINE_PREFIXES=()
while IFS= read -r line; do
  [[ "$line" =~ ^([A-Z_0-9]+)=(.*)$ ]] || continue
  WINE_ENV[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]//@ROOT@/$ROOT}
  if [[ "${BASH_REMATCH[1]}" =~ ^TROMPILA_WINE_PREFIX_([0-9]+)$ ]]; then
    WINE_DPIS+=("${BASH_REMATCH[1]}")
    WINE_PREFIXES+=("${WINE_ENV[TROMPILA_WINE_PREFIX_${BASH_REMATCH[1]}]}")
  fi
done <"$ROOT/scripts/wine.env"

# Wine's loader, as Debian builds it (no preloader), is linked at a fixed
# address low in memory, and the kernel puts its heap at a random distance
# above it; now and then (about one start in a thousand here) that heap
# reaches the page Wine must map for every process's shared data, and the
# program ends before it starts ("failed to map the shared user data").
# Wine's programs are started with the address space laid out the same way
# every time instead. Prefix a command with "${WINE_STEADY[@]}".
WINE_STEADY=(setarch "$(uname -m)" -R)

# Exports Wine's own settings.
wine_settings() {
  local key
  for key in "${!WINE_ENV[@]}"; do
    [[ "$key" == TROMPILA_* ]] || export "$key=${WINE_ENV[$key]}"
  done
}

# start_wine null|x11: makes the prefixes that are missing, chooses their
# graphics driver (null: no display at all, for the widget tests) and
# keeps a server running for each, with its services started here rather
# than under CTest, whose output pipes they would inherit. Anything still
# running in them from before is ended first: a desktop made for one
# driver would not serve the other.
start_wine() {
  wine_settings
  local i pids=()
  for i in "${!WINE_PREFIXES[@]}"; do
    (
      export WINEPREFIX="${WINE_PREFIXES[$i]}"
      mkdir -p "$WINEPREFIX"
      wineserver -k 2>/dev/null || true
      timeout 10 wineserver -w 2>/dev/null || true
      wineserver -p </dev/null >/dev/null 2>&1
      if [ ! -f "$WINEPREFIX/system.reg" ] && ! "${WINE_STEADY[@]}" wineboot -i </dev/null >/dev/null 2>&1; then
        echo "Wine could not make its prefix in $WINEPREFIX" >&2
        exit 1
      fi
      "${WINE_STEADY[@]}" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d "$1" /f </dev/null >/dev/null 2>&1
      "${WINE_STEADY[@]}" wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "${WINE_DPIS[$i]}" /f </dev/null >/dev/null 2>&1
      no_crash_debugger
      "${WINE_STEADY[@]}" wine wineboot </dev/null >/dev/null 2>&1
    ) &
    pids+=($!)
  done
  wait_for "${pids[@]}"
}

# A program that crashes under Wine ends at once, with Wine's one line
# saying where: Wine's debugger would otherwise start, and with no display
# (or no font, where it crashed for want of one) it can wait for ever or
# crash in its turn. In the prefix of $WINEPREFIX.
no_crash_debugger() {
  "${WINE_STEADY[@]}" wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger \
    /d false /f </dev/null >/dev/null 2>&1
}

# hold_wine_desktop PROGRAM: keeps each prefix's desktop up until Wine's
# server stops, with PROGRAM (tests/support/win32/HoldDesktop.cpp) started
# with no pipes of anybody's.
hold_wine_desktop() {
  local prefix
  for prefix in "${WINE_PREFIXES[@]}"; do
    WINEPREFIX="$prefix" setsid "${WINE_STEADY[@]}" wine "$1" </dev/null >/dev/null 2>&1 &
    disown
  done
}

# Ends Wine's servers and every program still running in the prefixes.
stop_wine() {
  local prefix
  for prefix in "${WINE_PREFIXES[@]}"; do
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    WINEPREFIX="$prefix" timeout 10 wineserver -w 2>/dev/null || true
  done
}

# Waits for the given background processes, and only those (a caller may
# have others that never end, such as a virtual screen); fails if any did.
wait_for() {
  local pid status=0
  for pid in "$@"; do
    wait "$pid" || status=1
  done
  return $status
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

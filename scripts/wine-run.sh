#!/usr/bin/env bash
# Runs a Windows program under Wine, headless, in a Wine prefix of the build's own:
#   scripts/wine-run.sh <wine prefix> <program.exe | wine tool> [arguments...]
# scripts/test-windows.sh makes the prefix; the Windows test build uses this script as its
# cross-compiling emulator, so that ctest runs the .exe files.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# A Russian Windows: ANSI code page 1251, and UTF-8 file names on the Linux side. Wine takes
# both from the Linux locale, built into the prefix by scripts/test-windows.sh.
exec env LOCPATH="$WINEPREFIX/unix-locale" LC_ALL=ru_RU.UTF-8 timeout --kill-after=10 240 wine "$@"

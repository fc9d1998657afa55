#!/usr/bin/env bash
# Cross-builds the Windows programs and their tests, then runs the tests under Wine through
# ctest: the engine's tests, the COM adapter and program shell tests, and the deliverables on a
# machine without Word (each filling through the engine as the Linux programs, built too, do).
# Wine runs headless in build-windows/wine-prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$PWD/build-windows/wine-prefix
# The Linux programs, whose outputs the Windows programs' must equal.
bash scripts/build.sh
bash scripts/build-windows.sh "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/scripts/wine-run.sh;$prefix" "-DLINUX_PROGRAMS=$PWD/build/bin"

# Whatever Wine started in this prefix ends with the script.
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT
[ -f "$prefix/.ready" ] || bash scripts/wine-prefix.sh "$prefix"
# One Wine server for the whole run: each program starts faster, and what the tests put in the
# session's volatile registry keys lasts from one program to the next.
# Wine's services start with the first program and live as long as the server: started here,
# they hold none of ctest's output pipes, which ctest would otherwise wait on until its timeout.
WINEPREFIX=$prefix LOCPATH=$prefix/unix-locale LC_ALL=ru_RU.UTF-8 wineserver -p
bash scripts/wine-run.sh "$prefix" cmd /c exit </dev/null >/dev/null 2>&1
cd build-windows && ctest --output-on-failure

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

wine_run() { bash scripts/wine-run.sh "$prefix" "$@"; }
# Whatever Wine started in this prefix ends with the script.
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$prefix/.ready" ]; then
    rm -rf "$prefix" && mkdir -p "$prefix/unix-locale"
    localedef -i ru_RU -f UTF-8 "$prefix/unix-locale/ru_RU.UTF-8"
    wine_run wineboot -i
    # Wine's null display driver: windows and message loops work without an X server.
    wine_run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
    # The user's temporary folder, which the tests write in; Wine makes it only on demand.
    wine_run cmd /c 'if not exist "%TEMP%" mkdir "%TEMP%"' >/dev/null
    # The display driver is chosen when the prefix starts again.
    WINEPREFIX=$prefix timeout 60 wineserver -w || WINEPREFIX=$prefix wineserver -k
    touch "$prefix/.ready"
fi
cd build-windows && ctest --output-on-failure

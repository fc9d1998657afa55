#!/usr/bin/env bash
# Cross-builds the Windows programs into build-windows/bin/fill-<name>.exe (and the Windows
# tests) with MinGW-w64, installing the Debian packages it needs when they are missing: the
# cross compiler, GoogleTest's sources, and Wine for scripts/test-windows.sh; the engine's
# libraries come from scripts/setup-windows-libraries.sh.
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh cmake make g++-mingw-w64-x86-64-posix googletest wine wine64 locales gettext python3
# The engine's libraries, built once from Debian's sources and kept in a cache.
libraries=$(bash scripts/setup-windows-libraries.sh)
source scripts/compiler-cache.sh
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    "-DWINDOWS_LIBRARIES=$libraries" "$@" >/dev/null
cmake --build build-windows -j"$(nproc)"

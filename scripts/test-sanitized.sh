#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/ and
# runs the whole test suite there through CTest: the tests, the programs they run, every shipped
# example and the corpus. The first report of either sanitizer ends the process that made it, so
# that a test fails on it. Extra arguments go to ctest (e.g. -E corpus to leave the corpus out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/compiler-cache.sh
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" "-DCMAKE_CXX_FLAGS=$sanitize" \
    "-DCMAKE_EXE_LINKER_FLAGS=$sanitize" >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each example saved as Word 97-2003 and filled from that (legacy/LegacyTemplate.*) spends its
# time in LibreOffice, which is not instrumented, on the same code paths as the single-table
# LibreOffice tests that do run here; the plain suite runs them all.
cd build-asan && ctest --output-on-failure -j"$(nproc)" -E '^legacy/LegacyTemplate\.' "$@"

#!/usr/bin/env bash
# Benchmark: builds the programs (Release) into build-bench/, generates data files at three sizes
# for the record table (fill-row-sections), fill-repeated-blocks and fill-refined-lots from the
# shipped examples' templates, and prints each program's median time, peak memory and growth
# per size step. With --peers it also installs docxtemplater (npm, into build-bench/peers) and
# python-docx (Debian's python3-docx), fills the same records with them and prints the ratios.
#   scripts/bench.sh [--peers] [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."

peers=""
runs=3
while [ $# -gt 0 ]; do
    case "$1" in
        --peers) peers=1 ;;
        --runs) runs="$2"; shift ;;
        *) echo "usage: scripts/bench.sh [--peers] [--runs N]" >&2; exit 2 ;;
    esac
    shift
done

build=build-bench
mkdir -p "$build"
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF && cmake --build "$build" -j2; } >"$build/bench-build.log" 2>&1; then
    tail -n 30 "$build/bench-build.log" >&2
    exit 1
fi

args=("$build/bin" "$build/bench-data" "$runs")
if [ -n "$peers" ]; then
    if [ ! -d "$build/peers/node_modules/docxtemplater" ]; then
        mkdir -p "$build/peers"
        npm install --prefix "$build/peers" --no-audit --no-fund --silent docxtemplater@3 pizzip >/dev/null
    fi
    if ! /usr/bin/python3 -c "import docx" 2>/dev/null; then
        apt-get install -y -qq python3-docx >/dev/null
    fi
    args+=(--peers "$PWD/$build/peers")
fi
exec python3 scripts/bench/run_bench.py "${args[@]}"

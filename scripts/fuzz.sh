#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ (installing what is missing)
# and runs each for a bounded time, default 60 seconds:
#   scripts/fuzz.sh [seconds per target] [target...]
# Each starts from its seeds (the shipped examples, the Word-made corpus for the package target,
# and the kept regression inputs) and from what earlier runs here found (build-fuzz/corpus/).
# An input that makes a target fail is copied into tests/fuzz-regressions/<target>/, which the
# test suite replays, and the script fails once every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(data_file package plan_text repeated_blocks refined_lots party_details_lot row_sections)

bash scripts/setup.sh cmake make clang libclang-rt-14-dev pkg-config libpugixml-dev libzip-dev zlib1g-dev libdeflate-dev
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DFILL_FUZZ=ON -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
executables=()
for target in "${targets[@]}"; do executables+=("fuzz-${target//_/-}"); done
cmake --build build-fuzz -j"$(nproc)" --target "${executables[@]}" >/dev/null

corpus=$PWD/../shared/corpus/word-made
# The seed files of a target.
seeds_of() {
    case $1 in
        data_file) ls examples/*/*.txt ;;
        package) ls examples/*/*.doc; ls "$corpus"/*.docx 2>/dev/null || true ;;
        *) ls "examples/$1"/*.txt ;;
    esac
    ls "tests/fuzz-regressions/$1"/* 2>/dev/null || true
}

# The harnesses' scratch files go to memory when it is there.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )/fill-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=()
for target in "${targets[@]}"; do
    name=fuzz-${target//_/-}
    seeds=build-fuzz/seeds/$target findings=build-fuzz/findings/$target/ log=build-fuzz/logs/$target.log
    rm -rf "$seeds" "$findings" && mkdir -p "$seeds" "$findings" "build-fuzz/corpus/$target" build-fuzz/logs
    seeds_of "$target" | while read -r seed; do cp "$seed" "$seeds/"; done
    dictionary=()
    [ "$target" = package ] || dictionary=(-dict=fuzz/data_file.dict)
    status=0
    TMPDIR=$scratch "build-fuzz/bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings" "${dictionary[@]}" \
        "build-fuzz/corpus/$target" "$seeds" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "$name: ${runs:-?} executions in ${seconds} s, status $status"
    if [ "$status" -ne 0 ]; then
        mkdir -p "tests/fuzz-regressions/$target"
        for found in "$findings"*; do
            [ -f "$found" ] && cp "$found" "tests/fuzz-regressions/$target/" && echo "  kept $found in tests/fuzz-regressions/$target/"
        done
        grep -E -A30 'ERROR|fuzz fault|runtime error|terminate' "$log" | head -60 >&2 || tail -40 "$log" >&2
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]} (logs in build-fuzz/logs/)" >&2
    exit 1
fi

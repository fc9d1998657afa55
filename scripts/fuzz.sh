#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ (installing what is missing)
# and runs each for a bounded time, default 60 seconds:
#   scripts/fuzz.sh [--runs N] [--workers W] [seconds per target] [target...]
# --runs stops each fuzzing process after N executions (seconds 0 then sets no time limit);
# --workers runs W processes per target over the same corpus, their executions adding up: a
# long run is, say, "scripts/fuzz.sh --runs 5000000 --workers 2 0 data_file".
# Each starts from its seeds (the shipped examples, the Word-made corpus for the package target,
# and the kept regression inputs) and from what earlier runs here found (build-fuzz/corpus/).
# An input that makes a target fail is copied into tests/fuzz-regressions/<target>/, which the
# test suite replays, and the script fails once every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs_limit="" workers=1
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs_limit=$2; shift 2 ;;
        --workers) workers=$2; shift 2 ;;
        *) break ;;
    esac
done
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(data_file package deflate xml_tree plan_text repeated_blocks refined_lots party_details_lot row_sections)

bash scripts/setup.sh cmake make clang libclang-rt-14-dev pkg-config libpugixml-dev libexpat1-dev libzip-dev zlib1g-dev libdeflate-dev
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
        xml_tree | deflate) ls fuzz/xml_tree_seeds/* ;;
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
    case $target in
        package) ;;
        xml_tree | deflate) dictionary=(-dict="$PWD/fuzz/xml.dict") ;;
        *) dictionary=(-dict="$PWD/fuzz/data_file.dict") ;;
    esac
    limits=()
    [ -z "$runs_limit" ] || limits+=(-runs="$runs_limit")
    [ "$workers" -le 1 ] || limits+=(-jobs="$workers" -workers="$workers")
    # Workers write their own logs (fuzz-N.log) where they run, and the main log repeats them.
    jobs=build-fuzz/logs/$target-workers
    rm -rf "$jobs" && mkdir -p "$jobs"
    status=0
    started=$(date +%s)
    (cd "$jobs" && TMPDIR=$scratch "$OLDPWD/build-fuzz/bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$OLDPWD/$findings" "${dictionary[@]}" "${limits[@]}" \
        "$OLDPWD/build-fuzz/corpus/$target" "$OLDPWD/$seeds") >"$log" 2>&1 || status=$?
    # With workers the main log repeats each worker's log: their own logs are counted instead.
    logs=()
    if [ "$workers" -gt 1 ]; then
        for worker_log in "$jobs"/*.log; do
            if [ -f "$worker_log" ]; then logs+=("$worker_log"); fi
        done
    fi
    [ ${#logs[@]} -gt 0 ] || logs=("$log")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${logs[@]}" | awk '{ total += $1 } END { print total }')
    echo "$name: ${runs:-?} executions in $(( $(date +%s) - started )) s, status $status"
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

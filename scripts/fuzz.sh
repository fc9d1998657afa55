#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer into build-fuzz/ (installing what is missing)
# and runs each for a bounded time, default 60 seconds:
#   scripts/fuzz.sh [--runs N] [--workers W] [--parallel P] [seconds per target] [target...]
# --runs stops each fuzzing process after N executions (seconds 0 then sets no time limit);
# --workers runs W processes per target over the same corpus, their executions adding up: a
# long run is, say, "scripts/fuzz.sh --runs 5000000 --workers 2 0 data_file".
# --parallel runs P targets at a time, by default as many as the cores hold W workers each.
# Each starts from its seeds (the shipped examples, the Word-made corpus for the package target,
# Word 97-2003 documents for the legacy template target,
# and the kept regression inputs) and from what earlier runs here found (build-fuzz/corpus/);
# the package and legacy template targets' corpora are merged after their runs, keeping only
# inputs that add coverage.
# A target's line gives its executions, its coverage at the end and the execution that last
# found new coverage. An input that makes a target fail (a crash, a sanitizer report, a
# structural fault in a filled copy) is copied into tests/fuzz-regressions/<target>/, which the
# test suite replays, and the script fails once every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."
runs_limit="" workers=1 parallel=""
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs_limit=$2; shift 2 ;;
        --workers) workers=$2; shift 2 ;;
        --parallel) parallel=$2; shift 2 ;;
        *) break ;;
    esac
done
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(data_file package legacy_template deflate xml_tree plan_text repeated_blocks refined_lots party_details_lot row_sections)
[ -n "$parallel" ] || parallel=$(( $(nproc) / workers ))
[ "$parallel" -ge 1 ] || parallel=1

bash scripts/setup.sh cmake make clang libclang-rt-14-dev pkg-config libpugixml-dev libexpat1-dev libzip-dev zlib1g-dev libdeflate-dev
source scripts/compiler-cache.sh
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
        legacy_template) ls tests/fixtures/legacy-links/*.doc tests/fixtures/macros/*.doc; ls "$corpus"/../word97/*.doc 2>/dev/null || true ;;
        xml_tree | deflate) ls fuzz/xml_tree_seeds/* ;;
        *) ls "examples/$1"/*.txt ;;
    esac
    ls "tests/fuzz-regressions/$1"/* 2>/dev/null || true
}

# The harnesses' scratch files go to memory when it is there.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )/fill-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Runs one target and writes its summary line to build-fuzz/logs/<target>.result; exits 1 when it
# found a fault.
run_target() {
    local target=$1
    local name=fuzz-${target//_/-}
    local seeds=build-fuzz/seeds/$target findings=build-fuzz/findings/$target/ log=build-fuzz/logs/$target.log
    local corpus_dir=build-fuzz/corpus/$target
    rm -rf "$seeds" "$findings" && mkdir -p "$seeds" "$findings" "$corpus_dir" build-fuzz/logs
    seeds_of "$target" | while read -r seed; do cp "$seed" "$seeds/"; done
    local dictionary=()
    case $target in
        package) ;;
        legacy_template) dictionary=(-dict="$PWD/fuzz/legacy_template.dict") ;;
        xml_tree | deflate) dictionary=(-dict="$PWD/fuzz/xml.dict") ;;
        *) dictionary=(-dict="$PWD/fuzz/data_file.dict") ;;
    esac
    local limits=()
    [ -z "$runs_limit" ] || limits+=(-runs="$runs_limit")
    [ "$workers" -le 1 ] || limits+=(-jobs="$workers" -workers="$workers")
    # Workers write their own logs (fuzz-N.log) where they run, and the main log repeats them.
    local jobs=build-fuzz/logs/$target-workers
    rm -rf "$jobs" && mkdir -p "$jobs"
    local status=0 started
    started=$(date +%s)
    (cd "$jobs" && TMPDIR=$scratch "$OLDPWD/build-fuzz/bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$OLDPWD/$findings" "${dictionary[@]}" "${limits[@]}" \
        "$OLDPWD/$corpus_dir" "$OLDPWD/$seeds") >"$log" 2>&1 || status=$?
    local elapsed=$(( $(date +%s) - started ))
    # With workers the main log repeats each worker's log: their own logs are counted instead.
    local logs=() worker_log
    if [ "$workers" -gt 1 ]; then
        for worker_log in "$jobs"/*.log; do
            if [ -f "$worker_log" ]; then logs+=("$worker_log"); fi
        done
    fi
    [ ${#logs[@]} -gt 0 ] || logs=("$log")
    local runs coverage last_new
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "${logs[@]}" | awk '{ total += $1 } END { print total }')
    coverage=$( (grep -ho 'cov: [0-9]*' "${logs[@]}" || true) | awk '$2 > best { best = $2 } END { print best + 0 }')
    last_new=$( (grep -h 'NEW ' "${logs[@]}" || true) | sed -n 's/^#\([0-9]*\).*/\1/p' | sort -n | tail -1)
    # The package and legacy template corpora grow by thousands of large inputs a run: only
    # those adding coverage stay.
    if { [ "$target" = package ] || [ "$target" = legacy_template ]; } && [ "$status" -eq 0 ]; then
        rm -rf "$corpus_dir.merged" && mkdir -p "$corpus_dir.merged"
        if TMPDIR=$scratch build-fuzz/bin/$name -merge=1 -rss_limit_mb=2048 -timeout=10 "$corpus_dir.merged" "$corpus_dir" \
            >"build-fuzz/logs/$target-merge.log" 2>&1; then
            rm -rf "$corpus_dir" && mv "$corpus_dir.merged" "$corpus_dir"
        fi
    fi
    echo "$name: ${runs:-?} executions in $elapsed s, cov ${coverage}, last new coverage at execution ${last_new:-none}," \
        "corpus $(find "$corpus_dir" -type f | wc -l) inputs, status $status" >"build-fuzz/logs/$target.result"
    if [ "$status" -ne 0 ]; then
        mkdir -p "tests/fuzz-regressions/$target"
        for found in "$findings"*; do
            [ -f "$found" ] && cp "$found" "tests/fuzz-regressions/$target/" &&
                echo "  kept $found in tests/fuzz-regressions/$target/" >>"build-fuzz/logs/$target.result"
        done
        return 1
    fi
}

failed=()
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_target "$target" &
    running=$((running + 1))
done
wait || true
for target in "${targets[@]}"; do
    cat "build-fuzz/logs/$target.result" 2>/dev/null || echo "fuzz-${target//_/-}: no result"
    if ! grep -q ', status 0$' "build-fuzz/logs/$target.result" 2>/dev/null; then
        grep -E -A30 'ERROR|fuzz fault|structural finding|runtime error|terminate' "build-fuzz/logs/$target.log" | head -60 >&2 ||
            tail -40 "build-fuzz/logs/$target.log" >&2
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]} (logs in build-fuzz/logs/)" >&2
    exit 1
fi

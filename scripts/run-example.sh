#!/usr/bin/env bash
# Builds everything, then fills a copy of a shipped example (default: lot_bookmarks) in
# build/example-run/ and prints where the filled document was written.
set -euo pipefail
cd "$(dirname "$0")/.."
example=${1:-lot_bookmarks}
bash scripts/build.sh >/dev/null
run_dir=$PWD/build/example-run/$example
rm -rf "$run_dir" && mkdir -p "$run_dir"
cp "examples/$example/$example.doc" "examples/$example/$example.txt" "$run_dir/"
program=build/bin/fill-${example//_/-}
"$program" "$run_dir/$example.txt"

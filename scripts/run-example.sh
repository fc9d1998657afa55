#!/usr/bin/env bash
# Fills a copy of a shipped example (default: lot_bookmarks) in build/example-run/<example>/,
# building only the program it needs, and prints where the filled document was written (the
# last line). An example is named by its data file in examples/<folder>/: the folder's program
# fills it (party_details_individual is filled by fill-party-details).
set -euo pipefail
cd "$(dirname "$0")/.."
example=${1:-lot_bookmarks}

data=
[[ $example =~ ^[A-Za-z0-9_]+$ ]] && data=$(find examples -mindepth 2 -maxdepth 2 -name "$example.txt" | head -n 1)
if [ -z "$data" ]; then
    echo "unknown example: $example" >&2
    echo "the examples are:" >&2
    find examples -mindepth 2 -maxdepth 2 -name '*.txt' -printf '  %f\n' | sed 's/\.txt$//' | sort >&2
    exit 2
fi
folder=$(basename "$(dirname "$data")")
program=fill-${folder//_/-}

step() { printf '== %s\n' "$*"; }
step "installing the Debian packages the build needs (only those missing)"
bash scripts/setup.sh
step "configuring build/"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
step "building $program"
cmake --build build -j"$(nproc)" --target "$program"

run_dir=$PWD/build/example-run/$example
rm -rf "$run_dir" && mkdir -p "$run_dir"
cp "examples/$folder/$example.doc" "$data" "$run_dir/"
step "filling $example with $program"
exec "build/bin/$program" "$run_dir/$example.txt"

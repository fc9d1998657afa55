#!/usr/bin/env bash
# Fills a copy of a shipped example (default: lot_bookmarks) in build/example-run/<example>/,
# building only the program it needs, and prints where the filled document was written (the
# last line). An example is named by its data file in examples/<folder>/: the folder's program
# fills it (party_details_individual is filled by fill-party-details).
# --legacy first saves the template (and fill-refined-lots' lot template) as Word 97-2003 files
# with LibreOffice, installing it when missing, and fills those, as users fill their .doc files.
set -euo pipefail
cd "$(dirname "$0")/.."
legacy=
if [ "${1:-}" = --legacy ]; then
    legacy=1
    shift
fi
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
program_path=build/bin/$program
if [ -n "$legacy" ]; then
    step "installing LibreOffice (only when missing)"
    bash scripts/setup.sh libreoffice-writer-nogui
    templates=("$run_dir/$example.doc")
    # fill-refined-lots reads its lot template beside the program: a copy of the program goes
    # with the Word 97-2003 lot template.
    lot_template=$(find "examples/$folder" -maxdepth 1 -name '*.doc' ! -name "$example.doc" | head -n 1)
    if [ "$program" = fill-refined-lots ] && [ -n "$lot_template" ]; then
        mkdir -p "$run_dir/bin"
        cp "$program_path" "$lot_template" "$run_dir/bin/"
        templates+=("$run_dir/bin/$(basename "$lot_template")")
        program_path=$run_dir/bin/$program
    fi
    step "saving the templates as Word 97-2003 files with LibreOffice"
    profile=$(mktemp -d)
    trap 'rm -rf "$profile"' EXIT
    for template in "${templates[@]}"; do
        soffice "-env:UserInstallation=file://$profile" --headless --norestore \
            --convert-to 'doc:MS Word 97' --outdir "$profile/out" "$template" >/dev/null 2>&1
        mv "$profile/out/$(basename "$template")" "$template"
    done
    file "${templates[@]}" 2>/dev/null || true
    step "filling $example with $program (the first fill converts the templates back, later ones reuse that)"
    "$program_path" "$run_dir/$example.txt"
    exit
fi
step "filling $example with $program"
exec "$program_path" "$run_dir/$example.txt"

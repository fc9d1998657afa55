#!/usr/bin/env bash
# Checks that each folder of the engine and the runtime includes only its own layer and the
# layers below it (engine/README.md and docs/architecture.md give the rules); prints every include that
# breaks them and exits 1, or exits 0 when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0

# check FOLDER ALLOWED-PATTERN FORBIDDEN-PATTERN: every quoted (or, for the second pattern,
# angled) include of the sources directly in FOLDER must match ALLOWED and not FORBIDDEN.
check() {
    local folder=$1 allowed=$2 forbidden=${3:-'^$'}
    local file line included
    for file in "$folder"/*.h "$folder"/*.cpp; do
        [ -e "$file" ] || continue
        while IFS= read -r line; do
            included=${line#*#include }
            if ! [[ $included =~ $allowed ]] || [[ $included =~ $forbidden ]]; then
                echo "$file: $line runs against the layers" >&2
                status=1
            fi
        done < <(grep -E '^#include ("|<engine/)' "$file")
    done
}

# The engine, bottom up: xml, package, model, editing, clipboard, then the public classes,
# which may use every layer; each may use the translation library beneath the engine. <engine/errors.h> and <engine/units.h> declare what every layer
# throws and counts in; <engine/document.h> and <engine/selection.h> are the top's own.
engine_layers=(xml package model editing clipboard)
below=
for layer in "${engine_layers[@]}"; do
    below+="${below:+|}$layer"
    check "engine/src/$layer" "^(\"($below|messages)/[a-z_]+\\.h\"|<engine/(errors|units)\\.h>)$"
done
check engine/src "^(\"(${below}|messages)/[a-z_]+\\.h\"|<engine/[a-z_]+\\.h>)$"

# The runtime: the fill-job core at the top of runtime/ uses only itself; each backend adapter
# (com/, engine/) and the office conversion (office/) use the core; the program without Word
# (standalone/) uses the engine adapter and the office conversion; each program edge uses the
# core and what its platform runs on (Windows falls back on the program without Word).
core='"runtime/[a-z0-9_]+\.h"|"messages/translation\.h"'
check runtime "^($core)$"
check runtime/com "^($core|\"runtime/com/[a-z_]+\\.h\")$"
check runtime/engine "^($core|\"runtime/engine/[a-z_]+\\.h\"|<engine/[a-z_]+\\.h>)$"
check runtime/office "^($core|\"runtime/office/[a-z0-9_]+\\.h\")$"
check runtime/standalone "^($core|\"runtime/(engine|office|standalone)/[a-z0-9_]+\\.h\")$"
check runtime/linux "^($core|\"runtime/(standalone|linux)/[a-z_]+\\.h\")$"
check runtime/windows "^($core|\"runtime/(com|standalone|windows)/[a-z_]+\\.h\")$"

exit $status

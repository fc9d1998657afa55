#!/usr/bin/env bash
# Writes the message template: every message of the engine, the runtime, the recipes and the
# programs marked by Tr, TrContext or TrNoop (messages/translation.h), with the comments
# beginning "TRANSLATORS:" above them. Usage: po/extract-messages.sh OUTPUT.pot
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 OUTPUT.pot" >&2; exit 2; }
output=$(realpath -m "$1")
cd "$(dirname "$0")/.."
version=$(sed -n 's/.*kVersion = "\(.*\)".*/\1/p' runtime/version.h)
# Sources in a fixed order, so that the same sources give the same template. The project has no
# address for reports on its messages; xgettext's warning about that is left out.
find engine runtime recipes programs messages \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort |
    xgettext --files-from=- --output="$output" --from-code=UTF-8 --language=C++ \
        --keyword --keyword=Tr --keyword=TrContext:1c,2 --keyword=TrNoop \
        --add-comments=TRANSLATORS: --add-location=file --sort-by-file --force-po \
        --package-name=cadastre-fill --package-version="$version" --copyright-holder= 2>&1 |
    { grep -v -e 'option --msgid-bugs-address' -e "'Makevars' file" -e 'MSGID_BUGS_ADDRESS' -e 'msgid-bugs-address command line' >&2 || true; }
sed -i '1s/.*/# Messages of the cadastre document fillers (text domain cadastre-fill)./' "$output"

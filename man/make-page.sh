#!/usr/bin/env bash
# Writes one program's manual page from its own --help and --version, so that the page cannot
# drift from the program:
#   make-page.sh PROGRAM OUTPUT [LOCALE-FOLDER]
# With LOCALE-FOLDER (holding ru_RU.UTF-8, as localedef makes it) the page is the Russian one.
set -euo pipefail
program=$1 output=$2 locales=${3:-}
options=()
if [ -n "$locales" ]; then
    export LOCPATH=$locales LC_ALL=ru_RU.UTF-8 LANGUAGE=ru
    options=(--locale=ru_RU.UTF-8)
else
    export LC_ALL=C.UTF-8 LANGUAGE=en
fi
# The page's one-line description is the summary line of --help. help2man would take a
# non-ASCII one for Latin-1, so it is put in after, as the UTF-8 it is.
name=$("$program" --help | sed -n 2p)
help2man --no-info --name=@SUMMARY@ "${options[@]}" --output="$output" "$program"
escaped=$(printf '%s' "$name" | sed 's/[\\&|]/\\&/g')
sed -i "s|@SUMMARY@|$escaped|" "$output"

#!/usr/bin/env bash
# Makes a ready Wine prefix at the given folder, replacing whatever is there: headless (Wine's
# null display driver), with a Russian Linux locale for Wine to take its code pages from and the
# user's temporary folder made.
#   bash scripts/wine-prefix.sh <prefix>
# Booting a prefix takes Wine a minute on two cores, so one booted prefix is kept as a template in
# ${XDG_CACHE_HOME:-~/.cache}/cadastre-fill/wine-prefix/<key> (the key: Wine's version and this
# script) and each prefix is a copy of it. Ends with the prefix's .ready marker in place.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$1
here=$PWD
key=$( { wine --version; sha256sum scripts/wine-prefix.sh scripts/wine-run.sh | cut -d' ' -f1; } | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cadastre-fill/wine-prefix
template=$cache/$key

make_template() {
    local folder=$1
    wine_run() { bash "$here/scripts/wine-run.sh" "$folder" "$@"; }
    rm -rf "$folder" && mkdir -p "$folder/unix-locale"
    localedef -i ru_RU -f UTF-8 "$folder/unix-locale/ru_RU.UTF-8"
    wine_run wineboot -i >"$folder.log" 2>&1
    # Wine's null display driver: windows and message loops work without an X server.
    wine_run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null
    # The user's temporary folder, which the tests write in; Wine makes it only on demand.
    wine_run cmd /c 'if not exist "%TEMP%" mkdir "%TEMP%"' >/dev/null
    # The display driver is chosen when the prefix starts again; the prefix is whole once Wine
    # has written it back and ended.
    WINEPREFIX=$folder timeout 60 wineserver -w || WINEPREFIX=$folder wineserver -k
    rm -f "$folder.log"
}

mkdir -p "$cache"
if [ ! -f "$template/.ready" ]; then
    # One run at a time makes the template; one that waited finds it made.
    exec 9>"$cache/.lock"
    flock 9
    if [ ! -f "$template/.ready" ]; then
        make_template "$template.new"
        touch "$template.new/.ready"
        rm -rf "$template" && mv "$template.new" "$template"
    fi
    exec 9>&-
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
cp -a "$template" "$prefix"

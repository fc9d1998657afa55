#!/usr/bin/env bash
# The backend choice under Wine with a Word registered: a stand-in automation server
# (fake-word.exe, the model of Word out of process) registered as Word.Application. With it
# the program fills through COM, writes no copy of its own and leaves that Word shown; a Word
# that refuses calls as busy for a while is waited for; and where the registered server cannot
# be started, the program fills through the engine as without Word.
#   with_word.sh WINDOWS-BIN WINE-PREFIX FAKE-WORD-EXE
set -uo pipefail
windows_bin=$1 prefix=$2 fake_word=$3
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
export CADASTRE_FILL_NO_OPEN=1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
wine_run() { bash "$here/scripts/wine-run.sh" "$prefix" "$@"; }
windows_path() { echo "Z:${1//\//\\}"; }

class='{5C0E2B7A-3F1D-4C8E-9A41-7D2E6B0F1A93}'
register() {
    wine_run reg add 'HKCR\Word.Application\CLSID' /ve /d "$class" /f >/dev/null &&
        wine_run reg add "HKCR\\CLSID\\$class\\LocalServer32" /ve /d "$1" /f >/dev/null
}
unregister() {
    wine_run reg delete 'HKCR\Word.Application' /f >/dev/null 2>&1
    wine_run reg delete "HKCR\\CLSID\\$class" /f >/dev/null 2>&1
}
# The other tests of this prefix need it without Word.
trap 'unregister; rm -rf "$work" "$(dirname "$fake_word")/fake-word.conf"' EXIT

# run NAME CONF: fill-lot-bookmarks' shipped example in a Cyrillic folder, the fake configured
# by CONF (its log added); sets status, folder and log.
run() {
    folder="$work/Межевание/$1" log="$work/$1.log"
    mkdir -p "$folder"
    cp "$here/examples/lot_bookmarks/lot_bookmarks.doc" "$here/examples/lot_bookmarks/lot_bookmarks.txt" "$folder/"
    printf 'log=%s\n%s' "$(windows_path "$log")" "$2" >"$(dirname "$fake_word")/fake-word.conf"
    wine_run "$windows_bin/fill-lot-bookmarks.exe" "$(windows_path "$folder")\\lot_bookmarks.txt" \
        >"$work/$1.out" 2>"$work/$1.err"
    status=$?
    # The fake writes its documents when the program has let it go.
    for _ in $(seq 50); do grep -q '^visible\|^hidden' "$log" 2>/dev/null && break; sleep 0.2; done
}

# What the example types into its bookmarks, as the model records it.
bookmarks='bookmarks=NameLot,AddressLot,UsesPod,KadInName'
expected_text=$(python3 - "$here/examples/lot_bookmarks/lot_bookmarks.txt" <<'PY'
import sys
lines = open(sys.argv[1], encoding="cp1251").read().split("\n")
values = [line.rstrip("\r") for line in lines]
print(values[1] + values[2] + values[4] + values[5])
PY
)

expect_word_fill() {
    local name=$1
    [ "$status" = 0 ] || fail "$name: status $status, messages: $(cat "$work/$name.err")"
    [ ! -e "$folder/lot_bookmarks.filled.docx" ] || fail "$name: a copy was written although Word filled"
    grep -qx 'Documents.Open' "$log" || fail "$name: Word was not asked to open the target"
    grep -qxF "document $(windows_path "$folder")\\lot_bookmarks.doc: $expected_text" "$log" ||
        fail "$name: the target in Word does not hold the values: $(grep '^document' "$log")"
    grep -qx visible "$log" || fail "$name: Word was left hidden"
    echo "$name: status $status"
}

register "$(windows_path "$fake_word")" || fail "could not register the fake Word"
run registered "$bookmarks"
expect_word_fill registered

# Busy for its first calls (starting up, a dialog box open): the calls are tried again.
run busy "$bookmarks
busy_calls=25"
expect_word_fill busy
grep -q 'refused as busy' "$log" || fail "busy: the fake refused nothing"

# Registered, but its server is not there: the engine fills, as on a machine without Word.
register "$(windows_path "$work")\\missing\\WINWORD.EXE" || fail "could not register the missing Word"
run not-starting "$bookmarks"
[ "$status" = 0 ] || fail "not-starting: status $status, messages: $(cat "$work/not-starting.err")"
[ -s "$folder/lot_bookmarks.filled.docx" ] || fail "not-starting: the engine wrote no copy"
echo "not-starting: status $status"

[ "$failures" = 0 ] || { echo "$failures failed"; exit 1; }
echo "all passed"

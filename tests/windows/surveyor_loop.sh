#!/usr/bin/env bash
# The surveyor's loop with the Windows programs without Word, under Wine: --report names the
# values without a place as the Linux program does; the copy is shown by the application
# registered for .docx, else handed to the host desktop's opener (a recording xdg-open on PATH);
# a second fill while a holder keeps the first copy open is written beside it; an explicit
# output so held is refused in words; an interrupted fill leaves nothing.
#   surveyor_loop.sh LINUX-BIN WINDOWS-BIN WINE-PREFIX HOLDER DOCX-HANDLER
set -uo pipefail
linux_bin=$1 windows_bin=$2 prefix=$3 holder=$4 handler=$5
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
win() { printf 'Z:%s' "${1//\//\\}"; }
run_windows() { LANGUAGE=en bash "$here/scripts/wine-run.sh" "$prefix" "$@"; }

# A recording xdg-open first on the PATH Wine's winebrowser searches.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s" "$1" >"%s/xdg-opened"\nexit ${XDG_OPEN_STATUS:-0}\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# --report: a template with three of its bookmarks taken out gives exactly their lines, as on Linux.
for side in linux windows; do
    mkdir -p "$work/report-$side"
    python3 - "$here/examples/lot_bookmarks/lot_bookmarks.doc" "$work/report-$side/lot.doc" <<'PY'
import re, sys, zipfile
source, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
    for item in zin.infolist():
        data = zin.read(item)
        if item.filename == "word/document.xml":
            text = data.decode("utf-8")
            for name in ("KadInFIO", "Post", "CK"):
                ident = re.search(r'<w:bookmarkStart w:id="(\d+)" w:name="%s"/>' % name, text).group(1)
                text = re.sub(r'<w:bookmark(Start|End) w:id="%s"[^>]*/>' % ident, "", text)
            data = text.encode("utf-8")
        zout.writestr(item, data)
PY
    cp "$here/examples/lot_bookmarks/lot_bookmarks.txt" "$work/report-$side/lot.txt"
done
LANGUAGE=en "$linux_bin/fill-lot-bookmarks" --report "$work/report-linux/lot.txt" >"$work/linux.out" 2>&1
CADASTRE_FILL_NO_OPEN=1 run_windows "$windows_bin/fill-lot-bookmarks.exe" --report "$(win "$work/report-windows/lot.txt")" \
    >"$work/windows.out" 2>&1
sed "s|$work/report-linux/|<folder>/|g" "$work/linux.out" >"$work/linux.report"
windows_folder=$(win "$work/report-windows")
sed "s|${windows_folder//\\/\\\\}\\\\|<folder>/|g" "$work/windows.out" | tr -d '\r' >"$work/windows.report"
[ "$(grep -c ': no bookmark ' "$work/linux.report")" = 3 ] || fail "report: the Linux report: $(cat "$work/linux.report")"
cmp -s "$work/linux.report" "$work/windows.report" ||
    fail "report: $(diff "$work/linux.report" "$work/windows.report" | tr '\n' ' ')"
echo "report: $(tail -1 "$work/windows.report")"

# What winebrowser gives xdg-open for a file: the file URL of its Unix path.
file_url() { python3 -c 'import pathlib, sys; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"; }

# Shown through the host: no application for .docx in the prefix, so winebrowser hands the copy
# to xdg-open.
mkdir -p "$work/shown"
cp "$here/examples/single_table/single_table."* "$work/shown/"
rm -f "$work/xdg-opened"
run_windows "$windows_bin/fill-single-table.exe" "$(win "$work/shown/single_table.txt")" >"$work/out" 2>"$work/err"
status=$?
for _ in $(seq 50); do [ -s "$work/xdg-opened" ] && break; sleep 0.1; done
[ "$status" = 0 ] || fail "host-opener: status $status: $(cat "$work/err")"
[ "$(cat "$work/xdg-opened" 2>/dev/null)" = "$(file_url "$work/shown/single_table.filled.docx")" ] ||
    fail "host-opener: xdg-open was given '$(cat "$work/xdg-opened" 2>/dev/null)'"
echo "host-opener: $(cat "$work/xdg-opened" 2>/dev/null)"

# A second fill while a holder keeps the first copy open (no sharing, as Word): written beside it,
# shown, one line saying why, the first copy untouched; -o to the held copy refused in words.
before=$(sha256sum <"$work/shown/single_table.filled.docx")
bash "$here/scripts/wine-run.sh" "$prefix" "$holder" "$(win "$work/shown/single_table.filled.docx")" "$(win "$work/held")" &
holder_pid=$!
for _ in $(seq 300); do [ -e "$work/held" ] && break; sleep 0.1; done
[ -e "$work/held" ] || fail "held: the holder did not take the copy"
rm -f "$work/xdg-opened"
run_windows "$windows_bin/fill-single-table.exe" "$(win "$work/shown/single_table.txt")" >"$work/out" 2>"$work/err"
status=$?
second="$work/shown/single_table.filled (2).docx"
[ "$status" = 0 ] || fail "held: status $status: $(cat "$work/err")"
[ -f "$second" ] || fail "held: no second copy: $(ls "$work/shown" | tr '\n' ' ')"
[ "$(tr -d '\r' <"$work/out")" = "$(win "$second")" ] || fail "held: printed $(cat "$work/out")"
grep -q 'single_table.filled.docx is open in another program, which keeps it; this fill is written to .*single_table.filled (2).docx' "$work/err" ||
    fail "held: $(cat "$work/err")"
for _ in $(seq 50); do [ -s "$work/xdg-opened" ] && break; sleep 0.1; done
[ "$(cat "$work/xdg-opened" 2>/dev/null)" = "$(file_url "$second")" ] || fail "held: the second copy was not shown: '$(cat "$work/xdg-opened" 2>/dev/null)'"
CADASTRE_FILL_NO_OPEN=1 run_windows "$windows_bin/fill-single-table.exe" -o "$(win "$work/shown/single_table.filled.docx")" \
    "$(win "$work/shown/single_table.txt")" >"$work/out" 2>"$work/err"
status=$?
[ "$status" = 2 ] || fail "held-output: status $status"
grep -q 'single_table.filled.docx: cannot be written: open in another program: close it, or choose another name' "$work/err" ||
    fail "held-output: $(cat "$work/err")"
rm -f "$work/held"
wait "$holder_pid"
[ "$(sha256sum <"$work/shown/single_table.filled.docx")" = "$before" ] || fail "held: the first copy changed"
[ -z "$(ls "$work/shown" | grep -v '^single_table\(\.doc\|\.txt\|\.filled\.docx\|\.filled (2)\.docx\)$')" ] ||
    fail "held: something else was left: $(ls "$work/shown" | tr '\n' ' ')"
echo "held: $(cat "$work/err")"

# With an application registered for .docx in the prefix (as LibreOffice registers itself), it
# gets the copy and the host's opener nothing. (Wine's HKEY_CLASSES_ROOT is the machine's classes.)
classes='HKLM\Software\Classes'
bash "$here/scripts/wine-run.sh" "$prefix" reg add "$classes\\.docx" /ve /d CadastreFillTest.Document /f >/dev/null
bash "$here/scripts/wine-run.sh" "$prefix" reg add "$classes\\CadastreFillTest.Document\\shell\\open\\command" /ve \
    /d "\"$(win "$handler")\" \"%1\"" /f >/dev/null
rm -f "$work/xdg-opened" "$work/handler-opened"
STANDIN_OPENED="$(win "$work/handler-opened")" run_windows "$windows_bin/fill-single-table.exe" \
    -o "$(win "$work/shown/handled.docx")" "$(win "$work/shown/single_table.txt")" >"$work/out" 2>"$work/err"
status=$?
for _ in $(seq 50); do [ -s "$work/handler-opened" ] && break; sleep 0.1; done
bash "$here/scripts/wine-run.sh" "$prefix" reg delete "$classes\\.docx" /f >/dev/null
bash "$here/scripts/wine-run.sh" "$prefix" reg delete "$classes\\CadastreFillTest.Document" /f >/dev/null
[ "$status" = 0 ] || fail "registered-handler: status $status: $(cat "$work/err")"
[ "$(cat "$work/handler-opened" 2>/dev/null)" = "$(win "$work/shown/handled.docx")" ] ||
    fail "registered-handler: the handler was given '$(cat "$work/handler-opened" 2>/dev/null)'"
[ ! -e "$work/xdg-opened" ] || fail "registered-handler: the host's opener was given $(cat "$work/xdg-opened")"
echo "registered-handler: $(cat "$work/handler-opened" 2>/dev/null)"

# Interrupted: Ctrl+C (SIGINT, which timeout in wine-run.sh passes to the Wine process and Wine
# gives the program as a console control event) the moment the save's file appears, watched
# without a pause: the file lives only while the packed bytes are written. Nothing is left but
# the inputs, and the copy if the save had ended meanwhile.
mkdir -p "$work/interrupted"
cp "$here/examples/row_sections/row_sections.doc" "$work/interrupted/rows.doc"
python3 - "$work/interrupted" "$here/scripts/wine-run.sh" "$prefix" "$windows_bin/fill-row-sections.exe" <<'PY'
import os, signal, subprocess, sys
folder, wine_run, prefix, program = sys.argv[1:]
example = open(os.path.join(os.path.dirname(os.path.dirname(wine_run)), "examples/row_sections/row_sections.txt"), "rb").read().split(b"\r\n")
rest = example[example.index(b"#2"):]
records = [("н%d;472315,42;2186904,17;0,10;металлический штырь" % n).encode("cp1251") for n in range(1, 100001)]
open(os.path.join(folder, "rows.txt"), "wb").write(b"\r\n".join([b"#1"] + records + rest))
data = "Z:" + os.path.join(folder, "rows.txt").replace("/", "\\")
run = subprocess.Popen(["bash", wine_run, prefix, program, data], env=dict(os.environ, CADASTRE_FILL_NO_OPEN="1"),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
caught = False
while run.poll() is None:
    if any(".tmp" in name for name in os.listdir(folder)):
        run.send_signal(signal.SIGINT)
        caught = True
        break
run.wait()
print("caught" if caught else "missed")
PY
left=$(ls "$work/interrupted" | grep -v '^rows\.\(doc\|txt\|filled\.docx\)$')
[ -z "$left" ] || fail "interrupted: left $left"
echo "interrupted: $(ls "$work/interrupted" | tr '\n' ' ')"

[ "$failures" = 0 ] || { echo "$failures failures"; exit 1; }

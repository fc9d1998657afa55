#!/usr/bin/env bash
# The Windows programs on a machine without Word, under Wine, against the Linux programs:
# every shipped example filled in a folder with Cyrillic letters (one also under Cyrillic file
# names) must give the Linux program's filled copy entry for entry, its exit status and its
# messages; so must the failures (a target missing, a data file ending inside a lot), and the
# messages in Russian, taken on Windows from the user's interface language (Wine's locale); and
# a Word 97-2003 target, refused without LibreOffice, converted by a stand-in soffice.exe
# registered where LibreOffice registers itself.
#   without_word.sh LINUX-BIN WINDOWS-BIN WINE-PREFIX STANDIN-SOFFICE
set -uo pipefail
linux_bin=$1 windows_bin=$2 prefix=$3 standin=$4
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CADASTRE_FILL_NO_OPEN=1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# The filled copies' entries, name and bytes, as one digest per entry.
entries() {
    python3 - "$1" <<'EOF'
import hashlib, sys, zipfile
for entry in zipfile.ZipFile(sys.argv[1]).infolist():
    print(entry.filename, hashlib.sha256(zipfile.ZipFile(sys.argv[1]).read(entry)).hexdigest())
EOF
}

# compare NAME PROGRAM FOLDER-FILES DATA-NAME: copies the files into a Linux folder and a
# Cyrillic one, fills both, and compares status, messages (paths made alike) and outputs.
compare() {
    local name=$1 program=$2 files=$3 data=$4
    local linux_dir=$work/linux/$name windows_dir="$work/Межевание/участок $name"
    mkdir -p "$linux_dir" "$windows_dir"
    eval "cp $files \"\$linux_dir/\"; cp $files \"\$windows_dir/\""
    env "${linux_language[@]}" "$linux_bin/$program" "$linux_dir/$data" >"$work/linux.out" 2>"$work/linux.err"
    local linux_status=$?
    env "${windows_language[@]}" bash "$here/scripts/wine-run.sh" "$prefix" "$windows_bin/$program.exe" \
        "Z:${windows_dir//\//\\}\\$data" >"$work/windows.out" 2>"$work/windows.err"
    local windows_status=$?
    [ "$linux_status" = "$windows_status" ] || fail "$name: status $windows_status on Windows, $linux_status on Linux"
    local windows_form="Z:${windows_dir//\//\\}"
    sed "s|$linux_dir|<folder>|g" "$work/linux.err" >"$work/linux.msg"
    sed "s|${windows_form//\\/\\\\}|<folder>|g; s|\\\\|/|g" "$work/windows.err" >"$work/windows.msg"
    cmp -s "$work/linux.msg" "$work/windows.msg" ||
        fail "$name: messages differ: $(diff "$work/linux.msg" "$work/windows.msg" | tr '\n' ' ')"
    local filled=${data%???}
    filled=${filled%.}.filled.docx
    if [ -f "$linux_dir/$filled" ]; then
        if [ ! -f "$windows_dir/$filled" ]; then
            fail "$name: the Windows program wrote no $filled"
        elif ! cmp -s <(entries "$linux_dir/$filled") <(entries "$windows_dir/$filled"); then
            fail "$name: the filled copies differ"
        fi
    elif [ -f "$windows_dir/$filled" ]; then
        fail "$name: the Windows program wrote $filled, the Linux one did not"
    fi
    echo "$name: status $windows_status"
}

linux_language=(LANGUAGE=en)
windows_language=(LANGUAGE=en)
examples=0
while IFS= read -r data; do
    folder=$(basename "$(dirname "$data")")
    name=$(basename "$data" .txt)
    compare "$name" "fill-${folder//_/-}" "'$here/examples/$folder/$name.doc' '$data'" "$name.txt"
    examples=$((examples + 1))
done < <(find "$here/examples" -mindepth 2 -maxdepth 2 -name '*.txt' | sort)
[ "$examples" -gt 0 ] || fail "no shipped example found"

# Cyrillic file names for the data file and the target.
mkdir -p "$work/cyrillic"
cp "$here/examples/lot_bookmarks/lot_bookmarks.doc" "$work/cyrillic/план участка.doc"
cp "$here/examples/lot_bookmarks/lot_bookmarks.txt" "$work/cyrillic/план участка.txt"
compare cyrillic-names fill-lot-bookmarks "'$work/cyrillic/'*" "план участка.txt"

# fill-refined-lots in a Cyrillic folder of its own, its lot template beside it.
programs=$windows_bin
windows_bin="$work/Программы межевания"
mkdir -p "$windows_bin"
cp "$programs/fill-refined-lots.exe" "$programs/"*.doc "$windows_bin/"
compare refined-lots-own-folder fill-refined-lots "'$here/examples/refined_lots/refined_lots.doc' '$here/examples/refined_lots/refined_lots.txt'" refined_lots.txt
windows_bin=$programs

# A target missing: nothing written, status 2.
compare target-missing fill-single-table "'$here/examples/single_table/single_table.txt'" single_table.txt
# A data file ending inside a lot.
head -c 300 "$here/examples/refined_lots/refined_lots.txt" >"$work/cut.txt"
cp "$here/examples/refined_lots/refined_lots.doc" "$work/cut.doc"
compare cut-lot fill-refined-lots "'$work/cut.txt' '$work/cut.doc'" cut.txt

# In Russian: the Linux program under a Russian locale, the Windows one with no $LANGUAGE.
linux_language=(LANGUAGE= LC_ALL=ru_RU.UTF-8)
windows_language=(-u LANGUAGE)
compare cut-lot-russian fill-refined-lots "'$work/cut.txt' '$work/cut.doc'" cut.txt
grep -q 'раздел' "$work/windows.err" || fail "cut-lot-russian: the Windows program's messages are not in Russian: $(cat "$work/windows.err")"

# A filled copy that cannot be written (-o into a folder that is not there): status 2 and the
# Linux program's message, nothing left behind.
mkdir -p "$work/linux/unwritable" "$work/Межевание/не пишется"
for dir in "$work/linux/unwritable" "$work/Межевание/не пишется"; do
    cp "$here/examples/single_table/single_table."* "$dir/"
done
LANGUAGE=en "$linux_bin/fill-single-table" -o "$work/linux/unwritable/missing/out.docx" "$work/linux/unwritable/single_table.txt" \
    >/dev/null 2>"$work/linux.err"
linux_status=$?
windows_dir="Z:${work//\//\\}\\Межевание\\не пишется"
LANGUAGE=en bash "$here/scripts/wine-run.sh" "$prefix" "$windows_bin/fill-single-table.exe" -o "$windows_dir\\missing\\out.docx" \
    "$windows_dir\\single_table.txt" >/dev/null 2>"$work/windows.err"
windows_status=$?
sed "s|$work/linux/unwritable|<folder>|g" "$work/linux.err" >"$work/linux.msg"
sed "s|${windows_dir//\\/\\\\}|<folder>|g; s|\\\\|/|g" "$work/windows.err" >"$work/windows.msg"
[ "$linux_status" = 2 ] && [ "$windows_status" = 2 ] || fail "unwritable: status $windows_status on Windows, $linux_status on Linux"
cmp -s "$work/linux.msg" "$work/windows.msg" || fail "unwritable: messages differ: $(diff "$work/linux.msg" "$work/windows.msg" | tr '\n' ' ')"
[ -z "$(ls "$work/Межевание/не пишется" | grep -v '^single_table\.\(doc\|txt\)$')" ] || fail "unwritable: something was left behind"
echo "unwritable: status $windows_status"

# A Word 97-2003 target without LibreOffice: one message naming both ways out, status 2.
legacy_dir="$work/Межевание/старый шаблон"
mkdir -p "$legacy_dir"
# What makes a file a Word 97-2003 one to the programs: the OLE compound file's signature. Its
# bytes are this run's own, so that no conversion kept by an earlier run answers for it.
printf '\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 a Word 97-2003 template, %s' "$work" >"$legacy_dir/single_table.doc"
cp "$here/examples/single_table/single_table.txt" "$legacy_dir/"
windows_legacy="Z:${legacy_dir//\//\\}\\single_table.txt"
LANGUAGE=en bash "$here/scripts/wine-run.sh" "$prefix" "$windows_bin/fill-single-table.exe" "$windows_legacy" \
    >"$work/windows.out" 2>"$work/windows.err"
status=$?
[ "$status" = 2 ] || fail "legacy-without-libreoffice: status $status"
grep -q 'converting it needs LibreOffice, which was not found; install LibreOffice, or fill through Microsoft Word' "$work/windows.err" ||
    fail "legacy-without-libreoffice: $(cat "$work/windows.err")"
echo "legacy-without-libreoffice: status $status"

# With the stand-in registered as LibreOffice (it writes the example's template as the
# conversion): the fill is the Linux program's fill of that template.
app_paths='HKCU\Software\Microsoft\Windows\CurrentVersion\App Paths\soffice.exe'
bash "$here/scripts/wine-run.sh" "$prefix" reg add "$app_paths" /ve /d "Z:${standin//\//\\}" /f >/dev/null
# Nothing keeps LibreOffice off the network here, so a legacy template linking to a share is
# refused before any conversion, naming the link; the stand-in would have converted it.
printf '{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE "\\\\\\\\fileserver\\\\share\\\\plan.png" \\\\d}}}' >"$legacy_dir/linked.doc"
cp "$here/examples/single_table/single_table.txt" "$legacy_dir/linked.txt"
STANDIN_DOCUMENT="Z:${here//\//\\}\\examples\\single_table\\single_table.doc" LANGUAGE=en \
    bash "$here/scripts/wine-run.sh" "$prefix" "$windows_bin/fill-single-table.exe" "Z:${legacy_dir//\//\\}\\linked.txt" \
    >"$work/windows.out" 2>"$work/windows.err"
status=$?
[ "$status" = 2 ] || fail "legacy-linking-to-a-share: status $status"
grep -qF 'the template links to \\fileserver\share\plan.png, which LibreOffice could reach' "$work/windows.err" ||
    fail "legacy-linking-to-a-share: $(cat "$work/windows.err")"
[ ! -e "$legacy_dir/linked.filled.docx" ] || fail "legacy-linking-to-a-share: a filled copy was written"
echo "legacy-linking-to-a-share: status $status"

# The template the stand-in converts: rich text this run's own, with nothing linked.
printf '{\\rtf1 a Word 97-2003 template, %s}' "$work" >"$legacy_dir/single_table.doc"
# The user's profile in Cyrillic letters, where the conversions are kept: Wine takes
# %LOCALAPPDATA% from the registry's session environment.
profile="$work/Пользователи/Иванов/AppData/Local"
mkdir -p "$profile"
session='HKCU\Volatile Environment'
# A volatile key lasts only as long as the Wine server: this one must outlive the Linux fill
# between the two Windows fills, which on a busy machine takes longer than the server's
# three seconds of grace (scripts/test-windows.sh keeps one running anyway).
WINEPREFIX=$prefix LOCPATH=$prefix/unix-locale LC_ALL=ru_RU.UTF-8 wineserver -p60 2>/dev/null || true
local_app_data() { bash "$here/scripts/wine-run.sh" "$prefix" reg add "$session" /v LOCALAPPDATA /d "$1" /f >/dev/null; }
original_local=$(bash "$here/scripts/wine-run.sh" "$prefix" reg query "$session" /v LOCALAPPDATA |
    sed -n 's/.*LOCALAPPDATA *REG_SZ *//p' | tr -d '\r')
trap 'local_app_data "$original_local"; rm -rf "$work"' EXIT
local_app_data "Z:${profile//\//\\}"
STANDIN_DOCUMENT="Z:${here//\//\\}\\examples\\single_table\\single_table.doc" LANGUAGE=en \
    bash "$here/scripts/wine-run.sh" "$prefix" "$windows_bin/fill-single-table.exe" "$windows_legacy" >"$work/windows.out" 2>"$work/windows.err"
status=$?
mkdir -p "$work/linux/legacy"
cp "$here/examples/single_table/single_table."* "$work/linux/legacy/"
LANGUAGE=en "$linux_bin/fill-single-table" "$work/linux/legacy/single_table.txt" >/dev/null 2>&1
if [ "$status" != 0 ]; then
    fail "legacy-through-the-stand-in: status $status: $(cat "$work/windows.err")"
elif ! cmp -s <(entries "$work/linux/legacy/single_table.filled.docx") <(entries "$legacy_dir/single_table.filled.docx"); then
    fail "legacy-through-the-stand-in: the filled copies differ"
fi
echo "legacy-through-the-stand-in: status $status"

# The conversion was kept under the Cyrillic profile: a second fill takes it from there, with
# the stand-in now failing every conversion.
[ -n "$(find "$profile/cadastre-fill/templates" -type f 2>/dev/null)" ] || fail "cyrillic-profile: no conversion kept in $profile"
rm -f "$legacy_dir/single_table.filled.docx"
STANDIN_MODE=fail LANGUAGE=en bash "$here/scripts/wine-run.sh" "$prefix" "$windows_bin/fill-single-table.exe" "$windows_legacy" \
    >"$work/windows.out" 2>"$work/windows.err"
status=$?
local_app_data "$original_local"
bash "$here/scripts/wine-run.sh" "$prefix" reg delete "$app_paths" /f >/dev/null
if [ "$status" != 0 ]; then
    fail "cyrillic-profile: status $status: $(cat "$work/windows.err")"
elif ! cmp -s <(entries "$work/linux/legacy/single_table.filled.docx") <(entries "$legacy_dir/single_table.filled.docx"); then
    fail "cyrillic-profile: the filled copies differ"
fi
echo "cyrillic-profile: status $status"

echo "$((examples + 9 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]

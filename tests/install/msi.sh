#!/usr/bin/env bash
# The Windows installer under Wine, in a Wine prefix of its own (build-msi/wine-prefix): the
# package's File table lists the files expected; msiexec installs each of them into
# Program Files\cadastre-fill as the build made it; installed programs fill shipped examples
# as the build's .exe files do (fill-refined-lots with the installed lot template); a higher
# version replaces the installed one, and so does a rebuild of the same version; a lower one
# is refused; uninstalling leaves nothing.
#   bash tests/install/msi.sh   (after scripts/build-windows.sh; it runs scripts/package-msi.sh)
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here"
prefix=$here/build-msi/wine-prefix
bin=$here/build-windows/bin
install_dir="$prefix/drive_c/Program Files/cadastre-fill"
install_windows='C:\Program Files\cadastre-fill'
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
lot_template=КПТ_Уточняемые_участки2.doc
readme=Прочтите.txt
work=$(mktemp -d)
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
export CADASTRE_FILL_NO_OPEN=1
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# Each case ends with one line: its name, passed or failed, and what it saw.
case_start=0
begin() { case_start=$failures; }
report() {
    local outcome=passed
    [ "$failures" = "$case_start" ] || outcome=failed
    echo "$1: $outcome ($2)"
}

wine_run() { bash "$here/scripts/wine-run.sh" "$prefix" "$@"; }
windows_path() { echo "Z:${1//\//\\}"; }

# The filled copies' entries, name and bytes, as one digest per entry.
entries() {
    python3 - "$1" <<'EOF'
import hashlib, sys, zipfile
for entry in zipfile.ZipFile(sys.argv[1]).infolist():
    print(entry.filename, hashlib.sha256(zipfile.ZipFile(sys.argv[1]).read(entry)).hexdigest())
EOF
}

# Every file the package installs, sorted, and where the build has each.
expected_files() {
    { for source in programs/fill-*.cpp; do echo "$(basename "$source" .cpp).exe"; done
      echo "$lot_template"; echo "$readme"; } | LC_ALL=C sort
}
source_of() {
    if [ "$1" = "$readme" ]; then echo "$here/build-msi/readme.txt"; else echo "$bin/$1"; fi
}
installed_files() { [ -d "$install_dir" ] && find "$install_dir" -mindepth 1 -printf '%P\n' | LC_ALL=C sort; }

# A table of the package as tab-separated rows, less msiinfo's three header lines.
msi_table() { msiinfo export "$1" "$2" | tail -n +4 | tr -d '\r'; }
msi_property() { msi_table "$1" Property | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }

# The prefix is made as scripts/test-windows.sh makes its own. Its .ready marker says that
# nothing of the package is installed there: it goes before the first install and comes back
# once the uninstall has left nothing, so that a run that stopped half-way gets a new prefix.
make_prefix() { bash scripts/wine-prefix.sh "$prefix"; }

# package [--version X.Y.Z]: the package's path.
package() {
    bash scripts/package-msi.sh "$@" 2>"$work/package.log" ||
        { cat "$work/package.log" >&2; echo "FAILED: scripts/package-msi.sh $*" >&2; return 1; }
}

msiexec_run() { wine_run msiexec "$1" "$(windows_path "$2")" /qn >/dev/null 2>&1; }

# registered CODE: the DisplayVersion of the product CODE's Uninstall entry; fails without one.
registered() {
    wine_run reg query "$uninstall_key\\$1" /v DisplayVersion 2>/dev/null | tr -d '\r' |
        sed -n 's/.*DisplayVersion *REG_SZ *//p' | grep .
}

# display_name CODE: the name the product CODE's Uninstall entry shows, read from the key's
# export (UTF-16), the console's code page aside.
display_name() {
    wine_run reg export "$uninstall_key\\$1" "$(windows_path "$work/entry.reg")" /y >/dev/null 2>&1 &&
        iconv -f UTF-16 -t UTF-8 "$work/entry.reg" | tr -d '\r' | sed -n 's/^"DisplayName"="\(.*\)"$/\1/p'
}

# installed_as_built CASE: the install folder holds the expected files, each as the build has it.
installed_as_built() {
    local file
    cmp -s <(installed_files) <(expected_files) ||
        { fail "$1: installed files differ: $(diff <(expected_files) <(installed_files) | tr '\n' ' ')"; return; }
    while IFS= read -r file; do
        cmp -s "$install_dir/$file" "$(source_of "$file")" || fail "$1: the installed $file is not the build's"
    done < <(expected_files)
}

case_file_table() {
    local msi=$1 version=$2 file size
    begin
    cmp -s <(msi_table "$msi" File | cut -f3 | LC_ALL=C sort) <(expected_files) ||
        fail "file-table: $(diff <(expected_files) <(msi_table "$msi" File | cut -f3 | LC_ALL=C sort) | tr '\n' ' ')"
    while IFS=$'\t' read -r file size; do
        [ "$size" = "$(stat -c %s "$(source_of "$file")" 2>/dev/null)" ] || fail "file-table: $file has size $size"
    done < <(msi_table "$msi" File | cut -f3,4)
    # Every component is 64-bit (attribute 256) and in the one install folder.
    [ -z "$(msi_table "$msi" Component | awk -F'\t' '$3 != "INSTALLDIR" || $4 != 256')" ] ||
        fail "file-table: a component outside INSTALLDIR or not 64-bit"
    [ "$(msi_table "$msi" Directory | awk -F'\t' '$1 == "INSTALLDIR" { print $2 "/" $3 }')" = ProgramFiles64Folder/cadastre-fill ] ||
        fail "file-table: the install folder is not ProgramFiles64Folder/cadastre-fill"
    [ "$(msi_property "$msi" ProductVersion)" = "$version" ] || fail "file-table: ProductVersion $(msi_property "$msi" ProductVersion)"
    [ "$(msi_property "$msi" UpgradeCode)" = "{$upgrade_code}" ] || fail "file-table: UpgradeCode $(msi_property "$msi" UpgradeCode)"
    [ "$(msi_property "$msi" ALLUSERS)" = 1 ] || fail "file-table: not a per-machine package"
    report file-table "$(msi_table "$msi" File | wc -l) files, version $version"
}

case_install() {
    local msi=$1 code=$2 version=$3 status
    begin
    msiexec_run /i "$msi"
    status=$?
    [ "$status" = 0 ] || fail "install: msiexec status $status"
    installed_as_built install
    [ "$(registered "$code")" = "$version" ] || fail "install: $code is not registered as $version"
    [ "$(display_name "$code")" = "$product_name" ] || fail "install: registered as '$(display_name "$code")'"
    # The readme is the tree's, as Notepad reads it: a byte-order mark, lines ending in CR LF.
    [ "$(head -c 3 "$install_dir/$readme" | od -An -tx1 | tr -d ' ')" = efbbbf ] &&
        cmp -s <(tail -c +4 "$install_dir/$readme" | sed 's/\r$//') packaging/windows/$readme &&
        [ "$(grep -c $'\r$' "$install_dir/$readme")" = "$(wc -l <packaging/windows/$readme)" ] ||
        fail "install: the readme is not the tree's with a byte-order mark and CR LF"
    report install "msiexec status $status, $(installed_files | wc -l) files installed"
}

# case_fill EXAMPLE PROGRAM: the installed program and the build's, each on a copy of the
# example (its data file and target only) in a Cyrillic folder, end alike and write the same
# filled copy.
case_fill() {
    local example=$1 program=$2 side status build_status installed_status
    begin
    for side in build installed; do
        mkdir -p "$work/Межевание $example/$side"
        cp "examples/$example/$example.doc" "examples/$example/$example.txt" "$work/Межевание $example/$side/"
    done
    wine_run "$bin/$program.exe" "$(windows_path "$work/Межевание $example/build/$example.txt")" >/dev/null 2>"$work/build.err"
    build_status=$?
    wine_run "$install_windows\\$program.exe" "$(windows_path "$work/Межевание $example/installed/$example.txt")" \
        >/dev/null 2>"$work/installed.err"
    installed_status=$?
    [ "$installed_status" = "$build_status" ] ||
        fail "$example: status $installed_status installed, $build_status built: $(cat "$work/installed.err")"
    local built="$work/Межевание $example/build/$example.filled.docx" installed="$work/Межевание $example/installed/$example.filled.docx"
    if [ ! -f "$built" ] || [ ! -f "$installed" ]; then
        fail "$example: no filled copy (built: $(cat "$work/build.err"); installed: $(cat "$work/installed.err"))"
    elif ! cmp -s <(entries "$built") <(entries "$installed"); then
        fail "$example: the filled copies differ"
    fi
    report "$program" "status $installed_status installed, $build_status built"
}

# The build's fill-refined-lots alone in a folder: without the lot template beside it, it
# stops (status 2, nothing written). So the installed one filled through the installed one.
case_lot_template_needed() {
    local alone="$work/одна программа" status
    begin
    mkdir -p "$alone"
    cp "$bin/fill-refined-lots.exe" examples/refined_lots/refined_lots.doc examples/refined_lots/refined_lots.txt "$alone/"
    wine_run "$alone/fill-refined-lots.exe" "$(windows_path "$alone/refined_lots.txt")" >/dev/null 2>"$work/alone.err"
    status=$?
    [ "$status" = 2 ] || fail "lot-template-needed: status $status without the lot template"
    [ ! -e "$alone/refined_lots.filled.docx" ] || fail "lot-template-needed: a filled copy without the lot template"
    grep -q "$lot_template" "$work/alone.err" || fail "lot-template-needed: $(cat "$work/alone.err")"
    report lot-template-needed "status $status without it"
}

case_upgrade() {
    local msi=$1 old_code=$2 code=$3 version=$4 status
    begin
    msiexec_run /i "$msi"
    status=$?
    [ "$status" = 0 ] || fail "upgrade: msiexec status $status"
    ! registered "$old_code" >/dev/null || fail "upgrade: the older version is still registered"
    [ "$(registered "$code")" = "$version" ] || fail "upgrade: $code is not registered as $version"
    installed_as_built upgrade
    report upgrade "msiexec status $status, $(installed_files | wc -l) files installed"
}

# A rebuilt package of the installed version (a new product code) replaces it too.
case_rebuild() {
    local msi=$1 old_code=$2 code=$3 version=$4 status
    begin
    msiexec_run /i "$msi"
    status=$?
    [ "$status" = 0 ] || fail "rebuild: msiexec status $status"
    ! registered "$old_code" >/dev/null || fail "rebuild: the package it replaces is still registered"
    [ "$(registered "$code")" = "$version" ] || fail "rebuild: $code is not registered as $version"
    installed_as_built rebuild
    report rebuild "msiexec status $status, $(installed_files | wc -l) files installed"
}

case_downgrade() {
    local msi=$1 code=$2 newer_code=$3 newer_version=$4 status
    begin
    msiexec_run /i "$msi"
    status=$?
    [ "$status" != 0 ] || fail "downgrade: installed over a newer version"
    ! registered "$code" >/dev/null || fail "downgrade: the older version is registered"
    [ "$(registered "$newer_code")" = "$newer_version" ] || fail "downgrade: $newer_version is no longer registered"
    installed_as_built downgrade
    report downgrade "msiexec status $status"
}

case_uninstall() {
    local msi=$1 code=$2 before status
    begin
    before=$(installed_files | wc -l)
    msiexec_run /x "$msi"
    status=$?
    [ "$status" = 0 ] || fail "uninstall: msiexec status $status"
    [ -z "$(installed_files)" ] || fail "uninstall: left $(installed_files | tr '\n' ' ')"
    [ ! -e "$install_dir" ] || fail "uninstall: left the install folder"
    ! registered "$code" >/dev/null || fail "uninstall: still registered"
    report uninstall "msiexec status $status, $before files before, $(installed_files | wc -l) after"
}

product_name=$(sed -n 's/.*<Product [^>]*Name="\([^"]*\)".*/\1/p' packaging/windows/cadastre-fill.wxs)
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' packaging/windows/cadastre-fill.wxs)
msi_a=$(package) || exit 1
version_a=$(msi_property "$msi_a" ProductVersion)
# The next version: the third part one higher.
version_b=${version_a%.*}.$((${version_a##*.} + 1))
msi_b=$(package --version "$version_b") || exit 1
code_a=$(msi_property "$msi_a" ProductCode)
code_b=$(msi_property "$msi_b" ProductCode)
[ -n "$code_a" ] && [ -n "$code_b" ] && [ "$code_a" != "$code_b" ] || fail "packages: product codes '$code_a' and '$code_b'"

[ -f "$prefix/.ready" ] || make_prefix
rm -f "$prefix/.ready"
case_file_table "$msi_a" "$version_a"
case_install "$msi_a" "$code_a" "$version_a"
case_fill single_table fill-single-table
case_fill refined_lots fill-refined-lots
case_lot_template_needed
case_upgrade "$msi_b" "$code_a" "$code_b" "$version_b"
msi_rebuilt=$(package --version "$version_b") || exit 1
code_rebuilt=$(msi_property "$msi_rebuilt" ProductCode)
case_rebuild "$msi_rebuilt" "$code_b" "$code_rebuilt" "$version_b"
case_downgrade "$msi_a" "$code_a" "$code_rebuilt" "$version_b"
case_uninstall "$msi_rebuilt" "$code_rebuilt"
[ "$failures" = 0 ] && touch "$prefix/.ready"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all MSI cases passed"

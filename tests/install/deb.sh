#!/usr/bin/env bash
# The Debian package installed on this machine (as root), as a user gets it: built by
# scripts/package-deb.sh and installed with apt-get, each installed program fills its shipped
# examples from a folder outside the checkout, with an output that is a sound package and the
# build tree's program's output entry for entry; fill-refined-lots finds the installed lot
# template; the manual pages and the Russian messages are there; and a purge leaves nothing of
# the package behind. One line per case.
#   bash tests/install/deb.sh
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
cd "$here"
failures=0 passed=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; passed=$((passed + 1)); }

bash scripts/package-deb.sh >/tmp/cadastre-fill-package.log 2>&1 ||
    { tail -n 30 /tmp/cadastre-fill-package.log; echo "FAILED: package-deb.sh (log: /tmp/cadastre-fill-package.log)"; exit 1; }
pass "package built, lintian clean"
# The build tree's programs, to compare the installed ones with.
bash scripts/build.sh >/tmp/cadastre-fill-build.log 2>&1 ||
    { tail -n 30 /tmp/cadastre-fill-build.log; echo "FAILED: build.sh (log: /tmp/cadastre-fill-build.log)"; exit 1; }
bash scripts/setup.sh man-db python3 locales
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
fi

work=$(mktemp -d)
# A run that stops half-way leaves the package off the machine all the same.
trap 'dpkg-query -W cadastre-fill >/dev/null 2>&1 && apt-get purge -y -qq cadastre-fill >/dev/null 2>&1; rm -rf "$work"' EXIT
export DEBIAN_FRONTEND=noninteractive
deb=$(ls build-deb/cadastre-fill_*.deb)
# apt-get needs current lists only when a dependency or recommendation is still to be fetched.
apt-get install -y -qq "./$deb" >"$work/apt.log" 2>&1 ||
    { apt-get update -qq && apt-get install -y -qq "./$deb" >"$work/apt.log" 2>&1; }
if [ "$(dpkg-query -W -f='${Status} ${Version}' cadastre-fill 2>/dev/null)" = "install ok installed 1.1" ]; then
    pass "installed $deb"
else
    cat "$work/apt.log"
    echo "FAILED: $deb is not installed"
    exit 1
fi
dpkg -L cadastre-fill >"$work/files"

# What the package checks look at in a filled copy: a zip whose every XML part parses, with
# word/document.xml as its main document, every part with a content type, and every internal
# relationship naming a part that is there. One line per fault.
findings() {
    python3 - "$1" <<'EOF'
import posixpath, sys, zipfile
import xml.etree.ElementTree as ET
try:
    package = zipfile.ZipFile(sys.argv[1])
except zipfile.BadZipFile as error:
    sys.exit(print(f"not a zip file: {error}"))
names = set(package.namelist())
parts = {}
for name in names:
    if name.endswith((".xml", ".rels")):
        try:
            parts[name] = ET.fromstring(package.read(name))
        except ET.ParseError as error:
            print(f"{name}: {error}")
if "word/document.xml" not in names:
    print("no word/document.xml")
types = parts.get("[Content_Types].xml")
ns = "{http://schemas.openxmlformats.org/package/2006/content-types}"
defaults = {d.get("Extension").lower() for d in types.iter(ns + "Default")} if types is not None else set()
overrides = {o.get("PartName") for o in types.iter(ns + "Override")} if types is not None else set()
main = [o.get("ContentType") for o in types.iter(ns + "Override") if o.get("PartName") == "/word/document.xml"] if types is not None else []
if main != ["application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"]:
    print(f"word/document.xml: content type {main}, not the main document's")
for name in sorted(names - {"[Content_Types].xml"}):
    if not name.endswith("/") and "/" + name not in overrides and name.rsplit(".", 1)[-1].lower() not in defaults:
        print(f"{name}: no content type")
for name, root in parts.items():
    if not name.endswith(".rels"):
        continue
    source_folder = posixpath.dirname(posixpath.dirname(name))
    for relationship in root:
        target = relationship.get("Target", "")
        if relationship.get("TargetMode") == "External":
            continue
        part = target[1:] if target.startswith("/") else posixpath.normpath(posixpath.join(source_folder, target))
        if part not in names:
            print(f"{name}: relationship {relationship.get('Id')} names {target}, which is not there")
EOF
}

# A filled copy's entries, name and bytes, as one digest per entry.
entries() {
    python3 - "$1" <<'EOF'
import hashlib, sys, zipfile
package = zipfile.ZipFile(sys.argv[1])
for entry in package.infolist():
    print(entry.filename, hashlib.sha256(package.read(entry)).hexdigest())
EOF
}

# Every shipped example, filled by the installed program in a folder of its own and by the build
# tree's program in another.
filled_programs=()
while IFS= read -r data; do
    folder=$(basename "$(dirname "$data")")
    name=$(basename "$data" .txt)
    program=fill-${folder//_/-}
    installed=$work/installed/$name reference=$work/reference/$name
    mkdir -p "$installed" "$reference"
    cp "examples/$folder/$name.doc" "$data" "$installed/"
    cp "examples/$folder/$name.doc" "$data" "$reference/"
    (cd "$installed" && "/usr/bin/$program" "$name.txt") >"$work/out" 2>"$work/err"
    status=$?
    (cd "$reference" && "$here/build/bin/$program" "$name.txt") >/dev/null 2>&1
    filled=$name.filled.docx
    if [ "$status" != 0 ]; then
        fail "$name: /usr/bin/$program exited with $status: $(cat "$work/err")"
    elif [ ! -f "$installed/$filled" ]; then
        fail "$name: /usr/bin/$program wrote no $filled"
    elif ! faults=$(findings "$installed/$filled" 2>&1) || [ -n "$faults" ]; then
        fail "$name: $filled: $(echo "$faults" | tr '\n' ';')"
    elif [ ! -f "$reference/$filled" ]; then
        fail "$name: build/bin/$program wrote no $filled"
    elif ! cmp -s <(entries "$installed/$filled") <(entries "$reference/$filled"); then
        fail "$name: /usr/bin/$program's $filled differs from build/bin/$program's"
    else
        pass "$name: /usr/bin/$program filled it, a sound package equal to the build tree's"
        filled_programs+=("$program")
    fi
done < <(find examples -mindepth 2 -maxdepth 2 -name '*.txt' | sort)

# Every installed program filled one at least.
installed_programs=$(cd /usr/bin && ls fill-*)
[ "$(echo "$installed_programs" | wc -l)" = 18 ] || fail "$(echo "$installed_programs" | wc -l) programs installed, not 18"
for program in $installed_programs; do
    [[ " ${filled_programs[*]} " == *" $program "* ]] || fail "$program filled no shipped example"
done
pass "every installed program filled an example: $(echo $installed_programs)"

# fill-refined-lots took the lot template from share/cadastre-fill, there being none beside it,
# and appended it for every lot after the first: every lot's number is in the document, which has
# more tables than the target.
template="КПТ_Уточняемые_участки2.doc"
count_tables() { python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).read("word/document.xml").count(b"<w:tbl>"))' "$1"; }
numbers=$(grep -a -A1 $'^#1\r\\?$' examples/refined_lots/refined_lots.txt | grep -a '^[0-9]' | tr -d '\r')
lots=$(echo "$numbers" | wc -l)
document=$work/installed/refined_lots/refined_lots.filled.docx
tables=$(count_tables "$document" 2>&1) target_tables=$(count_tables examples/refined_lots/refined_lots.doc 2>&1)
if [ -e "/usr/bin/$template" ] || ! grep -qx "/usr/share/cadastre-fill/$template" "$work/files"; then
    fail "refined-lots: the lot template is not (only) in /usr/share/cadastre-fill"
elif [ "$lots" -lt 2 ]; then
    fail "refined-lots: the example has $lots lots, not two or more"
elif ! [[ $tables =~ ^[0-9]+$ && $target_tables =~ ^[0-9]+$ ]] || [ "$tables" -le "$target_tables" ]; then
    fail "refined-lots: the document has $tables tables, the target $target_tables"
elif ! python3 -c 'import sys, zipfile; text = zipfile.ZipFile(sys.argv[1]).read("word/document.xml"); sys.exit(not all(n.encode() in text for n in sys.argv[2:]))' \
    "$document" $numbers; then
    fail "refined-lots: not every lot's number is in the document"
else
    pass "refined-lots: $lots lots ($(echo $numbers)) filled, $tables tables to the target's $target_tables, the lot template from /usr/share/cadastre-fill"
fi

# The manual pages, English and Russian: the NAME line is the program's name and its --help summary.
# The page's first heading is NAME (ИМЯ in Russian); the NAME line follows it.
name_line() { MANWIDTH=1000 man "$@" fill-plan-text 2>&1 | awk 'NR > 1 && /^[^ ]/ { getline; sub(/^ +/, ""); print; exit }'; }
summary=$(LANGUAGE= LC_ALL=C.UTF-8 fill-plan-text --help | sed -n 2p)
line=$(LANGUAGE= LC_ALL=C.UTF-8 name_line)
page=$(LANGUAGE= LC_ALL=C.UTF-8 man -w fill-plan-text 2>&1)
if [ "$page" = /usr/share/man/man1/fill-plan-text.1.gz ] && [ "$line" = "fill-plan-text - $summary" ]; then
    pass "man fill-plan-text: $line"
else
    fail "man fill-plan-text: $page: $line"
fi
summary=$(LANGUAGE= LC_ALL=ru_RU.UTF-8 fill-plan-text --help | sed -n 2p)
line=$(LANGUAGE= LC_ALL=ru_RU.UTF-8 name_line -L ru)
page=$(LANGUAGE= LC_ALL=ru_RU.UTF-8 man -w -L ru fill-plan-text 2>&1)
if [ "$page" = /usr/share/man/ru/man1/fill-plan-text.1.gz ] && [ "$line" = "fill-plan-text - $summary" ] &&
    [[ $summary == *Заполняет* ]]; then
    pass "man -L ru fill-plan-text: $line"
else
    fail "man -L ru fill-plan-text: $page: $line"
fi

# Messages in Russian under a Russian locale, from the installed catalog: a missing data file,
# refused with status 2 and nothing written.
mkdir -p "$work/messages"
(cd "$work/messages" && LANGUAGE= LANG=ru_RU.UTF-8 fill-single-table lot.txt) >/dev/null 2>"$work/err"
status=$?
message=$(cat "$work/err")
if [ "$status" = 2 ] && [[ $message == "fill-single-table: не удаётся прочитать файл данных lot.txt: "* ]] &&
    [ -z "$(ls -A "$work/messages")" ]; then
    pass "russian messages: $message"
else
    fail "russian messages: status $status: $message"
fi
(cd "$work/messages" && LANGUAGE= LANG=C.UTF-8 fill-single-table lot.txt) >/dev/null 2>"$work/err"
message=$(cat "$work/err")
[[ $message == "fill-single-table: cannot read the data file lot.txt: "* ]] && pass "english messages: $message" ||
    fail "english messages: $message"

# The purge: no file of the package left, nor a folder of its own.
apt-get purge -y -qq cadastre-fill >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge failed"; }
left=()
while IFS= read -r path; do
    if [ -L "$path" ] || [ -f "$path" ]; then
        left+=("$path")
    elif [ -d "$path" ] && [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
        left+=("$path/")
    fi
done <"$work/files"
if dpkg-query -W cadastre-fill >/dev/null 2>&1; then
    fail "purge: cadastre-fill is still known to dpkg"
elif [ ${#left[@]} -gt 0 ]; then
    fail "purge: left behind: ${left[*]}"
else
    pass "purge: none of the package's $(wc -l <"$work/files") paths is left"
fi

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]

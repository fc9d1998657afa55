#!/usr/bin/env bash
# Builds the Windows installer, build-msi/cadastre-fill-<version>.msi, from
# packaging/windows/cadastre-fill.wxs with wixl, and prints its path:
#   scripts/package-msi.sh [--version X.Y.Z]
# The version is runtime/version.h's kVersion with a third part of 0 (1.1 -> 1.1.0) unless
# --version gives another. The Windows programs are built first (scripts/build-windows.sh
# when build-windows/ is not configured yet; then whatever changed); wixl and msitools are
# installed when missing. Progress goes to standard error.
set -euo pipefail
cd "$(dirname "$0")/.."
wxs=packaging/windows/cadastre-fill.wxs
bin=build-windows/bin
out=build-msi
lot_template=КПТ_Уточняемые_участки2.doc

usage() { echo "usage: $0 [--version X.Y.Z]" >&2; exit 2; }

# X.Y.Z, each part a number within what Windows Installer compares: 255.255.65535.
product_version() {
    local version=$1
    [[ $version =~ ^[0-9]+\.[0-9]+$ ]] && version=$version.0
    [[ $version =~ ^([0-9]+)\.([0-9]+)\.([0-9]+)$ ]] &&
        ((10#${BASH_REMATCH[1]} <= 255 && 10#${BASH_REMATCH[2]} <= 255 && 10#${BASH_REMATCH[3]} <= 65535)) ||
        { echo "$0: not a product version: $1" >&2; exit 2; }
    echo "$((10#${BASH_REMATCH[1]})).$((10#${BASH_REMATCH[2]})).$((10#${BASH_REMATCH[3]}))"
}

# Every file the package takes from the build: each programs/fill-<name>.cpp's .exe and the
# lot template.
build_outputs() {
    local source
    for source in programs/fill-*.cpp; do
        echo "$bin/$(basename "$source" .cpp).exe"
    done
    echo "$bin/$lot_template"
}

# The readme as Windows' Notepad reads it whatever its version: UTF-8 with a byte-order mark,
# lines ending in CR LF.
stage_readme() {
    { printf '\xEF\xBB\xBF'; sed 's/$/\r/' packaging/windows/Прочтите.txt; } >"$1"
}

# What wixl leaves out of the database, as SQL updates from the .wxs (after its
# preprocessing), each line a query but the first, "codepage N" (Product/@Codepage):
# - wixl writes the database in code page 0, its strings as Latin-1, where each Cyrillic
#   string comes out empty: those are written again once the code page is N; any other
#   Cyrillic value is refused, since it would be lost;
# - it ignores MajorUpgrade/@AllowSameVersionUpgrades: with "yes", the upgrade's row takes the
#   version it upgrades to as well (VersionMaxInclusive), so that a rebuilt package of the same
#   version replaces the installed one instead of installing beside it.
wixl_omissions() {
    wixl -E -D "Version=$1" -D "BinDir=$bin" -D "ReadmeFile=$2" "$wxs" | python3 -c '
import sys, xml.etree.ElementTree as tree
ns = "{http://schemas.microsoft.com/wix/2006/wi}"
def literal(value):
    if "\x27" in value:
        sys.exit("package-msi.sh: a quote in " + value)
    return "\x27" + value + "\x27"
def update(table, column, value, key, key_value):
    print("UPDATE %s SET %s=%s WHERE %s=%s" % (table, column, literal(value), key, literal(key_value)))
product = tree.parse(sys.stdin).getroot().find(ns + "Product")
print("codepage", product.get("Codepage"))
for element in product.iter():
    for attribute, value in element.attrib.items():
        # Source is where wixl reads a file, not a value of the database.
        if value.isascii() or attribute == "Source":
            continue
        kind = element.tag[len(ns):] + "/@" + attribute
        if kind == "File/@Name":
            update("File", "FileName", value, "File", element.get("Id"))
        elif kind == "Product/@Name":
            update("Property", "Value", value, "Property", "ProductName")
        elif kind == "MajorUpgrade/@DowngradeErrorMessage":
            update("LaunchCondition", "Description", value, "Condition", "NOT WIX_DOWNGRADE_DETECTED")
        else:
            sys.exit("package-msi.sh: wixl cannot write the Cyrillic value of " + kind)
for upgrade in product.iter(ns + "MajorUpgrade"):
    if upgrade.get("AllowSameVersionUpgrades") == "yes":
        # The row again (Attributes is part of its key): msidbUpgradeAttributesMigrateFeatures
        # (1), as wixl writes it, and VersionMaxInclusive (512).
        print("DELETE FROM Upgrade WHERE ActionProperty=\x27WIX_UPGRADE_DETECTED\x27")
        print("INSERT INTO Upgrade (UpgradeCode, VersionMax, Attributes, ActionProperty) VALUES (%s, %s, 513, %s)"
              % (literal("{" + product.get("UpgradeCode").strip("{}").upper() + "}"), literal(product.get("Version")),
                 literal("WIX_UPGRADE_DETECTED")))
'
}

# Sets the database's code page, then applies the other updates.
complete_database() {
    local msi=$1 updates line idt
    updates=$(wixl_omissions "$2" "$3")
    idt=$(mktemp -d)
    while IFS= read -r line; do
        if [[ $line == "codepage "* ]]; then
            # An empty _ForceCodepage table whose header line names the code page.
            printf '\r\n\r\n%s\t_ForceCodepage\r\n' "${line#codepage }" >"$idt/_ForceCodepage.idt"
            msibuild "$msi" -i "$idt/_ForceCodepage.idt"
        else
            msibuild "$msi" -q "$line"
        fi
    done <<<"$updates"
    rm -rf "$idt"
}

version=
while [ $# -gt 0 ]; do
    case $1 in
        --version) [ $# -ge 2 ] || usage; version=$2; shift 2 ;;
        *) usage ;;
    esac
done
[ -n "$version" ] || version=$(sed -n 's/.*kVersion = "\([^"]*\)".*/\1/p' runtime/version.h)
version=$(product_version "$version")

bash scripts/setup.sh wixl msitools python3 >&2
# A first build configures the tree and installs what it needs; then only the programs and
# the lot template's copy are brought up to date, not the tests.
[ -f build-windows/CMakeCache.txt ] || bash scripts/build-windows.sh >&2
cmake --build build-windows -j"$(nproc)" --target refined-lots-template $(basename -s .cpp programs/fill-*.cpp) >&2
missing=$(build_outputs | while IFS= read -r file; do [ -f "$file" ] || echo "$file"; done)
[ -z "$missing" ] || { echo "$0: the build wrote no $missing" >&2; exit 1; }
mkdir -p "$out"
# Staged under an ASCII name: wixl cannot take a Cyrillic value of -D. It is installed as
# the .wxs names it.
readme=$out/readme.txt
stage_readme "$readme"
msi=$out/cadastre-fill-$version.msi
partial=$msi.partial
# wixl resolves relative sources from the working folder (it refuses absolute ones).
wixl -a x64 -D "Version=$version" -D "BinDir=$bin" -D "ReadmeFile=$readme" -o "$partial" "$wxs"
complete_database "$partial" "$version" "$readme"
if msiinfo export "$partial" File | tail -n +4 | awk -F'\t' '$3 == ""' | grep -q .; then
    echo "$0: a file of $msi has no name" >&2
    exit 1
fi
mv "$partial" "$msi"
echo "$msi"

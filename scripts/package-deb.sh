#!/usr/bin/env bash
# Builds the Debian package cadastre-fill into build-deb/ and has lintian check it: any error or
# warning fails. The package is built from a copy of the checkout as it stands (its tracked files
# and new ones git does not ignore) in build-deb/src, since dpkg-buildpackage writes into the
# folder above the source and the checkout's own build folders must not be packed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh git dpkg-dev debhelper lintian
source scripts/compiler-cache.sh

rm -rf build-deb
mkdir -p build-deb/src
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
        # A tracked file deleted in the checkout is not copied.
        if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done |
    tar --null -T - -cf - | tar -xf - -C build-deb/src

cd build-deb/src
# The Build-Depends of debian/control, only when one is missing.
if ! dpkg-checkbuilddeps >/dev/null 2>&1; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get build-dep -y -qq --no-install-recommends .
fi
# The source package too, so that lintian checks debian/ itself; then the binary one.
(cd .. && dpkg-source -b src >/dev/null)
# No debug symbols package unless DEB_BUILD_OPTIONS is set: it is 100 MB, and compressing it takes
# a minute of the four the build takes on two cores.
DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS-noautodbgsym}" dpkg-buildpackage -b -us -uc
cd ..
lintian --fail-on error,warning cadastre-fill_*.dsc cadastre-fill_*.changes
echo "package: $(ls "$PWD"/cadastre-fill_*.deb)"

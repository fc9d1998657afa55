#!/usr/bin/env bash
# Builds, once, the C and C++ libraries the document engine needs on Windows (libdeflate, expat
# and libzip, which links Debian's MinGW-w64 zlib, plus pugixml for the tests) as static
# MinGW-w64 libraries from Debian's own patched source packages, fetched with apt-get source
# only, into a cached prefix: include/, lib/*.a, lib/pkgconfig/*.pc (for static linking; zlib.pc
# names Debian's /usr/x86_64-w64-mingw32/lib/libz.a), versions.txt. It installs the Debian
# packages it needs when missing and, when apt has no deb-src entry, adds one repeating the
# Debian entries of /etc/apt/sources.list.d/debian.sources. Progress goes to standard error; the
# prefix's absolute path is the only line on standard output:
#   prefix=$(bash scripts/setup-windows-libraries.sh)
#   PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig pkg-config --static --cflags --libs libzip expat
# The prefix is ${WINDOWS_LIBRARIES_CACHE:-~/.cache/cadastre-fill/mingw-w64}/<key>, the key a
# hash of the source versions apt lists, the cross compiler's and zlib's package versions, this
# script and cmake/mingw-w64-x86_64.cmake; a complete prefix is reused without fetching or
# building anything.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
script=$root/scripts/setup-windows-libraries.sh
toolchain=$root/cmake/mingw-w64-x86_64.cmake
host=x86_64-w64-mingw32
cc=$host-gcc-posix
cxx=$host-g++-posix
sysroot=/usr/$host
zlib_archive=$sysroot/lib/libz.a
sources=(libdeflate expat libzip pugixml)
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6

step() { printf '== %s\n' "$*" >&2; }
die() { printf 'setup-windows-libraries: %s\n' "$*" >&2; exit 1; }
# run LOG COMMAND...: runs COMMAND with its output in LOG; on failure shows LOG's end and stops.
run() {
    local log=$1
    shift
    if ! "$@" >>"$log" 2>&1; then
        tail -n 40 "$log" >&2
        die "failed: $* (whole log above cut to its last 40 lines)"
    fi
}

step "installing the Debian packages this needs (only those missing)"
bash scripts/setup.sh g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev cmake make pkg-config >&2
for tool in "$cc" "$cxx" "$host-ar" "$host-objdump" cmake make pkg-config apt-get dpkg-source flock; do
    command -v "$tool" >/dev/null || die "$tool is missing"
done
[ -f "$zlib_archive" ] || die "$zlib_archive is missing (libz-mingw-w64-dev)"

# apt-get source needs a deb-src entry: without one, one of the project's own repeats the Debian
# entries of the machine (deb822 stanzas whose Types has deb) as deb-src.
# shellcheck disable=SC2016 # $(TARGET_OF) is apt's, not the shell's
has_deb_src() { apt-get indextargets --no-release-info --format '$(TARGET_OF)' | grep -qx deb-src; }
if ! has_deb_src; then
    debian_sources=/etc/apt/sources.list.d/debian.sources
    own_sources=/etc/apt/sources.list.d/cadastre-fill-deb-src.sources
    [ -f "$debian_sources" ] || die "no deb-src entry is configured and there is no $debian_sources to derive one from"
    step "adding $own_sources (deb-src twins of $debian_sources)"
    entries=$(awk -v RS= -v ORS='\n\n' '
        /(^|\n)Types:[^\n]*[[:space:]]deb([[:space:]]|$)/ {
            n = split($0, lines, "\n"); out = ""
            for (i = 1; i <= n; i++) {
                line = lines[i]
                if (line ~ /^Types:/) line = "Types: deb-src"
                out = out line (i < n ? "\n" : "")
            }
            print out
        }' "$debian_sources")
    [ -n "$entries" ] || die "$debian_sources has no entry of type deb"
    printf '# deb-src twins of %s, added by scripts/setup-windows-libraries.sh for apt-get source.\n%s\n' \
        "$debian_sources" "$entries" >"$own_sources"
    has_deb_src || die "apt does not see the deb-src entries of $own_sources"
    apt-get update -qq >&2
fi

# listed PACKAGE: the source versions apt lists for PACKAGE, newest first.
listed() {
    local version sorted=() i
    while read -r version; do
        i=${#sorted[@]}
        sorted+=("$version")
        while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[i-1]}" lt "$version"; do
            sorted[i]=${sorted[i-1]}
            sorted[i-1]=$version
            i=$((i - 1))
        done
    done < <(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u)
    [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}
[ -n "$(listed "${sources[0]}")" ] || apt-get update -qq >&2
declare -A versions
for package in "${sources[@]}"; do
    versions[$package]=$(listed "$package" | tr '\n' ' ')
    versions[$package]=${versions[$package]% }
    [ -n "${versions[$package]}" ] || die "apt lists no source package $package"
done

tools_versions=$(dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev)
key=$(
    for package in "${sources[@]}"; do echo "$package ${versions[$package]}"; done
    echo "$tools_versions"
    "$cc" --version | sed -n 1p
    sha256sum "$script" "$toolchain" | cut -d' ' -f1
)
key=$(printf '%s\n' "$key" | sha256sum | cut -c1-16)
cache=${WINDOWS_LIBRARIES_CACHE:-$HOME/.cache/cadastre-fill/mingw-w64}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd -P)
prefix=$cache/$key
if [ -f "$prefix/.complete" ]; then
    step "reusing $prefix"
    echo "$prefix"
    exit 0
fi

# One run at a time builds into the cache; a run that waited may find the prefix done.
exec 9>"$cache/.lock"
flock -n 9 || { step "waiting for another run building into $cache"; flock 9; }
if [ -f "$prefix/.complete" ]; then
    step "reusing $prefix (built meanwhile)"
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/windows-libraries.XXXXXX")
cleanup() {
    rm -rf "$work"
    # A prefix left half-built is never reused: it has no .complete mark; remove it all the same.
    [ -f "$prefix/.complete" ] || rm -rf "$prefix"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
rm -rf "$prefix"
mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" "$work/logs"
# The builds see none of the Linux pkg-config files, nor flags from the caller's environment.
mkdir "$work/no-pkgconfig"
export PKG_CONFIG_LIBDIR=$work/no-pkgconfig
unset PKG_CONFIG_PATH PKG_CONFIG_SYSROOT_DIR CFLAGS CXXFLAGS CPPFLAGS LDFLAGS
step "building into $prefix"

# fetch PACKAGE: downloads with apt-get source the newest version apt lists that the archive has
# (a listed version missing from it, 404, falls back to the next), unpacks it with Debian's
# patches applied into $work/<PACKAGE>, and sets used[PACKAGE] and notes[PACKAGE].
declare -A used notes
fetch() {
    local package=$1 version dir log missing=()
    for version in ${versions[$package]}; do
        dir=$work/download/$package-$version
        log=$work/logs/fetch-$package-$version.log
        mkdir -p "$dir"
        # apt downloads as its own user where it may write.
        chown _apt "$dir" 2>/dev/null || true
        step "fetching $package $version"
        if (cd "$dir" && apt-get source --download-only --only-source "$package=$version") >"$log" 2>&1; then
            run "$work/logs/unpack-$package.log" dpkg-source -x "$dir/${package}_${version#*:}.dsc" "$work/$package"
            used[$package]=$version
            notes[$package]=
            [ ${#missing[@]} -eq 0 ] || notes[$package]=" (newer listed but missing from the archive: ${missing[*]})"
            return 0
        fi
        if grep -q ' 404 ' "$log"; then
            step "$package $version is listed but missing from the archive; trying the next version"
            missing+=("$version")
            continue
        fi
        tail -n 20 "$log" >&2
        die "apt-get source $package=$version failed"
    done
    die "no listed version of $package could be fetched: ${versions[$package]}"
}

# cmake_build NAME SOURCE [CMAKE-ARGUMENT...]: configures (static, Release, the project's MinGW-w64
# toolchain), builds and installs into the prefix.
cmake_build() {
    local name=$1 source=$2 log=$work/logs/$1.log
    shift 2
    run "$log" cmake -S "$source" -B "$work/build-$name" -G "Unix Makefiles" \
        "-DCMAKE_TOOLCHAIN_FILE=$toolchain" -DCMAKE_BUILD_TYPE=Release \
        "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_INSTALL_INCLUDEDIR=include \
        -DBUILD_SHARED_LIBS=OFF "$@"
    run "$log" cmake --build "$work/build-$name" -j"$jobs"
    run "$log" cmake --install "$work/build-$name"
}

# pc_set FILE FIELD VALUE: sets FIELD: VALUE in the pkg-config file FILE, adding the field before
# Cflags (or at the end) when it is not there.
pc_set() {
    local file=$1 field=$2 value=$3
    if grep -q "^$field:" "$file"; then
        sed -i "s|^$field:.*|$field: $value|" "$file"
    elif grep -q '^Cflags:' "$file"; then
        sed -i "/^Cflags:/i $field: $value" "$file"
    else
        printf '%s: %s\n' "$field" "$value" >>"$file"
    fi
}

# keep_license PACKAGE FILE...: copies the package's license texts into share/licenses/PACKAGE
# (the programs link these libraries statically, so their notices go with them).
keep_license() {
    local package=$1
    shift
    mkdir -p "$prefix/share/licenses/$package"
    cp "$@" "$prefix/share/licenses/$package/"
}

for package in "${sources[@]}"; do fetch "$package"; done

# libdeflate (1.14: a Makefile, no CMake). On Windows its Makefile names the static library
# libdeflatestatic.lib while its .pc links -ldeflate, and it derives its archiver from the
# compiler's name, which for ...-gcc-posix leaves the compiler itself: build libdeflate.a only,
# with the MinGW-w64 archiver, and install it with the .pc by hand.
step "building libdeflate ${used[libdeflate]}"
src=$work/libdeflate
if [ ! -f "$src/Makefile" ] || [ ! -f "$src/libdeflate.pc.in" ] || [ -f "$src/CMakeLists.txt" ]; then
    die "libdeflate ${used[libdeflate]} is no longer built by its Makefile: this script needs updating"
fi
run "$work/logs/libdeflate.log" make -C "$src" -j"$jobs" CC="$cc" AR="$host-ar" STATIC_LIB_SUFFIX=.a libdeflate.a
install -m644 "$src/libdeflate.a" "$prefix/lib/"
install -m644 "$src/libdeflate.h" "$prefix/include/"
deflate_version=$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[[:space:]]*"\(.*\)"/\1/p' "$src/libdeflate.h")
sed -e "s|@PREFIX@|$prefix|" -e "s|@LIBDIR@|\${prefix}/lib|" -e "s|@INCDIR@|\${prefix}/include|" \
    -e "s|@VERSION@|$deflate_version|" "$src/libdeflate.pc.in" >"$prefix/lib/pkgconfig/libdeflate.pc"
keep_license libdeflate "$src/COPYING" "$src/debian/copyright"

# expat: its CMake writes "#define XML_DTD" (empty) where autoconf writes "#define XML_DTD 1",
# and Debian's security patches test "#if XML_DTD == 1", which then does not compile. Every
# valueless #cmakedefine of the template becomes one defining 1, as in Debian's Linux
# expat_config.h; DTD and namespace support stay compiled in.
step "building expat ${used[expat]}"
src=$work/expat
[ -f "$src/expat/CMakeLists.txt" ] && src=$src/expat
[ -f "$src/expat_config.h.cmake" ] || die "expat ${used[expat]} has no expat_config.h.cmake"
sed -i -E 's/^#cmakedefine[[:space:]]+([A-Za-z0-9_]+)[[:space:]]*$/#cmakedefine \1 1/' "$src/expat_config.h.cmake"
expat_options=(-DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_FUZZERS=OFF -DEXPAT_BUILD_PKGCONFIG=ON
    -DEXPAT_ENABLE_INSTALL=ON -DEXPAT_DTD=ON -DEXPAT_NS=ON -DEXPAT_CHAR_TYPE=char)
# Later expats split general entities (XML_GE) out of DTD support: keep them on too.
grep -qw EXPAT_GE "$src/CMakeLists.txt" && expat_options+=(-DEXPAT_GE=ON)
cmake_build expat "$src" "${expat_options[@]}"
config=$prefix/include/expat_config.h
[ -f "$config" ] || config=$work/build-expat/expat_config.h
for macro in XML_DTD XML_NS; do
    grep -Eq "^#define $macro 1\$" "$config" || die "expat_config.h does not define $macro 1"
done
! grep -Eq '^#[[:space:]]*define[[:space:]]+[A-Za-z0-9_]+[[:space:]]*$' "$config" ||
    die "expat_config.h still has a macro defined empty"
[ -f "$prefix/lib/libexpat.a" ] || die "expat did not install lib/libexpat.a"
# Consumers on Windows must define XML_STATIC, or expat.h declares the functions dllimport.
# shellcheck disable=SC2016 # ${includedir} is pkg-config's
pc_set "$prefix/lib/pkgconfig/expat.pc" Cflags '-I${includedir} -DXML_STATIC'
keep_license expat "$src/COPYING" "$work/expat/debian/copyright"

# zlib: Debian's MinGW-w64 zlib, its static archive by its full path, so that nothing picks
# libz.dll.a beside it.
zlib_version=$(dpkg-query -W -f='${Version}' libz-mingw-w64-dev)
zlib_version=${zlib_version%%[+-]*}
cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$sysroot
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library (Debian's libz-mingw-w64-dev, static)
Version: $zlib_version
Libs: \${libdir}/libz.a
Cflags:
EOF

# libzip: zlib only (no bzip2, lzma, zstd, nor any crypto backend), against the MinGW zlib
# above, never the Linux one. A static build's zipconf.h says "#define ZIP_STATIC" (empty),
# which -DZIP_STATIC (1) in a consumer's flags would redefine with a warning: it defines 1.
step "building libzip ${used[libzip]}"
src=$work/libzip
sed -i -E 's/^#cmakedefine ZIP_STATIC[[:space:]]*$/#cmakedefine ZIP_STATIC 1/' "$src/cmake-zipconf.h.in"
cmake_build libzip "$src" -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    "-DZLIB_INCLUDE_DIR=$sysroot/include" "-DZLIB_LIBRARY=$zlib_archive" "-DZLIB_LIBRARY_RELEASE=$zlib_archive"
grep -q "^ZLIB_LIBRARY[A-Z_]*:[A-Z]*=$zlib_archive\$" "$work/build-libzip/CMakeCache.txt" ||
    die "libzip's CMake did not take $zlib_archive"
! grep -Eq '^#define HAVE_(CRYPTO|COMMONCRYPTO|GNUTLS|MBEDTLS|OPENSSL|WINDOWS_CRYPTO|LIBBZ2|LIBLZMA|LIBZSTD)\b' \
    "$work/build-libzip/config.h" || die "libzip was configured with an optional feature turned on"
grep -q '^#define ZIP_STATIC 1$' "$prefix/include/zipconf.h" || die "zipconf.h does not define ZIP_STATIC"
[ -f "$prefix/lib/libzip.a" ] || die "libzip did not install lib/libzip.a"
# Its .pc lists "-lz" among Libs.private: zlib comes from zlib.pc instead.
pc=$prefix/lib/pkgconfig/libzip.pc
private=$(sed -n 's/^Libs.private:[[:space:]]*//p' "$pc" | tr ' ' '\n' | grep -vx -e '-lz' -e '' | tr '\n' ' ')
pc_set "$pc" Libs.private "${private% }"
pc_set "$pc" Requires.private zlib
# shellcheck disable=SC2016 # ${includedir} is pkg-config's
pc_set "$pc" Cflags '-I${includedir} -DZIP_STATIC'
keep_license libzip "$src/LICENSE" "$src/debian/copyright"

step "building pugixml ${used[pugixml]}"
src=$work/pugixml
cmake_build pugixml "$src" -DPUGIXML_BUILD_TESTS=OFF
[ -f "$prefix/lib/libpugixml.a" ] || die "pugixml did not install lib/libpugixml.a"
keep_license pugixml "$src/LICENSE.md" "$src/debian/copyright"

# Check: every .pc resolves for static linking, and a program using all of them links with
# nothing but Windows' own DLLs.
step "checking the prefix"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
for pc in libdeflate expat zlib libzip pugixml; do
    pkg-config --exists --print-errors "$pc" || die "$pc.pc does not resolve"
done
cat >"$work/check.cpp" <<'EOF'
#include <expat.h>
#include <libdeflate.h>
#include <pugixml.hpp>
#include <zip.h>
#include <zlib.h>
int main() {
    libdeflate_free_compressor(libdeflate_alloc_compressor(6));
    XML_ParserFree(XML_ParserCreate(nullptr));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_free(zip_source_buffer_create(nullptr, 0, 0, &error));
    pugi::xml_document document;
    return document.load_string("<a/>") && zlibVersion() ? 0 : 1;
}
EOF
# shellcheck disable=SC2046
run "$work/logs/check.log" "$cxx" -std=c++20 -Wall -Werror $(pkg-config --static --cflags libdeflate expat libzip pugixml) \
    "$work/check.cpp" -o "$work/check.exe" -static -static-libgcc -static-libstdc++ \
    $(pkg-config --static --libs libdeflate expat libzip pugixml)
imports=$("$host-objdump" -p "$work/check.exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
foreign=$(grep -Eiv '^(kernel32|msvcrt|advapi32|user32|ws2_32|bcrypt)\.dll$' <<<"$imports" || true)
if [ -z "$imports" ] || [ -n "$foreign" ]; then
    die "a program linking the prefix imports DLLs beyond Windows' own: ${foreign:-none found}"
fi

{
    echo "# Debian source packages built here (apt-get source), and the tools that built them"
    for package in "${sources[@]}"; do echo "$package ${used[$package]}${notes[$package]}"; done
    echo "compiler $("$cc" --version | sed -n 1p)"
    echo "$tools_versions"
} >"$prefix/versions.txt"
touch "$prefix/.complete"
step "done: $prefix"
echo "$prefix"

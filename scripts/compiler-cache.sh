# Sourced by the build scripts: compiles through ccache, with one cache outside the checkout
# shared by every build flavour (plain, sanitized, fuzz, Windows, the Debian package) and by every
# clone of the project on this machine, so that a fresh clone rebuilds what the last one built
# from the cache. Paths under the clone are hashed relative to it and the build folder's own path
# is left out of the hash, so a clone elsewhere hits the same entries.
# CADASTRE_FILL_NO_CCACHE=1 builds without it.
# Needs: ccache (installed when missing). Sets: CCACHE_* and CMAKE_{C,CXX}_COMPILER_LAUNCHER,
# which CMake reads when it configures a build folder for the first time.
if [ "${CADASTRE_FILL_NO_CCACHE:-0}" != 1 ]; then
    command -v ccache >/dev/null || bash "$(dirname "${BASH_SOURCE[0]}")/setup.sh" ccache >&2
    export CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/cadastre-fill/ccache}
    CCACHE_BASEDIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
    export CCACHE_BASEDIR
    export CCACHE_NOHASHDIR=1
    # A compiler is known by its contents, not its modification time, which a reinstall changes.
    export CCACHE_COMPILERCHECK=content
    # Five flavours with debug information: about 3 GB when all are cached.
    export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

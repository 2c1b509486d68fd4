#!/usr/bin/env bash
# Cross-builds static libpng and libjpeg for 64-bit Windows from Debian's own
# source packages (apt-get source), into the prefix given as the first argument
# (default build/windows/deps). Debian's JUCE leaves both out of its modules,
# and Debian ships no MinGW build of them. zlib comes from libz-mingw-w64-dev.
# Safe to run again: a prefix that already holds both libraries is kept.
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="$(realpath -m "${1:-build/windows/deps}")"
jobs="${JOBS:-$(nproc)}"
toolchain="$PWD/cmake/MinGW-w64.cmake"
stamp="$prefix/.built"

if [ -f "$stamp" ]; then
    echo "Windows libpng and libjpeg already in $prefix"
    exit 0
fi

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# apt-get source needs source indexes. A fresh Debian 12 lists binary archives
# only (deb822 or one-line format, any mirror), so add the matching deb-src
# entries for every Debian archive that apt already uses, in a file of our own.
enable_debian_sources() {
    if [ -n "$(apt-get indextargets 'Created-By: Sources' 2>/dev/null)" ]; then
        # Configured already; fetch the source indexes if apt has none yet.
        [ -n "$(apt-cache showsrc --only-source libpng1.6 2>/dev/null)" ] || "${sudo_cmd[@]}" apt-get update
        return
    fi
    local archives
    archives="$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Created-By: Packages' 'Origin: Debian' | sort -u)"
    if [ -z "$archives" ]; then
        "${sudo_cmd[@]}" apt-get update
        archives="$(apt-get indextargets --format '$(SITE) $(RELEASE)' 'Created-By: Packages' 'Origin: Debian' | sort -u)"
    fi
    if [ -z "$archives" ]; then
        echo "No Debian archive configured for apt; cannot fetch source packages" >&2
        exit 1
    fi
    local entries="" site suite
    while read -r site suite; do
        entries+="Types: deb-src"$'\n'"URIs: $site"$'\n'"Suites: $suite"$'\n'"Components: main"$'\n'
        [ -f /usr/share/keyrings/debian-archive-keyring.gpg ] &&
            entries+="Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"$'\n'
        entries+=$'\n'
    done <<< "$archives"
    echo "Adding Debian source indexes: /etc/apt/sources.list.d/ferrowen-debian-src.sources"
    printf '%s' "$entries" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/ferrowen-debian-src.sources > /dev/null
    "${sudo_cmd[@]}" apt-get update
}

enable_debian_sources

work="$prefix/src"
rm -rf "$work" "$prefix/include" "$prefix/lib"
mkdir -p "$work" "$prefix/include" "$prefix/lib"

# Newest version first; a mirror may list a version whose files it lacks (a
# security update's source), so fall back to the next one it offers.
fetch_source() {
    local package="$1" version
    for version in $(apt-cache showsrc --only-source "$package" | awk '/^Version:/ {print $2}' | sort -u -V -r); do
        # As root apt cannot hand the download to its unprivileged sandbox user.
        if (cd "$work" && apt-get -q -o APT::Sandbox::User=root source --only-source "$package=$version" > "$work/$package-fetch.log" 2>&1); then
            echo "Fetched the source of $package $version"
            return
        fi
        echo "Source of $package $version not available, trying an older one"
        rm -rf "$work/$package"[-_]*
    done
    echo "No source of $package could be fetched:" >&2
    cat "$work/$package-fetch.log" >&2
    exit 1
}

fetch_source libpng1.6
fetch_source libjpeg-turbo

png_src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*')"
jpeg_src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*')"

# libjpeg-turbo: the static library alone, plain C (its SIMD code needs nasm
# and makes no difference to the few JPEG calls a plug-in could make).
cmake -S "$jpeg_src" -B "$work/jpeg-build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF > "$work/jpeg-configure.log"
cmake --build "$work/jpeg-build" --target jpeg-static -j "$jobs" > "$work/jpeg-build.log"
cp "$work/jpeg-build/libjpeg.a" "$prefix/lib/"
cp "$jpeg_src"/{jpeglib.h,jpegint.h,jmorecfg.h,jerror.h} "$work/jpeg-build/jconfig.h" "$prefix/include/"

# libpng: the static library alone, against MinGW's zlib.
cmake -S "$png_src" -B "$work/png-build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF > "$work/png-configure.log"
cmake --build "$work/png-build" --target png_static -j "$jobs" > "$work/png-build.log"
cp "$work/png-build/libpng16.a" "$prefix/lib/"
cp "$png_src"/{png.h,pngconf.h} "$work/png-build/pnglibconf.h" "$prefix/include/"

touch "$stamp"
echo "Windows libpng and libjpeg installed in $prefix"

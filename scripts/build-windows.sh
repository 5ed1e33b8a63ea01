#!/usr/bin/env bash
# Cross-builds the Windows programs for 64-bit Windows into ./build-windows with Debian's MinGW-w64 (posix
# threads), installing the Debian packages it needs first: the given targets, or everything (olmconv.exe,
# pst-tool.exe and every core test program) when none is given. EML, PDF and the Microsoft 365 client are left
# out: Debian packages no GMime, cairo, pango or libcurl for MinGW (see the README's "Windows" section for the
# full build with MSYS2 or vcpkg).
# The build is for testing under Wine: -O1 without debug information compiles in well under the time of -O2 or
# -O3 with -g, and the tests under Wine spend their time starting processes, not in our code.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(
  cmake ninja-build pkg-config
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  libz-mingw-w64-dev googletest nlohmann-json3-dev
  wine64
)
. scripts/packages.sh
mapfile -t missing < <(missing_packages "${pkgs[@]}")
install_packages "${missing[@]}"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
  -DKORVALE_GUI=OFF -DKORVALE_BENCH=OFF \
  -DKORVALE_WITH_GMIME=OFF -DKORVALE_WITH_PANGOCAIRO=OFF -DKORVALE_WITH_CURL=OFF "${launcher[@]}"
targets=()
if [ $# -ne 0 ]; then targets=(--target "$@"); fi
cmake --build build-windows -j"$(nproc)" "${targets[@]}"

#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the test oracles need.
set -euo pipefail
pkgs=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  zlib1g-dev libcairo2-dev libpango1.0-dev libgmime-3.0-dev
  libcurl4-openssl-dev nlohmann-json3-dev
  fonts-dejavu-core fonts-wqy-microhei
  pff-tools pst-utils libemail-outlook-message-perl python3 python3-olefile
  poppler-utils xvfb xauth zip unzip tzdata
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

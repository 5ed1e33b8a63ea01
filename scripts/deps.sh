#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the test oracles need (with every package an
# oracle needs at run time: the installs skip recommended packages), and the npm
# readers of tests/readers (pst-extractor, msgreader) from its committed package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(
  cmake ninja-build g++ clang clang-format pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  zlib1g-dev libcairo2-dev libpango1.0-dev libgmime-3.0-dev
  libcurl4-openssl-dev nlohmann-json3-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-symbola
  pff-tools pst-utils libemail-outlook-message-perl libemail-address-perl python3 python3-olefile
  poppler-utils xvfb xauth zip unzip tzdata
)
. scripts/packages.sh
mapfile -t missing < <(missing_packages "${pkgs[@]}")
# Node.js with npm runs the npm readers; any packaging of it will do (Debian's nodejs + npm, or one
# that bundles npm), so it is asked for only when the commands are missing.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  missing+=(nodejs npm)
fi
install_packages "${missing[@]}"

# Every oracle the tests call runs, with what it needs at run time (a package that is only
# recommended, such as msgconvert's Email::Address, is not installed by the line above).
missing_oracles=()
for c in pffexport pffinfo readpst msgconvert pdftotext pdffonts python3 node npm zip unzip xvfb-run; do
  command -v "$c" >/dev/null || missing_oracles+=("$c")
done
/usr/bin/python3 -c 'import email, olefile' 2>/dev/null || missing_oracles+=("/usr/bin/python3: olefile")
perl -MEmail::Outlook::Message -MEmail::Address -e 1 2>/dev/null || missing_oracles+=("msgconvert: Email::Address")
fc-list 2>/dev/null | grep -q Symbola || missing_oracles+=("font: Symbola")
fc-list 2>/dev/null | grep -q "DejaVu Sans" || missing_oracles+=("font: DejaVu Sans")
if [ ${#missing_oracles[@]} -ne 0 ]; then
  echo "scripts/deps.sh: still missing after the install: ${missing_oracles[*]}" >&2
  exit 1
fi

# The npm readers, exactly as locked; reinstalled only when the lock file changed.
readers=tests/readers
if ! cmp -s "$readers/package-lock.json" "$readers/node_modules/.korvale-installed-lock"; then
  (cd "$readers" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$readers/package-lock.json" "$readers/node_modules/.korvale-installed-lock"
fi

# Debian package helpers, sourced by the scripts that install what they need (deps.sh, build-windows.sh).

# missing_packages PKG...: prints, one a line, the packages that are not installed.
missing_packages() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# install_packages PKG...: installs the packages with apt-get (through sudo unless root), without their
# recommended packages; nothing when none is given.
install_packages() {
  [ $# -ne 0 ] || return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

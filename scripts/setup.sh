#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Runs apt-get as root, through sudo otherwise. Non-interactive.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-image-formats-plugins
  libcurl4-openssl-dev nlohmann-json3-dev libsodium-dev openssl libssl-dev ca-certificates
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fontconfig fonts-dejavu-core fonts-dejavu-extra time
  clang libclang-rt-14-dev clang-format clang-tidy
  dpkg-dev file lintian appstream desktop-file-utils mandoc shared-mime-info libglib2.0-bin
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

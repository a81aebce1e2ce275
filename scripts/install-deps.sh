#!/usr/bin/env bash
# Installs the Debian packages that building, testing and fuzzing vfoot need.
# Idempotent: packages already present are left alone. Runs as root or via sudo.
set -euo pipefail

PACKAGES=(
  build-essential g++ clang cmake ninja-build make pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  qt6-tools-dev qt6-l10n-tools
  help2man lintian file
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libclang-rt-14-dev
  fonts-dejavu-core
  xvfb xauth
  libcli11-dev nlohmann-json3-dev
  libseccomp-dev libzstd-dev libxxhash-dev libssl-dev bubblewrap
  ffmpeg parallel
  chromium nodejs
  libbox2d-dev
  python3-dev libpython3-dev pybind11-dev python3-numpy python3-pytest
  slurm-wlm munge openssh-server openssh-client
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages already installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1
  fi
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"

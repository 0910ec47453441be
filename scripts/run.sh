#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo game when it is not there yet, and opens its
# newest turn in the viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if ! ls demo/Turns/OV001D*A.OVT >/dev/null 2>&1; then
  build/tools/gen/ovgen demo demo
fi
newest=$(ls demo/Turns/OV001D*P03A.OVT | sort | tail -n 1)
build/src/shell/orvanta-viewer demo "$newest"

#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs its main job on a sample name.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/dev/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
echo "velmora-cli lookup 王小明:"
build/release/bin/velmora-cli lookup 王小明

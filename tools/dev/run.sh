#!/usr/bin/env bash
# Installs what is missing, builds Velmora and starts the desktop program. Where there is no display, it says so
# and runs the command-line program on a sample name instead.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash tools/dev/install-deps.sh
source tools/dev/compiler-cache.sh
cmake --preset release >/dev/null
cmake --build --preset release

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/release/bin/velmora
fi
echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot open."
echo "Running the command-line program instead:"
echo
echo "\$ velmora-cli evaluate 王 小明 --birth 2019-03-10T05"
build/release/bin/velmora-cli evaluate 王 小明 --birth 2019-03-10T05
echo
echo "\$ velmora-cli generate --surname 林 --birth 2019-05-05T05 --length 2 --seed 1  (first names of a run)"
names=$(mktemp)
build/release/bin/velmora-cli generate --surname 林 --birth 2019-05-05T05 --length 2 --seed 1 >"$names"
head -n 10 "$names"
rm -f "$names"

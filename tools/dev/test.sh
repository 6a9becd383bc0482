#!/usr/bin/env bash
# Installs what is missing, builds Velmora and runs every test.
#   tools/dev/test.sh            the `testing` preset (optimised, warnings as errors)
#   tools/dev/test.sh asan       the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/../.."
preset="${1:-testing}"

bash tools/dev/install-deps.sh
source tools/dev/compiler-cache.sh
cmake --preset "$preset"
cmake --build --preset "$preset"
ctest --preset "$preset"

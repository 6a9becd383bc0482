#!/usr/bin/env bash
# Fails when a C++ source differs from .clang-format's layout.
set -euo pipefail
cd "$(dirname "$0")/../.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

#!/usr/bin/env bash
# Times whole velmora-cli processes side by side with a one-shot OpenCC conversion and prints the ratios.
#   bench/startup.sh [VELMORA_CLI] [RUNS]
# VELMORA_CLI defaults to build/release/bin/velmora-cli, RUNS to 40. The three commands take turns in each round,
# so a busy machine slows all of them alike; the medians of the wall times are compared.
# Goal: `number 17` at most half of opencc's time, `lookup 林` (which needs the traditional form) no slower.
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${1:-build/release/bin/velmora-cli}"
runs="${2:-40}"
command -v opencc >/dev/null || { echo "bench/startup.sh: needs opencc (Debian package opencc)" >&2; exit 2; }
[ -x "$cli" ] || { echo "bench/startup.sh: no executable $cli (build the release preset first)" >&2; exit 2; }

names=(opencc number lookup)
run_opencc() { echo 中国 | opencc -c s2t.json; }
run_number() { "$cli" number 17; }
run_lookup() { "$cli" lookup 林; }

# Warm the page cache once.
for name in "${names[@]}"; do "run_$name" >/dev/null; done

declare -A times
for ((round = 0; round < runs; ++round)); do
    for name in "${names[@]}"; do
        start=$(date +%s%N)
        "run_$name" >/dev/null
        end=$(date +%s%N)
        times[$name]+="$(((end - start) / 1000)) "
    done
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
reference=$(median "${times[opencc]}")
printf '%-32s %10s %8s\n' "command ($runs runs, median)" "wall µs" "ratio"
printf '%-32s %10d %8s\n' "echo 中国 | opencc -c s2t.json" "$reference" "1.00"
for name in number lookup; do
    value=$(median "${times[$name]}")
    label="velmora-cli $([ "$name" = number ] && echo 'number 17' || echo 'lookup 林')"
    printf '%-32s %10d %8s\n' "$label" "$value" "$(awk -v a="$value" -v b="$reference" 'BEGIN { printf "%.2f", a / b }')"
done

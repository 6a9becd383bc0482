#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset) and runs each over a copy of its seed corpus.
#   tools/dev/fuzz.sh [SECONDS_PER_TARGET]   default 45
# Fails on any crash, leak, timeout, memory blow-up or broken property; the input that did it is kept under
# build/fuzz/artifacts/<target>/ and the run's log in build/fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${1:-45}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: tools/dev/fuzz.sh [SECONDS_PER_TARGET]" >&2
    exit 2
fi

# clang with libFuzzer and the sanitizer runtimes, and what the core libraries build on; only what is missing.
bash tools/dev/install-deps.sh clang libclang-rt-14-dev cmake ninja-build pkg-config \
    libopencc-dev libopencc-data libicu-dev libsodium-dev nlohmann-json3-dev

source tools/dev/compiler-cache.sh
cmake --preset fuzz
cmake --build --preset fuzz

targets=(text_lookups report library_reader cli_args shortlist_reader)
build=build/fuzz
work="$build/corpus-work"
rm -rf "$work" "$build/artifacts" "$build/logs"
mkdir -p "$work" "$build/logs"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=()
summary=()
for target in "${targets[@]}"; do
    # The committed seeds stay as they are; the run grows its own copy.
    cp -r "fuzz/corpus/$target" "$work/$target"
    artifacts="$build/artifacts/$target"
    mkdir -p "$artifacts"
    log="$build/logs/$target.log"
    options=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
             -artifact_prefix="$artifacts/")
    case "$target" in
    library_reader | shortlist_reader) options+=(-max_len=4096) ;;
    *) options+=(-max_len=512) ;;
    esac
    [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")

    echo "== $target: ${seconds}s"
    status=0
    "$build/fuzz/bin/fuzz_$target" "${options[@]}" "$work/$target" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ] || [ -n "$(ls -A "$artifacts")" ]; then
        failed+=("$target")
        tail -n 60 "$log"
        echo "FAILED: $target (exit $status); input kept in $artifacts/, log in $log"
    fi
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    summary+=("$(printf '%-15s %s' "$target" "${done_line:-no final stats (the run stopped early)}")")
    echo "${summary[-1]}  [executions: ${executions:-?}]"
done

echo
echo "Final stats:"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "Fuzzing failed: ${failed[*]}" >&2
    exit 1
fi
echo "No crash, leak or timeout in ${#targets[@]} targets."

#!/usr/bin/env bash
# Side by side on the same 10,000-line OFX download: ofxdump (libofx) reading it,
# against bank_bench's read of it and its read and match against 9,998 entries.
# Prints ofxdump's median time and peak memory over the rounds, then bank_bench's.
#
#   bench/bank_compare.sh [BUILD_DIR] [ROUNDS]     (default build, 5 rounds)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
rounds=${2:-5}
bench=$build/bin/bank_bench
[ -x "$bench" ] || { echo "no $bench: build the benchmarks first" >&2; exit 1; }
command -v ofxdump >/dev/null || { echo "no ofxdump: install the Debian package ofx" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-ofx="$work/download.ofx"

times=()
for ((r = 0; r < rounds; r++)); do
    /usr/bin/time -f "%e %M" -o "$work/time" ofxdump "$work/download.ofx" >/dev/null 2>&1
    times+=("$(cat "$work/time")")
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((rounds + 1) / 2))p")
echo "ofxdump, $(wc -c <"$work/download.ofx") bytes: ${median% *} s, ${median#* } KB peak (median of $rounds)"
"$bench" --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true --benchmark_filter='Read' 2>/dev/null |
    grep -E '_median'

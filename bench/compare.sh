#!/usr/bin/env bash
# Side by side: the batch report of the big account (a year file of 32,767 entries and
# a current file of 9,999) against ledger and hledger registering the same transactions,
# exported as a journal by ledrep itself, and against cat of the two data files. Paired
# rounds; prints each one's median time and peak memory and the ratios to ledrep. Then
# the reconciling and plain saves of save_bench when it is built.
#
#   bench/compare.sh [BUILD_DIR] [ROUNDS]     (default build-rel, 5 rounds)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-rel}" && pwd)
rounds=${2:-5}
ledrep=$build/bin/ledrep
[ -x "$ledrep" ] || { echo "no $ledrep: build the release build first" >&2; exit 1; }

for tool in ledger hledger; do
    if ! command -v "$tool" >/dev/null; then
        echo "installing $tool" >&2
        if [ "$(id -u)" = 0 ]; then apt-get install -y "$tool" >&2; else sudo apt-get install -y "$tool" >&2; fi
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_big_account.py" "$work"
(cd "$work" && "$ledrep" --export=ledger BIG > big.journal)

names=(ledrep ledger hledger cat)
commands=(
    "$ledrep --report=all --year=1986 --date=12/31/86 BIG"
    "ledger -f big.journal register"
    "hledger -f big.journal register"
    "cat BIG.986 BIG.CUR"
)

# Seconds of one run, to the microsecond.
run_once() {
    local start end
    start=$(date +%s%N)
    (cd "$work" && eval "$1" > /dev/null)
    end=$(date +%s%N)
    echo "scale=6; ($end - $start) / 1000000000" | bc
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A times
for ((r = 1; r <= rounds; ++r)); do
    for i in "${!names[@]}"; do times[$i]+="$(run_once "${commands[$i]}") "; done
    echo "round $r of $rounds" >&2
done

echo "Batch report of 42,765 entries ($rounds paired rounds, medians)"
printf '%-9s %12s %12s %14s\n' what seconds "× ledrep" "peak memory"
base=$(echo "${times[0]}" | tr ' ' '\n' | grep . | median)
for i in "${!names[@]}"; do
    m=$(echo "${times[$i]}" | tr ' ' '\n' | grep . | median)
    peak=$(cd "$work" && /usr/bin/time -f %M bash -c "${commands[$i]} > /dev/null" 2>&1 | tail -1)
    printf '%-9s %12.4f %12.1f %11s KB\n' "${names[$i]}" "$m" "$(echo "scale=3; $m / $base" | bc)" "$peak"
done

if [ -x "$build/bin/save_bench" ]; then
    echo
    echo "Saves (save_bench, medians of $rounds)"
    "$build/bin/save_bench" --benchmark_filter='SaveWithReconciliation|SaveFullYearOneMarked' \
        --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true 2>/dev/null | grep median
fi

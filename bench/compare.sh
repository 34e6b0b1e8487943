#!/usr/bin/env bash
# Side by side: the batch report of the big account (a year file of 32,767 entries and
# a current file of 9,999) against report_floor, which writes the same bytes as plainly
# as C can (checked here byte for byte), cat of the two data files, and ledger and
# hledger registering the same transactions, exported as a journal by ledrep itself.
# hyperfine times each program as a process of its own, without a shell between; one
# more run of each under /usr/bin/time gives its peak memory and page faults. Prints
# the medians and the ratios to ledrep, then the saves of save_bench when it is built.
#
#   bench/compare.sh [BUILD_DIR] [ROUNDS]     (default build-rel, 5 rounds)
#
# The quick programs run 40 times a round, ledger and hledger once.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-rel}" && pwd)
rounds=${2:-5}
ledrep=$build/bin/ledrep
floor=$build/bin/report_floor
for program in "$ledrep" "$floor"; do
    [ -x "$program" ] || { echo "no $program: build the release build first (with BUILD_TESTING)" >&2; exit 1; }
done

for tool in ledger hledger hyperfine; do
    if ! command -v "$tool" >/dev/null; then
        echo "installing $tool" >&2
        if [ "$(id -u)" = 0 ]; then apt-get install -y "$tool" >&2; else sudo apt-get install -y "$tool" >&2; fi
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_big_account.py" "$work"
cd "$work"
"$ledrep" --export=ledger BIG > big.journal

names=(ledrep floor cat ledger hledger)
commands=(
    "$(printf %q "$ledrep") --report=all --year=1986 --date=12/31/86 BIG"
    "$(printf %q "$floor") BIG 12/31/86"
    "cat BIG.986 BIG.CUR"
    "ledger -f big.journal register"
    "hledger -f big.journal register"
)
quick=3   # the first three are timed many times; ledger and hledger take seconds a run

eval "${commands[0]}" > ledrep.out
eval "${commands[1]}" > floor.out
cmp -s ledrep.out floor.out || { echo "report_floor does not write ledrep's bytes" >&2; exit 1; }

# The median seconds of the command's runs, after warm-up runs.
median_of() {
    local runs=$1 warmup=$2 command=$3
    hyperfine -N --style none --warmup "$warmup" --runs "$runs" --export-json timing.json "$command" > /dev/null
    python3 -c 'import json; print("%.6f" % json.load(open("timing.json"))["results"][0]["median"])'
}

# Peak memory (KB) and page faults of one run, the output thrown away.
usage_of() {
    eval "/usr/bin/time -f '%M %R %F' -o usage.txt $1" > /dev/null
    read -r peak minor major < usage.txt
    echo "$peak $((minor + major))"
}

declare -a seconds usage
for i in "${!names[@]}"; do
    runs=$rounds warmup=1
    if ((i < quick)); then runs=$((rounds * 40)) warmup=10; fi
    echo "timing ${names[$i]} ($runs runs)" >&2
    seconds[$i]=$(median_of "$runs" "$warmup" "${commands[$i]}")
    usage[$i]=$(usage_of "${commands[$i]}")
done

ratio() { echo "scale=3; $1 / $2" | bc; }
echo "Batch report of 42,766 entries (medians: $((rounds * 40)) runs, ledger and hledger $rounds)"
printf '%-9s %12s %10s %14s %12s\n' what seconds "× ledrep" "peak memory" "page faults"
for i in "${!names[@]}"; do
    read -r peak faults <<< "${usage[$i]}"
    printf '%-9s %12.4f %10.2f %11s KB %12s\n' "${names[$i]}" "${seconds[$i]}" "$(ratio "${seconds[$i]}" "${seconds[0]}")" \
        "$peak" "$faults"
done
printf 'ledrep takes %.2f× the floor and %.2f× cat\n' "$(ratio "${seconds[0]}" "${seconds[1]}")" \
    "$(ratio "${seconds[0]}" "${seconds[2]}")"

if [ -x "$build/bin/save_bench" ]; then
    echo
    echo "Saves (save_bench, medians of $rounds)"
    "$build/bin/save_bench" --benchmark_filter='SaveWithReconciliation|SaveFullYearOneMarked' \
        --benchmark_repetitions="$rounds" --benchmark_report_aggregates_only=true 2>/dev/null | grep median
fi

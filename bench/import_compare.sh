#!/usr/bin/env bash
# The import preview beside the programs its bounds are set by: ledrep --import-preview
# of a 10,000-line OFX download against an account of 9,998 entries, timed against
# ofxdump (libofx) reading the same file, and the preview of the same lines as CSV
# against cat of that CSV; then the preview at 2,500, 5,000 and 10,000 lines, so the
# growth is seen against n log n. bank_bench writes each account and its downloads.
# hyperfine times each program as a process of its own, without a shell between.
# Prints the medians, the ratios (bounds: 2× ofxdump, 10× cat) and the growth.
#
#   bench/import_compare.sh [BUILD_DIR] [ROUNDS]     (default build-rel, 20 rounds)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-rel}" && pwd)
rounds=${2:-20}
ledrep=$build/bin/ledrep
bench=$build/bin/bank_bench
for program in "$ledrep" "$bench"; do
    [ -x "$program" ] || { echo "no $program: build the release build first (with LED_BENCH)" >&2; exit 1; }
done
for tool in ofxdump hyperfine; do
    if ! command -v "$tool" >/dev/null; then
        package=$tool
        [ "$tool" = ofxdump ] && package=ofx
        echo "installing $package" >&2
        if [ "$(id -u)" = 0 ]; then apt-get install -y "$package" >&2; else sudo apt-get install -y "$package" >&2; fi
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sizes=(2500 5000 10000)
for n in "${sizes[@]}"; do
    mkdir "$work/$n"
    "$bench" --write-account="$work/$n" --lines="$n"
done

# The preview must have read every line of both forms alike before it is timed.
cd "$work/10000"
"$ledrep" --import-preview=BANK.OFX BANK > ofx.csv
"$ledrep" --import-preview=BANK.CSV BANK > csv.csv
[ "$(wc -l < ofx.csv)" = 10001 ] || { echo "the OFX preview does not have 10,000 rows" >&2; exit 1; }
cut -d, -f7 ofx.csv > ofx.actions
cut -d, -f7 csv.csv > csv.actions
cmp -s ofx.actions csv.actions || { echo "the OFX and the CSV previews differ in their actions" >&2; exit 1; }
matched=$(grep -c '^MATCH$' ofx.actions || true)

# The median seconds of the command's runs in the current directory, after warm-up runs.
median_of() {
    hyperfine -N --style none --warmup 5 --runs "$rounds" --export-json "$work/timing.json" "$1" > /dev/null
    python3 -c 'import json, sys; print("%.6f" % json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/timing.json"
}
ratio() { python3 -c 'import sys; print("%.2f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }

ledrep_q=$(printf %q "$ledrep")
preview_ofx=$(median_of "$ledrep_q --import-preview=BANK.OFX BANK")
ofxdump=$(median_of "ofxdump BANK.OFX")
preview_csv=$(median_of "$ledrep_q --import-preview=BANK.CSV BANK")
cat_csv=$(median_of "cat BANK.CSV")

echo "10,000 downloaded lines against 9,998 entries ($matched MATCH), medians of $rounds runs"
printf '%-28s %10s\n' what seconds
printf '%-28s %10.4f\n' "ledrep --import-preview OFX" "$preview_ofx" "ofxdump OFX" "$ofxdump" \
    "ledrep --import-preview CSV" "$preview_csv" "cat CSV" "$cat_csv"
printf 'the OFX preview takes %s× ofxdump (bound 2), the CSV preview %s× cat (bound 10)\n' \
    "$(ratio "$preview_ofx" "$ofxdump")" "$(ratio "$preview_csv" "$cat_csv")"

# Growth: each size's time over n log n, as a share of the largest size's.
echo
echo "The OFX preview by size (a register of n - 2 entries)"
printf '%6s %10s %22s\n' lines seconds "per n log n, ×10,000's"
declare -A took
for n in "${sizes[@]}"; do
    cd "$work/$n"
    took[$n]=$(median_of "$ledrep_q --import-preview=BANK.OFX BANK")
done
for n in "${sizes[@]}"; do
    share=$(python3 -c 'import math, sys
n, t, big, tb = int(sys.argv[1]), float(sys.argv[2]), 10000, float(sys.argv[3])
print("%.2f" % ((t / (n * math.log(n))) / (tb / (big * math.log(big)))))' "$n" "${took[$n]}" "${took[10000]}")
    printf '%6s %10.4f %22s\n' "$n" "${took[$n]}" "$share"
done
echo "(matching alone, in process: $build/bin/bank_bench --benchmark_filter=Match)"

#!/usr/bin/env bash
# Installs what is missing, builds, and starts ledrik (or, with "ledrep", the report
# program) in the demo data directory demo/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
led_install_missing "${LED_PACKAGES[@]}"

# The programs and the demo tool only: no tests, so neither GoogleTest nor libvterm.
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build build >/dev/null
mkdir -p demo
# The sample accounts are written once; later runs keep what was typed into them.
[ -e demo/HOUSE.CUR ] || (cd demo && ../build/bin/ledrik_demo >/dev/null)
program=ledrik
if [ "${1:-}" = ledrep ]; then program=ledrep; shift; fi
cd demo
exec ../build/bin/"$program" "$@"

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal build, then
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# libFuzzer run over the file readers.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
led_install_missing "${LED_PACKAGES[@]}" "${LED_TEST_PACKAGES[@]}"

jobs=$(nproc)
echo "== build"
cmake -S . -B build -G Ninja -DLED_WERROR=ON >/dev/null
cmake --build build
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DLED_WERROR=ON -DLED_SANITIZE=ON -DLED_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan
echo "== tests under the sanitizers"
export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzzing the file readers"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DLED_FUZZ=ON -DLED_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz --target fuzz_readers
mkdir -p build-fuzz/corpus
./build-fuzz/bin/fuzz_readers -max_total_time=10 -max_len=4096 build-fuzz/corpus 2>&1 | tail -n 3

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the normal build, then
# the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then a short
# libFuzzer run over the file readers. Every stage runs (but no tests of a build that
# failed), and the last line sums them up; the status is 0 only when all passed.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
led_install_missing "${LED_PACKAGES[@]}" "${LED_TEST_PACKAGES[@]}"

jobs=$(nproc)
stages=() passed=0 failed=0 not_run=0

# Runs one stage: its name, then the command. A stage's commands are joined with &&,
# since set -e does not reach into a command that is tested.
stage() {
    local name=$1
    shift
    echo "== $name"
    if "$@"; then
        stages+=("$name")
        passed=$((passed + 1))
    else
        stages+=("$name: FAILED")
        failed=$((failed + 1))
        return 1
    fi
}
skip() {
    stages+=("$1: not run")
    not_run=$((not_run + 1))
}

build() {
    cmake -S . -B build -G Ninja -DLED_WERROR=ON -DBUILD_TESTING=ON >/dev/null && cmake --build build
}
tests() {
    ctest --test-dir build --output-on-failure -j "$jobs"
}
sanitizer_build() {
    cmake -S . -B build-asan -G Ninja -DLED_WERROR=ON -DBUILD_TESTING=ON -DLED_SANITIZE=ON -DLED_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug >/dev/null && cmake --build build-asan
}
# For the sanitizer tests and the fuzzing run: any undefined behaviour stops the program.
sanitizer_env=(ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
               LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp")
sanitizer_tests() {
    env "${sanitizer_env[@]}" ctest --test-dir build-asan --output-on-failure -j "$jobs"
}
# libFuzzer's own report goes to build-fuzz/fuzz.log, shown (its end) only when it fails.
fuzzing() {
    local log=build-fuzz/fuzz.log
    CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DBUILD_TESTING=ON -DLED_FUZZ=ON -DLED_BENCH=OFF \
        -DCMAKE_BUILD_TYPE=Debug >/dev/null && cmake --build build-fuzz --target fuzz_readers &&
        mkdir -p build-fuzz/corpus || return 1
    env "${sanitizer_env[@]}" ./build-fuzz/bin/fuzz_readers -max_total_time=10 -max_len=4096 build-fuzz/corpus >"$log" 2>&1 && return 0
    tail -n 60 "$log"
    echo "(the whole run: $log)"
    return 1
}

if stage "build" build; then stage "tests" tests || true; else skip "tests"; fi
if stage "sanitizer build" sanitizer_build; then stage "sanitizer tests" sanitizer_tests || true; else skip "sanitizer tests"; fi
stage "fuzzing" fuzzing || true

summary="$passed passed, $failed failed"
((not_run == 0)) || summary+=", $not_run not run"
names=$(printf '%s, ' "${stages[@]}")
echo "test.sh: $summary (${names%, })"
((failed == 0))

# The Debian packages both commands need, and their installation when any is missing.
# Sourced by run.sh (the programs alone) and test.sh (the programs and every test).

# libcsv-dev reads the CSV bank downloads.
LED_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev libcsv-dev)
# The tests also need: GoogleTest, Google Benchmark and libvterm; mandoc to lint the
# man pages; dpkg-dev and file for the .deb check, whose Depends dpkg-shlibdeps finds,
# and lintian, which reads the .deb as Debian does;
# clang for the fuzzing run; ledger and hledger to read the journal export; strace
# to delay a program's writes so a resize lands between repaint and key wait; tmux,
# whose window keeps what a shrink leaves of the screen; ofx (libofx's ofxdump) to
# read the OFX fixtures beside the bank reader.
LED_TEST_PACKAGES=(libgtest-dev libbenchmark-dev libvterm-dev mandoc dpkg-dev file lintian clang libclang-rt-14-dev
                   ledger hledger strace tmux ofx)

led_install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qx installed || missing+=("$p")
    done
    ((${#missing[@]})) || return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null; then sudo=(sudo); else
            echo "These Debian packages are missing and installing them needs root: ${missing[*]}" >&2
            return 1
        fi
    fi
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

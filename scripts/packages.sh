# The Debian packages both commands need, and their installation when any is missing.
# Sourced by run.sh and test.sh.

LED_PACKAGES=(g++ cmake ninja-build pkg-config libncurses-dev libgtest-dev libbenchmark-dev libvterm-dev)
# The tests also feed the journal export to ledger and hledger, and delay a
# program's writes under strace to catch a resize between repaint and key wait.
LED_TEST_PACKAGES=(clang libclang-rt-14-dev ledger hledger strace)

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

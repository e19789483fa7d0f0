#!/usr/bin/env bash
# Runs 32-bit Windows programs under Wine on this machine, whichever way it can:
#
#   native  the kernel executes Wine's 32-bit loader itself;
#   qemu    it does not ("Exec format error"), so i386 ELF programs are handed to qemu-user 10
#           through binfmt_misc. The registration is made in a private user and mount
#           namespace, so it lasts as long as the program and touches nothing else. Where the
#           kernel cannot mount binfmt_misc privately (before 6.7), it is registered system-wide
#           instead, once, under the name vessa-qemu-i386: only on a machine that cannot run
#           32-bit code at all, so nothing that ran natively before changes.
#
# VESSA_WINE_QEMU=1 forces the qemu route on a machine that runs 32-bit code natively.
# Debian 12's own qemu (7.2) must not carry Wine: it maps the guest 4 KiB off, and
# WriteProcessMemory then "succeeds" at the wrong address. The route needs qemu 10 or later.
#
#   wine.sh route              prints the route this machine takes, or why there is none
#   wine.sh run PREFIX PROGRAM [ARGS...]
#                              runs PROGRAM under Wine in the prefix PREFIX (made on first use)
#   wine.sh check PREFIX       runs the prefix's 32-bit cmd.exe; prints one line, exit 0 if it ran
#   wine.sh stop PREFIX        ends the prefix's wineserver and everything it started
#
# The wineserver and the prefix's services are started with their output sent to
# PREFIX.log: started from the program's own output pipe they would hold it open, and
# whoever reads the pipe (ctest, $(...)) would wait for them. The server stays 30 s after
# the last program ends, so a test run pays for one start, and then goes by itself.
# VESSA_WINE_ROUTE is this script's own, for its runs under unshare.
set -euo pipefail

readonly wine32_loader=/usr/lib/wine/wine
readonly wine64_loader=/usr/lib/wine/wine64
readonly binfmt=/proc/sys/fs/binfmt_misc
readonly qemu_conf=/usr/share/qemu/binfmt.d/qemu-i386.conf
# A command run after this is in a private user and mount namespace of its own, root there.
readonly private_namespace=(unshare --user --map-root-user --mount --fork)

die() {
    echo "wine.sh: $*" >&2
    exit 1
}

# Whether the kernel starts Wine's 32-bit loader by itself (directly or through a binfmt_misc
# entry that is already in place).
loader_starts() {
    "${wine32_loader}" --version >/dev/null 2>&1
}

# The qemu-user that may carry Wine: 10 or later.
qemu_i386() {
    local qemu version
    for qemu in /usr/bin/qemu-i386 /usr/bin/qemu-i386-static; do
        [ -x "${qemu}" ] || continue
        version=$("${qemu}" --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\)\..*/\1/p')
        if [ -n "${version}" ] && [ "${version}" -ge 10 ]; then
            echo "${qemu}"
            return 0
        fi
    done
    return 1
}

# binfmt_misc's register line for i386 ELF programs, Debian's magic and mask, our interpreter.
register_line() {
    local name=$1 qemu=$2 magic_mask
    [ -f "${qemu_conf}" ] || die "${qemu_conf} is missing: install qemu-user 10 (scripts/install-deps.sh does)"
    # :name:M::magic:mask:interpreter:flags -> keep magic and mask.
    magic_mask=$(cut -d: -f5,6 "${qemu_conf}")
    echo ":${name}:M::${magic_mask}:${qemu}:OPF"
}

# native, qemu (confined) or qemu-system (registered system-wide); exits 1 naming the lack.
route() {
    if [ "${VESSA_WINE_QEMU:-0}" != 1 ] && loader_starts; then
        echo native
        return 0
    fi
    [ -x "${wine32_loader}" ] || die "Wine's 32-bit loader ${wine32_loader} is missing: install wine32:i386 (scripts/install-deps.sh does)"
    qemu_i386 >/dev/null || die "no qemu-user 10 or later to run Wine's 32-bit loader: install qemu-user from bookworm-backports (scripts/install-deps.sh does)"
    if "${private_namespace[@]}" sh -c "mount -t binfmt_misc binfmt_misc ${binfmt}" >/dev/null 2>&1; then
        echo qemu
        return 0
    fi
    if [ "${VESSA_WINE_QEMU:-0}" != 1 ] && [ "$(id -u)" -eq 0 ]; then
        echo qemu-system
        return 0
    fi
    die "binfmt_misc cannot be mounted privately here (kernel older than 6.7?)$([ "${VESSA_WINE_QEMU:-0}" = 1 ] && echo ", and VESSA_WINE_QEMU=1 never registers system-wide")"
}

# For the whole machine, once: the same entry under our own name.
register_system_wide() {
    [ -e "${binfmt}/register" ] || mount -t binfmt_misc binfmt_misc "${binfmt}"
    [ -e "${binfmt}/vessa-qemu-i386" ] || register_line vessa-qemu-i386 "$(qemu_i386)" >"${binfmt}/register"
}

setup_environment() {
    export WINEPREFIX=$1
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="  # no prompts to install Mono or Gecko
    export DISPLAY=
}

# Makes sure the prefix's wineserver runs, then carries on in the route's namespace, if any.
# The server runs outside every namespace of ours, as the machine's root: from there it may
# read and write the memory of Wine programs in any of them (WriteProcessMemory goes through
# it), which a server inside one private namespace may not do for programs in another.
# Serialised by a lock on PREFIX.lock: builds and ctest start programs two at a time, and the
# one that starts a new server brings up the prefix before any other may go on. The lock is
# let go before the program starts: unshare would keep it for as long as the program runs.
enter_route() {
    [ -n "${VESSA_WINE_ROUTE:-}" ] && return 0
    VESSA_WINE_ROUTE=$(route)
    export VESSA_WINE_ROUTE
    [ "${VESSA_WINE_ROUTE}" = qemu-system ] && register_system_wide
    # The server will not start for a prefix folder that does not exist yet, and the first
    # program would then start one itself, inside its namespace.
    mkdir -p "${WINEPREFIX}"
    exec 9>"${WINEPREFIX}.lock"
    flock 9
    # The server outlives this script, so it must not inherit the lock. It stays 30 s after
    # the last program ends.
    if wineserver -p30 >>"${WINEPREFIX}.log" 2>&1 9>&-; then
        # A new server: the prefix (made when new) and its services, their output in the log.
        if [ "${VESSA_WINE_ROUTE}" = qemu ]; then
            "${private_namespace[@]}" "$0" boot "${WINEPREFIX}" 9>&-
        else
            boot 9>&-  # the services outlive this script too
        fi
    fi
    exec 9>&-
    if [ "${VESSA_WINE_ROUTE}" = qemu ]; then
        exec "${private_namespace[@]}" "$0" "$@"
    fi
}

# Inside the private namespace of the confined qemu route: binfmt_misc of its own, and i386
# ELF programs go to qemu.
register_if_confined() {
    if [ "${VESSA_WINE_ROUTE}" = qemu ] && [ ! -e "${binfmt}/qemu-i386" ]; then
        mount -t binfmt_misc binfmt_misc "${binfmt}"
        register_line qemu-i386 "$(qemu_i386)" >"${binfmt}/register"
    fi
}

boot() {
    "${wine64_loader}" wineboot --init >>"${WINEPREFIX}.log" 2>&1 </dev/null ||
        die "wineboot failed in ${WINEPREFIX}; see ${WINEPREFIX}.log"
}

command=${1:-}
case "${command}" in
route)
    route
    ;;
boot)
    # Internal: enter_route's bring-up of a new server's prefix, inside the namespace.
    setup_environment "$2"
    register_if_confined
    boot
    ;;
run)
    [ $# -ge 3 ] || die "usage: wine.sh run PREFIX PROGRAM [ARGS...]"
    setup_environment "$2"
    enter_route "$@"
    register_if_confined
    shift 2
    exec wine "$@"
    ;;
check)
    [ $# -eq 2 ] || die "usage: wine.sh check PREFIX"
    setup_environment "$2"
    enter_route "$@"
    register_if_confined
    # The prefix's 32-bit cmd.exe: a Windows program on the 32-bit side, as our tests are.
    out="${WINEPREFIX}.check"
    if wine cmd.exe /c echo vessa-wine-ok >"${out}" 2>&1 </dev/null && grep -q vessa-wine-ok "${out}"; then
        echo "Wine runs 32-bit programs here (route: ${VESSA_WINE_ROUTE})"
        exit 0
    fi
    echo "Wine cannot run 32-bit programs here (route: ${VESSA_WINE_ROUTE}): $(tr -d '\r' <"${out}" | head -c 300)"
    exit 1
    ;;
stop)
    [ $# -eq 2 ] || die "usage: wine.sh stop PREFIX"
    setup_environment "$2"
    if [ -d "${WINEPREFIX}" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    ;;
*)
    die "usage: wine.sh route | run PREFIX PROGRAM [ARGS...] | check PREFIX | stop PREFIX"
    ;;
esac

# shellcheck shell=bash
# Sourced by the checks run by hand: each takes the X display it starts its own Xvfb on as an
# optional first argument, ":N" (or just N), with a default of its own so that two checks can
# run side by side. A check that needs two displays takes N and the one after.
#   pick_display ARGUMENT DEFAULT   sets display (":N") and display_number (N); exits with
#                                   status 2 on anything but a display number
#   display_free N                  true when no X server holds display N
# shellcheck disable=SC2034 # display and display_number are the caller's
pick_display() {
    local given=${1:-$2}
    given=${given#:}
    if ! [[ $given =~ ^[0-9]+$ ]]; then
        echo "not an X display: $1 (give one as :N)" >&2
        exit 2
    fi
    display_number=$given
    display=:$given
}

display_free() {
    [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ]
}

#!/bin/sh
# Runs a command on a new virtual X display of its own and closes the display afterwards.
# Xvfb picks a free display number itself and reports it once it accepts connections, so
# several of these can start at once.
set -eu

folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT INT TERM

tries=0
until [ -s "$folder/display" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start:" >&2
        cat "$folder/log" >&2
        exit 1
    fi
    sleep 0.05
done

DISPLAY=":$(head -n 1 "$folder/display")" "$@"

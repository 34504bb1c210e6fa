#!/bin/sh
# Each message box of the game reaches the compositor as a child toplevel: its xdg_toplevel gets
# set_parent before its title. Run under tools/with-weston: wayland-parents.sh TST_BOXES
set -eu
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
WAYLAND_DEBUG=client "$1" everyBoxBelongsToItsWindowAndShowsItsTitle 2>"$log" >/dev/null ||
    status=$?
if [ "$status" -ne 0 ]; then
    # What the suite said besides the protocol, so that an abort is seen for what it is.
    grep -av -e '^\[' -e '^ *-> ' -e '^ *{[^}]*} *-> ' "$log" >&2 || true
    exit "$status"
fi
# libwayland 1.21 writes "-> xdg_toplevel@14.set_title(...)", 1.23 names the queue first and
# writes "#14"; the request is found wherever it stands on the line.
seen=$(awk '
        match($0, /-> xdg_toplevel[@#][0-9]+\./) {
            object = substr($0, RSTART + 16, RLENGTH - 17)
            request = substr($0, RSTART + RLENGTH)
            if (request ~ /^set_parent\(xdg_toplevel[@#][0-9]+\)/) {
                parented[object] = 1
            } else if (request ~ /^set_title\("/) {
                if (parented[object]) {
                    title = request; sub(/^set_title\("/, "", title); sub(/"\)$/, "", title)
                    print title
                }
                delete parented[object]
            }
        }' "$log" | sort -u)
expected=$(sort <<'LIST'
GameOver
You are a genius!
Tallix with Orvane!
What's your problem?
Mystery of the missing fragments
Fragments one to three
Fragment the fourth
Fragment the fifth
LIST
)
[ "$seen" = "$expected" ] && { echo "every box had a parent"; exit 0; }
echo "boxes with a parent:"
echo "$seen"
echo "expected:"
echo "$expected"
exit 1

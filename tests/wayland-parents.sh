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
    grep -av -e '^\[' -e '^ *-> ' "$log" >&2 || true
    exit "$status"
fi
seen=$(awk '
        /-> xdg_toplevel@[0-9]+\.set_parent\(xdg_toplevel@/ {
            split($3, call, "."); parented[call[1]] = 1; next
        }
        /-> xdg_toplevel@[0-9]+\.set_title\(/ {
            split($3, call, ".")
            if (parented[call[1]]) {
                title = $0; sub(/^.*set_title\("/, "", title); sub(/"\)$/, "", title)
                print title
            }
            delete parented[call[1]]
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

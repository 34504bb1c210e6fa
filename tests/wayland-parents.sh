#!/bin/sh
# Each message box of the game reaches the compositor as a child toplevel: its xdg_toplevel gets
# set_parent before its title. Run under tools/with-weston: wayland-parents.sh TST_BOXES
set -eu
seen=$(WAYLAND_DEBUG=client "$1" everyBoxBelongsToItsWindowAndShowsItsTitle 2>&1 >/dev/null |
    awk '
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
        }' | sort -u)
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

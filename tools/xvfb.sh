# shellcheck shell=sh
# Sourced by the scripts that run programs on a private X server: start_xvfb SCREEN DIR starts
# Xvfb with that screen (such as 1280x1024x24), reached by its local socket only, exports DISPLAY
# for it and sets xvfb to its process, which the caller stops; DIR keeps its log. The server picks
# a free display itself (-displayfd) and writes the number once it accepts clients, so servers
# started at once never take the same one, and one that fails to start fails here, showing its
# log, within 10 s. Servers that pick so use displays 0 to 59535 only.
# -noreset: the server must not reset when its last client disconnects.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$2/xvfb-display" \
        >"$2/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 200); do
        [ -s "$2/xvfb-display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.05
    done
    if [ ! -s "$2/xvfb-display" ]; then
        cat "$2/xvfb.log" >&2
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=":$(tr -d ' \n' <"$2/xvfb-display")"
    export DISPLAY
}

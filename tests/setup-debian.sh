#!/bin/sh
# tools/setup-debian against a fake apt: with every package there it installs nothing; when apt
# fails it shows apt's words in full and exits 75, which CI reads as the archive's trouble.
#   tests/setup-debian.sh SOURCE_DIR WORK "installed" | "update fails" | "install fails"
set -eu
source_dir=$1 work=$2 case=$3
rm -rf "$work"
mkdir -p "$work/bin"
fake() {
    printf '#!/bin/sh\n%s\n' "$2" >"$work/bin/$1"
    chmod +x "$work/bin/$1"
}
if [ "$case" = installed ]; then
    fake dpkg-query "printf 'install ok installed'"
else
    fake dpkg-query "exit 1"
fi
# shellcheck disable=SC2016 # the fake's own arguments
fake sudo '[ "$1" = -v ] || exec "$@"'
fake apt-get "echo \"\$1\" >>'$work/apt-calls'
case \"\$1 $case\" in
'update update fails') echo 'E: The repository is not signed.'; exit 100 ;;
'install install fails')
    echo ' qt6-base-dev : Depends: libqt6core6t64 but it is not going to be installed'
    echo 'E: Unable to correct problems, you have held broken packages.' >&2; exit 100 ;;
esac"

status=0
PATH="$work/bin:$PATH" "$source_dir/tools/setup-debian" play >"$work/out" 2>"$work/err" || status=$?
calls=$(cat "$work/apt-calls" 2>/dev/null || true)
failed() {
    echo "$case: $*"
    echo "--- standard output:"; cat "$work/out"
    echo "--- standard error:"; cat "$work/err"
    exit 1
}
case $case in
installed)
    [ "$status" -eq 0 ] || failed "status $status, not 0"
    [ -z "$calls" ] || failed "apt-get called: $calls"
    if [ -s "$work/out" ] || [ -s "$work/err" ]; then failed "said something"; fi
    ;;
"update fails" | "install fails")
    [ "$status" -eq 75 ] || failed "status $status, not 75"
    if [ "$case" = "update fails" ]; then
        grep -qx 'E: The repository is not signed.' "$work/err" || failed "apt's words not shown"
        [ "$calls" = update ] || failed "apt-get called for: $calls"
    else
        grep -q '^ qt6-base-dev : Depends: libqt6core6t64' "$work/err" ||
            failed "apt's standard output not shown"
        grep -qx 'E: Unable to correct problems, you have held broken packages.' "$work/err" ||
            failed "apt's standard error not shown"
    fi
    [ "$(tail -n 1 "$work/err")" = "setup-debian: apt-get failed" ] || failed "no last line of its own"
    ;;
*) failed "no such case" ;;
esac
echo "$case: as expected"

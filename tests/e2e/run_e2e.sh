#!/usr/bin/env bash
# End-to-end test: the real program in a real terminal (tmux).
#   run_e2e.sh BUILD_DIR [PROGRAM]
# Starts BUILD_DIR/quillor in a fresh home (or PROGRAM, in a home it makes
# itself with --init, as an installed program would), waits for the main menu,
# opens a submenu by its hot key and leaves it with Esc, exits the program,
# and checks the exit status, the farewell text and that the terminal was
# given back (normal screen, visible cursor, no mouse reports, same modes).
# Exit status 77 when tmux is missing (ctest counts it as skipped).
set -u

# --- What the screens show: adjust here when they change. ---------------
MAIN_MENU_TEXT="Main Menu"   # on screen once the main menu is up
# Screens a first start in an empty home shows before the main menu:
# "text on the screen|tmux keys that leave it" (keys separated by blanks).
FIRST_SCREENS=("Hardware Configuration|Escape")
SUBMENU_KEY="5"              # a hot key of the main menu that opens a submenu
SUBMENU_TEXT="Maintain Fantasy Leagues"  # a text that submenu shows ("" = only check it left the menu)
EXIT_KEY="X"                 # the main menu's exit
CONFIRM_EXIT=()              # keys for an exit box, when one asks, e.g. (Enter)
CONFIRM_TEXT=""              # text of that box ("" = send CONFIRM_EXIT without waiting)
FAREWELL="Bye!"              # printed on standard output at the end
TIMEOUT=15                   # seconds to wait for each screen
# --------------------------------------------------------------------------

build=${1:?usage: run_e2e.sh BUILD_DIR}
build=$(cd "$build" && pwd)
bin=${2:-"$build/quillor"}
if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIPPED: tmux is not installed (apt-get install tmux)"
    exit 77
fi
[ -x "$bin" ] || { echo "FAIL: no program at $bin"; exit 1; }

work=$(mktemp -d /tmp/quillor-e2e-XXXXXX)
home="$work/home"
socket="quillor-e2e-$$"
if [ $# -ge 2 ]; then
    "$bin" --init "$home" > /dev/null || { echo "FAIL: $bin --init $home"; exit 1; }
else
    mkdir -p "$home/yearly" "$home/update"
    for f in mlteams.db help.dat; do
        [ -f "$build/data/$f" ] && cp "$build/data/$f" "$home/$f"
    done
fi

tm() { tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "---- screen ----"
    tm capture-pane -p -t e2e 2>/dev/null
    echo "----------------"
    for f in stderr.txt; do [ -s "$work/$f" ] && { echo "---- $f ----"; cat "$work/$f"; }; done
    exit 1
}

screen() { tm capture-pane -p -t e2e 2>/dev/null; }

# wait_for TEXT: until the pane shows TEXT.
wait_for() {
    local deadline=$((SECONDS + TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "\"$1\" did not appear within $TIMEOUT s"
}

# wait_gone TEXT: until the pane no longer shows TEXT.
wait_gone() {
    local deadline=$((SECONDS + TIMEOUT))
    while [ $SECONDS -lt $deadline ]; do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "\"$1\" stayed on the screen"
}

# The pane runs a shell script that records the terminal's modes around the
# program and its exit status, then waits so the pane can still be read.
cat > "$work/pane.sh" <<PANE
cd "$home"
stty -a > "$work/stty.before"
"$bin" 2> "$work/stderr.txt"
echo \$? > "$work/status.txt"
stty -a > "$work/stty.after"
echo "PANE-DONE"
exec sleep 600
PANE

LANG=C.UTF-8 tm -u new-session -d -s e2e -x 100 -y 30 "bash $work/pane.sh" || fail "tmux did not start"

# Through the first-start screens to the main menu.
deadline=$((SECONDS + TIMEOUT * (1 + ${#FIRST_SCREENS[@]})))
while ! screen | grep -qF -- "$MAIN_MENU_TEXT"; do
    [ $SECONDS -lt $deadline ] || fail "\"$MAIN_MENU_TEXT\" did not appear"
    [ -f "$work/status.txt" ] && fail "the program ended before its main menu (status $(cat "$work/status.txt"))"
    for entry in "${FIRST_SCREENS[@]}"; do
        text=${entry%%|*}
        if screen | grep -qF -- "$text"; then
            read -r -a keys <<< "${entry#*|}"
            tm send-keys -t e2e "${keys[@]}"
            wait_gone "$text"
        fi
    done
    sleep 0.1
done
tm send-keys -t e2e "$SUBMENU_KEY"
if [ -n "$SUBMENU_TEXT" ]; then wait_for "$SUBMENU_TEXT"; else sleep 0.5; fi
tm send-keys -t e2e Escape
wait_for "$MAIN_MENU_TEXT"
sleep 0.3
tm send-keys -t e2e "$EXIT_KEY"
if [ ${#CONFIRM_EXIT[@]} -gt 0 ]; then
    if [ -n "$CONFIRM_TEXT" ]; then wait_for "$CONFIRM_TEXT"; else sleep 0.5; fi
    # The box may not come: only confirm while the program still runs.
    [ -f "$work/status.txt" ] || tm send-keys -t e2e "${CONFIRM_EXIT[@]}"
fi
wait_for "PANE-DONE"

status=$(cat "$work/status.txt")
[ "$status" = 0 ] || fail "exit status $status, expected 0"
screen | grep -qF -- "$FAREWELL" || fail "no \"$FAREWELL\" on standard output"
[ "$(tm display -p -t e2e '#{alternate_on}')" = 0 ] || fail "the terminal was left on the alternate screen"
[ "$(tm display -p -t e2e '#{cursor_flag}')" = 1 ] || fail "the cursor was left hidden"
[ "$(tm display -p -t e2e '#{mouse_any_flag}')" = 0 ] || fail "mouse reports were left on"
cmp -s "$work/stty.before" "$work/stty.after" || fail "the terminal modes were not restored: $(diff "$work/stty.before" "$work/stty.after")"
echo "PASS: main menu, submenu, exit with status 0, terminal restored"
exit 0

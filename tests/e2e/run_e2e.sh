#!/usr/bin/env bash
# End-to-end test: the real program in a real terminal (tmux).
#   run_e2e.sh BUILD_DIR [PROGRAM]
# Starts BUILD_DIR/quillor in a fresh home (or PROGRAM, in a home it makes
# itself with --init, as an installed program would), waits for the main menu,
# plays a short season through the screens (a league and a team added, a
# first update file applied, two players drafted in one series, a second
# update file applied, the standings report shown on the screen), opens a
# submenu by its hot key and leaves it with Esc, exits the program, and checks
# the exit status, the farewell text and that the terminal was given back
# (normal screen, visible cursor, no mouse reports, same modes).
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
# The season: two Cubs batters in two weekly files (the program's own CSV
# layout, turned into update files by "quillor import"); the Cubs are
# item 3 of the National League's team list.
SEASON_CSV_HEADER="Id,Name,League,Team,Position,AB/IP,H/HA,2B/ER,3B/W,HR/L,RBI/SV,R/RA,SB/SHO,BB/BBA,SO/K"
WEEK1=('100001,"ADAMS, AL",NL,CHC,OF,10,3,0,0,1,0,0,0,0,0'
       '100002,"BAKER, BO",NL,CHC,1B,10,2,0,0,0,0,0,0,0,0')
WEEK2=('100001,"ADAMS, AL",NL,CHC,OF,10,4,0,0,1,0,0,0,0,0'
       '100002,"BAKER, BO",NL,CHC,1B,10,3,0,0,1,0,0,0,0,0')
WEEK1_DATE=040493
WEEK2_DATE=041193
PRO_TEAM_KEY=3
# The standings of the second week: 2 home runs, 7 hits in 20 at bats.
STANDINGS_LINES=("041193    2    0   0.00" "   .350  ")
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

# The two weeks' update files: the first in the update directory, the
# second held back until the players are drafted.
mkdir -p "$work/held"
write_week() {  # NAME DATE LINES...
    local name=$1 date=$2
    shift 2
    { echo "$SEASON_CSV_HEADER"; printf '%s\n' "$@"; } > "$work/$name.csv"
    "$bin" import "$work/$name.csv" --date "$date" --home "$home" > "$work/$name.log" 2>&1 ||
        { echo "FAIL: quillor import $name"; cat "$work/$name.log"; exit 1; }
}
write_week week2 "$WEEK2_DATE" "${WEEK2[@]}"
mv "$home/update/u$WEEK2_DATE.upd" "$work/held/" || { echo "FAIL: no week 2 update file"; exit 1; }
write_week week1 "$WEEK1_DATE" "${WEEK1[@]}"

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
# press KEY...: each key on its own, with time for the screen to follow.
press() {
    local k
    for k in "$@"; do
        tm send-keys -t e2e "$k"
        sleep 0.3
    done
}
# at TEXT KEY...: wait for TEXT, then press the keys.
at() {
    wait_for "$1"
    shift
    press "$@"
}

# The season through the screens.
sleep 0.3
press 5
at "Maintain Fantasy Leagues" 2
at "Add A New League" Escape Escape Escape Escape
at "Fantasy League?" Enter
at "Maintain Fantasy Leagues" X
at "$MAIN_MENU_TEXT" 4
at "Maintain Fantasy Teams" 2
at "Add a Fantasy Team" A c e s Down Down Down Down Down Down Down Down Down Down
at "Fantasy Team?" Enter
at "Maintain Fantasy Teams" X
at "$MAIN_MENU_TEXT" 1
at "Update Player DB Menu" 1
at "1 file needs updating." Enter
at "All files updated!" Enter
at "Update Player DB Menu" X
# The draft series: date and team, then each player from the free agents
# with his position and fee.
at "$MAIN_MENU_TEXT" 2
at "Transactions Menu" 2
at "Effective Date:" Down
at "1. Aces" 1
at "Fantasy Team:   Aces" Enter
at "1. National" 1
at "$PRO_TEAM_KEY. Cubs" "$PRO_TEAM_KEY"
at "ADAMS, AL" 1
at "Player: ADAMS, AL" Enter
at "5. Outfielder" 5
at "Fantasy Position: Outfielder" Enter
at "Amount Due:" Enter Enter
at "Draft another player" Enter
at "1. National" 1
at "$PRO_TEAM_KEY. Cubs" "$PRO_TEAM_KEY"
at "BAKER, BO" 1
at "Player: BAKER, BO" Enter
at "1. First Base" 1
at "Fantasy Position: First Base" Enter
at "Amount Due:" Enter Enter
at "Draft another player" Down Enter
at "Transactions Menu" X
# The second week arrives: the automatic update, then the standings.
mv "$work/held/u$WEEK2_DATE.upd" "$home/update/"
at "$MAIN_MENU_TEXT" 1
at "Update Player DB Menu" 1
at "1 file needs updating." Enter
at "All files updated!" Enter
at "Update Player DB Menu" X
at "$MAIN_MENU_TEXT" 3
at "Print Reports Menu" 1
at "Periods to list:" Enter
at "List ALL Fantasy Teams?" Enter
at "Display to..." Down Enter
wait_for "Standings Report"
for line in "${STANDINGS_LINES[@]}"; do wait_for "$line"; done
press Escape
at "Print Reports Menu" X
wait_for "$MAIN_MENU_TEXT"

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
echo "PASS: main menu, a drafted season's standings, submenu, exit with status 0, terminal restored"
exit 0

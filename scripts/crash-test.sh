#!/usr/bin/env bash
# Crash trials: the real program's automatic update (`quillor update`) over
# several weeks with rostered teams, and a series of trades booked through
# the store (tests/crash/book_trades), each killed with SIGKILL at a random
# moment, started again and run to the end; then the stats records, the
# players' periods, the trans records and the team records
# (tests/crash/season_dump) must equal those of an uninterrupted run byte
# for byte.
#
#   scripts/crash-test.sh BUILD [TRIALS] [update|trades|both]
#
# Prints the count of trials, of kills that landed while the work ran and
# of differences; a home that differs is kept for a look. Exit status 1
# when any trial differs.
set -euo pipefail
build=$(cd "$1" && pwd)
trials=${2:-3}
kinds=${3:-both}
quillor=$build/quillor
season=$build/demo/quillor_season
dump=$build/tests/crash/season_dump
book=$build/tests/crash/book_trades
trades=150
for tool in "$quillor" "$season" "$dump" "$book"; do
  [ -x "$tool" ] || { echo "crash-test: $tool is not built" >&2; exit 2; }
done

work=$(mktemp -d /tmp/quillor-crash-XXXXXX)
keep=0
trap '[ $keep -eq 1 ] || rm -rf "$work"' EXIT
cd "$work"

now() { date +%s%N; }

# A season of 1,000 players, 10 teams of 23 rostered players and 10 weekly
# files (long enough that most kills land while the update works).
"$season" "$build/data/mlteams.db" template 1000 10 23 10

# The uninterrupted runs.
cp -a template ref-update
"$quillor" update --home ref-update > /dev/null
"$dump" ref-update > ref-update.txt

# The trades start from a season whose weeks are applied.
cp -a ref-update trades-template
rm -f trades-template/quillor.lck
cp -a trades-template ref-trades
"$book" ref-trades $trades
"$dump" ref-trades > ref-trades.txt

# run KIND HOME: the work of one kind, to the end. start KIND HOME: the
# same in the background, as the process itself (so that the kill reaches
# it, not a subshell); its id in $!.
run() {
  case $1 in
    update) "$quillor" update --home "$2" ;;
    trades) "$book" "$2" $trades ;;
  esac
}
start() {
  case $1 in
    update) "$quillor" update --home "$2" > /dev/null 2>&1 & ;;
    trades) "$book" "$2" $trades > /dev/null 2>&1 & ;;
  esac
}

# How long a run of KIND from TEMPLATE takes (nanoseconds): the fastest of
# three, so that the kills fall while a run with the files cached still
# works.
fastest() {
  local best=0 t
  for _ in 1 2 3; do
    rm -rf timing
    cp -a "$2" timing
    t=$(now)
    run "$1" timing > /dev/null 2>&1
    t=$(( $(now) - t ))
    if [ "$best" -eq 0 ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  rm -rf timing
  echo "$best"
}
update_time=$(fastest update template)
trades_time=$(fastest trades trades-template)

failures=0
trial_kind() {
  local kind=$1 template time reference killed=0 differ=0
  case $kind in
    update) template=template time=$update_time reference=ref-update.txt ;;
    trades) template=trades-template time=$trades_time reference=ref-trades.txt ;;
  esac
  for ((i = 1; i <= trials; i++)); do
    rm -rf trial
    cp -a "$template" trial
    # A moment within the first half of an uninterrupted run's time.
    local delay_ns=$(( (RANDOM * 32768 + RANDOM) % (time / 2 + 1) ))
    start "$kind" trial
    local pid=$!
    sleep "$(printf '0.%09d' "$delay_ns")"
    kill -KILL "$pid" 2> /dev/null || true
    local status=0
    wait "$pid" 2> /dev/null || status=$?
    [ "$status" -eq 137 ] && killed=$((killed + 1))
    run "$kind" trial > /dev/null 2>&1 || true
    if ! "$dump" trial > trial.txt 2> /dev/null || ! cmp -s trial.txt "$reference"; then
      differ=$((differ + 1))
      mv trial "differs-$kind-$i"
      keep=1
    fi
  done
  echo "crash-test $kind: $trials trials, $killed killed while working, $differ differences"
  failures=$((failures + differ))
}

case $kinds in
  both) trial_kind update; trial_kind trades ;;
  *) trial_kind "$kinds" ;;
esac
[ $keep -eq 1 ] && echo "crash-test: the homes that differ are kept in $work"
[ $failures -eq 0 ]

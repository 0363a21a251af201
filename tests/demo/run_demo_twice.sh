#!/usr/bin/env bash
# The demo league is the same every time: built twice, every file of the
# two homes is the same byte for byte; and the standings the README shows
# are the demo's.
#   run_demo_twice.sh BUILD_DIR SOURCE_DIR
set -u
build=${1:?usage: run_demo_twice.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: run_demo_twice.sh BUILD_DIR SOURCE_DIR}
work=$(mktemp -d /tmp/quillor-demo-XXXXXX)
trap 'rm -rf "$work"' EXIT
# Both built in the same place: envir.dat names its home.
for n in 1 2; do
    "$build/demo/quillor_demo" "$source/data/demo" "$build/data" "$work/demo" > /dev/null ||
        { echo "FAIL: the demo builder failed (run $n)"; exit 1; }
    mv "$work/demo" "$work/demo$n"
done
[ -f "$work/demo1/envir.dat" ] || { echo "FAIL: the demo home has no envir.dat"; exit 1; }
[ "$(find "$work/demo1" -type f | wc -l)" -ge 20 ] || { echo "FAIL: the demo home is missing files"; exit 1; }
diff -r "$work/demo1" "$work/demo2" > "$work/diff" || { echo "FAIL: the two demo homes differ:"; cat "$work/diff"; exit 1; }
# The standings to date, as the report gives them and as the README has them.
"$build/quillor" report standing --home "$work/demo1" --output "$work/standing.txt" 2> /dev/null ||
    { echo "FAIL: the standings report of the demo"; exit 1; }
tr -d '\r' < "$work/standing.txt" | sed 's/ *$//' |
    awk '/^Standings to date:/ {f = 1} f && /^$/ && seen++ {exit} f {print}' > "$work/report-block"
sed -n '/^Standings to date:/,/^```/p' "$source/README.md" | sed '$d' > "$work/readme-block"
diff "$work/report-block" "$work/readme-block" > "$work/diff" ||
    { echo "FAIL: the README's standings are not the demo's:"; cat "$work/diff"; exit 1; }
# The first week counts: its row of the standings has home runs.
"$build/quillor" report standing --home "$work/demo1" --period 040493 --output "$work/first.txt" 2> /dev/null ||
    { echo "FAIL: the standings report of the demo's first week"; exit 1; }
awk '/^040493/ {print $2; exit}' "$work/first.txt" | grep -qv '^0$' ||
    { echo "FAIL: the demo's first week has no statistics"; exit 1; }
echo "PASS: the demo league built twice is the same byte for byte, and the README shows its standings"

#!/usr/bin/env bash
# The demo league is the same every time: built twice, every file of the
# two homes is the same byte for byte.
#   run_demo_twice.sh BUILD_DIR SOURCE_DIR
set -u
build=${1:?usage: run_demo_twice.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: run_demo_twice.sh BUILD_DIR SOURCE_DIR}
work=$(mktemp -d /tmp/quillor-demo-XXXXXX)
trap 'rm -rf "$work"' EXIT
for n in 1 2; do
    "$build/demo/quillor_demo" "$source/data/demo" "$build/data" "$work/demo$n" > /dev/null ||
        { echo "FAIL: the demo builder failed (run $n)"; exit 1; }
done
[ "$(find "$work/demo1" -type f | wc -l)" -ge 20 ] || { echo "FAIL: the demo home is missing files"; exit 1; }
diff -r "$work/demo1" "$work/demo2" > "$work/diff" || { echo "FAIL: the two demo homes differ:"; cat "$work/diff"; exit 1; }
echo "PASS: the demo league built twice is the same byte for byte"

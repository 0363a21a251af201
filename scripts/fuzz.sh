#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the given seconds each,
# starting from its seed corpus; a crash fails the run.
set -euo pipefail
build=$1 seconds=$2
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
[ ${#targets[@]} -eq 0 ] && { echo "fuzz: no targets built yet"; exit 0; }
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  "$t" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" \
    >"$build/$name.log" 2>&1 || { tail -n 40 "$build/$name.log"; exit 1; }
done

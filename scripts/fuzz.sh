#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for the given seconds each,
# starting from its seed corpus; a crash fails the run. A target's extra
# libFuzzer flags (say -max_len) are in tests/fuzz/<target>.options.
set -euo pipefail
# Paths are absolute: the program-level targets change their directory.
build=$(cd "$1" && pwd) seconds=$2
root=$(pwd)
shopt -s nullglob
targets=("$build"/tests/fuzz/fuzz_*)
[ ${#targets[@]} -eq 0 ] && { echo "fuzz: no targets built yet"; exit 0; }
for t in "${targets[@]}"; do
  [ -x "$t" ] || continue
  name=$(basename "$t")
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tests/fuzz/seeds/$name" ] && seeds=("$root/tests/fuzz/seeds/$name")
  flags=()
  [ -f "tests/fuzz/$name.options" ] && read -r -a flags <"tests/fuzz/$name.options"
  echo "fuzz: $name for ${seconds}s"
  "$t" "${flags[@]}" -artifact_prefix="$build/" -max_total_time="$seconds" -print_final_stats=0 "$corpus" "${seeds[@]}" \
    >"$build/$name.log" 2>&1 || { tail -n 40 "$build/$name.log"; exit 1; }
done

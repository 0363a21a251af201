#!/usr/bin/env bash
# Runs every benchmark program of a build and prints its figures. The
# start-up benchmark runs the real program on a fresh demo home.
set -euo pipefail
build=$1
shopt -s nullglob
home=$(mktemp -d /tmp/quillor-bench-XXXXXX)
trap 'rm -rf "$home"' EXIT
"$(dirname "$0")/demo-home.sh" "$build" "$home"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  case "$(basename "$b")" in
    bench_startup_menu) "$b" "$build/quillor" "$home" 20 ;;
    *) "$b" ;;
  esac
done

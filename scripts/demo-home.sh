#!/usr/bin/env bash
# Lays out a ready demo home directory: the supplied files (mlteams.db,
# help.dat) and the YEARLY and UPDATE directories. Existing season data in
# it is kept.
set -euo pipefail
build=$1 home=$2
mkdir -p "$home/yearly" "$home/update"
for f in mlteams.db help.dat; do
  if [ -f "$build/data/$f" ] && [ ! -f "$home/$f" ]; then
    cp "$build/data/$f" "$home/$f"
  fi
done

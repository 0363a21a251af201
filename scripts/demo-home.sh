#!/usr/bin/env bash
# Lays out a ready demo home directory: the supplied files and the YEARLY
# and UPDATE directories. help.dat is always brought up to date; mlteams.db
# is copied only when missing, because professional team maintenance
# changes it and the season's data in the home is kept.
set -euo pipefail
build=$1 home=$2
mkdir -p "$home/yearly" "$home/update"
cp "$build/data/help.dat" "$home/help.dat"
if [ ! -f "$home/mlteams.db" ]; then
  cp "$build/data/mlteams.db" "$home/mlteams.db"
fi

#!/usr/bin/env bash
# The installed program: "cmake --install" into a scratch prefix puts the
# program, its shipped files and its manual page in their places; the
# installed program answers --help, --version and a bad option as Linux
# programs do, makes a home with --init from the installed files (and
# refuses to make it twice), and starts in that home in a real terminal.
#   run_install.sh BUILD_DIR
set -u
build=$(cd "${1:?usage: run_install.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/quillor-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
for f in bin/quillor share/quillor/mlteams.db share/quillor/help.dat share/man/man1/quillor.1; do
    [ -f "$prefix/$f" ] || fail "no $f under the prefix"
done
cmp -s "$prefix/share/quillor/mlteams.db" "$build/data/mlteams.db" || fail "mlteams.db differs from the built one"
quillor="$prefix/bin/quillor"

"$quillor" --help > "$work/out" 2> "$work/err"; status=$?
[ $status = 0 ] && grep -q '^Usage: quillor' "$work/out" && [ ! -s "$work/err" ] || fail "--help (status $status)"
"$quillor" --version > "$work/out" 2> "$work/err"; status=$?
[ $status = 0 ] && grep -q '^quillor (QUILLOR Fantasy Baseball) 2.17$' "$work/out" || fail "--version (status $status)"
"$quillor" --no-such-option > "$work/out" 2> "$work/err"; status=$?
[ $status = 2 ] && [ ! -s "$work/out" ] && grep -q "unrecognized option '--no-such-option'" "$work/err" ||
    fail "a bad option (status $status)"

home="$work/home"
"$quillor" --init "$home" > "$work/out" 2> "$work/err" || fail "--init: $(cat "$work/err")"
for f in mlteams.db help.dat; do
    cmp -s "$home/$f" "$prefix/share/quillor/$f" || fail "--init did not copy $f"
done
[ -d "$home/yearly" ] && [ -d "$home/update" ] || fail "--init made no yearly and update directories"
"$quillor" --init "$home" > "$work/out" 2> "$work/err"; status=$?
[ $status = 1 ] && grep -q 'already holds' "$work/err" || fail "a second --init (status $status)"

# The installed program in a home of its own making, in tmux.
"$here/../e2e/run_e2e.sh" "$build" "$quillor"

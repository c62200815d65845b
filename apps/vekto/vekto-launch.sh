#!/usr/bin/env bash
# Starts the world editor with its launcher mark and carries out the test runs it asks for:
# when the editor ends after asking for a test run, the game plays the test world at once, on
# the board being edited and in the world's font, and the editor starts again on it, back where
# the test began with its history of undo.
#
#   vekto-launch [OPTIONS] [--] [WORLD.OVV]
#
# OPTIONS (--display=..., --seed N) go to both programs, --script and --font to the editor;
# every other argument names the world, and after "--" even one beginning with "-". A world in
# another folder is edited in its own folder. VEKTO and OVVEK name other programs to run (by
# default the two installed beside this script).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vekto=${VEKTO:-$here/vekto}
ovvek=${OVVEK:-$here/ovvek}

test_world='~$TEST$~.OVV'
test_font='~$TEST$~.COM'
test_notes='~$TEST$~.VKR'

# Names given before the launcher changes folder stay the files they named.
absolute() { case "$1" in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
case "$vekto" in */*) vekto=$(absolute "$vekto") ;; esac
case "$ovvek" in */*) ovvek=$(absolute "$ovvek") ;; esac

usage() {
  cat <<'TEXT'
usage: vekto-launch [--display=sdl|terminal|none] [--seed N] [--script FILE] [--font FILE]
                    [--] [WORLD.OVV]
Starts the world editor on WORLD.OVV (a new world when it is not there) with test runs on:
Alt+T in the editor plays the world at once, on the board being edited and in the world's
font, and quitting play comes back to the editor where the test began, with its history.
A world named by a path is edited in its own folder; after "--" a name may begin with "-".
--display and --seed go to both programs, --script and --font to the editor. VEKTO and OVVEK
name other programs to run (by default the two installed beside this launcher).
TEXT
}

options=()         # for both programs
editor_options=()  # a script or a font is the editor's own
world=""
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; [ $# -gt 0 ] && world=$1; break ;;
    --display|--seed) options+=("$1" "${2:-}"); shift ;;
    --display=*|--seed=*) options+=("$1") ;;
    --help|-h) usage; exit 0 ;;
    --version) exec "$vekto" --version ;;
    --script|--font) editor_options+=("$1" "$(absolute "${2:-}")"); shift ;;
    --script=*|--font=*) editor_options+=("${1%%=*}=$(absolute "${1#*=}")") ;;
    *) world=$1 ;;
  esac
  shift
done

# The hand-over files beside the world are found by their bare names: work where it lies.
case "$world" in
  */*)
    if [ -d "${world%/*}/" ]; then
      cd -- "${world%/*}/" || exit 1
      world=${world##*/}
    fi
    ;;
esac

# What the editor carries across a test run (its history, cursor, pattern slots) waits in a
# folder of this launcher's own, which no one else can enter; a test run is carried out only
# when the editor asked for it there. Hand-over files that were here before (planted, or left by
# a run that was cut short) are the editor's to offer: they never start the game.
session=$(mktemp -d "${TMPDIR:-/tmp}/vekto-launch.XXXXXXXX") || {
  echo "vekto-launch: cannot make a folder for test runs" >&2
  exit 1
}
trap 'rm -rf -- "$session"' EXIT
export VEKTO_TEST_RUN_DIR=$session

test_requested() { [ -f "$session/test-run" ] && [ -f "$test_world" ] && [ -f "$test_notes" ]; }

"$vekto" "${options[@]}" "${editor_options[@]}" "&$world"
status=$?
while [ "$status" -eq 0 ] && test_requested; do
  font=()
  [ -f "$test_font" ] && font=(--font "$test_font")
  "$ovvek" "${options[@]}" --play "${font[@]}" -- "$test_world"
  "$vekto" "${options[@]}" "${editor_options[@]}" "&$test_world"
  status=$?
done
exit "$status"

#!/usr/bin/env bash
# Starts the world editor with its launcher mark and carries out the test runs it asks for:
# when the editor ends after writing the test world, the game plays it in the world's font and
# the editor starts again on it, back where the test began.
#
#   vekto-launch [OPTIONS] [WORLD.OVV]
#
# OPTIONS (--display=..., --seed N) go to both programs, --script and --font to the editor. VEKTO and OVVEK name other programs
# to run (by default the two installed beside this script).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vekto=${VEKTO:-$here/vekto}
ovvek=${OVVEK:-$here/ovvek}

test_world='~$TEST$~.OVV'
test_font='~$TEST$~.COM'
test_notes='~$TEST$~.VKR'

options=()         # for both programs
editor_options=()  # a script or a font is the editor's own
world=""
while [ $# -gt 0 ]; do
  case "$1" in
    --display|--seed) options+=("$1" "${2:-}"); shift ;;
    --script|--font) editor_options+=("$1" "${2:-}"); shift ;;
    --script=*|--font=*) editor_options+=("$1") ;;
    -*) options+=("$1") ;;
    *) world=$1 ;;
  esac
  shift
done

# The hand-over files of a test run are there: the editor asked for a test.
test_requested() { [ -e "$test_world" ] && [ -e "$test_notes" ]; }

# A test run that was cut short (the machine went down in the middle) holds the edits made
# before it: pick it up again instead of starting afresh.
if test_requested; then
  world=$test_world
fi

"$vekto" "${options[@]}" "${editor_options[@]}" "&$world"
status=$?
while [ "$status" -eq 0 ] && test_requested; do
  font=()
  [ -e "$test_font" ] && font=(--font "$test_font")
  "$ovvek" "${options[@]}" "${font[@]}" "$test_world"
  "$vekto" "${options[@]}" "${editor_options[@]}" "&$test_world"
  status=$?
done
exit "$status"

#!/usr/bin/env bash
# Measures the CPU the game uses while it waits for input in play, at its default speed: in the
# window (under a virtual X server) and in a terminal (inside tmux). For each frontend the game
# is started on a world, K picks the keyboard (where a mouse is offered too), C colour, Esc
# closes the opening window and P starts play, and after a settling pause the process's CPU time is read
# from /proc at the start and end of the measuring period.
#
#   scripts/idle_cpu.sh [BUILD_DIR] [SECONDS] [WORLD]     (defaults: build 30 BELLMOOR)
#
# Prints one line per frontend: the CPU seconds used and the share of one core. With IDLE_SHOT=FILE
# the window is also saved as a picture (ImageMagick's import) to check that it was in play.
# scripts/idle_cpu_editor.sh does the same for the world editor.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-30}
world=${3:-BELLMOOR}
game="$build/apps/ovvek"
settle=3

[ -x "$game" ] || { echo "no game at $game: build first" >&2; exit 1; }
# shellcheck source=scripts/idle_cpu_lib.sh
. "$here/scripts/idle_cpu_lib.sh"
idle_setup
[ -f "$idle_folder/$world" ] || [ -f "$idle_folder/$world.OVV" ] ||
  { echo "no $world in $build/share/ovvek: build everything first" >&2; exit 1; }

idle_start_window "$game" "$world"
idle_window_keys k c Escape p
idle_window_shot
idle_measure "sdl (Xvfb)"
idle_stop

idle_start_terminal "$game" "$world"
idle_terminal_keys c Escape p
idle_terminal_screen | grep -q 'Health' || echo "terminal: the game does not seem to be in play" >&2
idle_measure "terminal (tmux)"

#!/usr/bin/env bash
# Measures the CPU the world editor uses while it waits for a key: in the window (under a virtual
# X server) and in a terminal (inside tmux). For each frontend the editor is started on a world
# with the mark "&" (as the launcher starts it, so no warning waits first), shows the board with
# its blinking cursor and the sidebar, and after a settling pause the process's CPU time is read
# from /proc at the start and end of the measuring period.
#
#   scripts/idle_cpu_editor.sh [BUILD_DIR] [SECONDS] [WORLD]     (defaults: build 30 BELLMOOR.OVV)
#
# Prints one line per frontend: the CPU seconds used and the share of one core. With IDLE_SHOT=FILE
# the window is also saved as a picture (ImageMagick's import) to check what it showed.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-30}
world=${3:-BELLMOOR.OVV}
editor="$build/apps/vekto"
settle=3

[ -x "$editor" ] || { echo "no editor at $editor: build first" >&2; exit 1; }
# shellcheck source=scripts/idle_cpu_lib.sh
. "$here/scripts/idle_cpu_lib.sh"
idle_setup
[ -f "$idle_folder/$world" ] || { echo "no $world in $build/share/ovvek: build everything first" >&2; exit 1; }

idle_start_window "$editor" "&" "$world"
idle_window_shot
idle_measure "sdl (Xvfb)"
idle_stop

idle_start_terminal "$editor" "&" "$world"
idle_terminal_screen | grep -q 'World info' || echo "terminal: the editor does not seem to be waiting on its board" >&2
idle_measure "terminal (tmux)"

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
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
seconds=${2:-30}
world=${3:-BELLMOOR}
game="$build/apps/ovvek"
settle=3

[ -x "$game" ] || { echo "no game at $game: build first" >&2; exit 1; }

need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v tmux >/dev/null || need+=(tmux)
command -v xdotool >/dev/null || need+=(xdotool)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${need[@]}" || { $sudo apt-get update && $sudo apt-get install -y "${need[@]}"; }
fi

play=$(mktemp -d)
xvfb_pid=""
tmux_socket="ovvek-idle-$$"
cleanup() {
  [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  rm -rf "$play"
}
trap cleanup EXIT
cp "$build"/share/ovvek/* "$play/" 2>/dev/null || true

# CPU time (user + system, all threads) of a process, in clock ticks.
cpu_ticks() {
  [ -r "/proc/$1/stat" ] || { echo "the game (pid $1) is no longer running" >&2; exit 1; }
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Measures a running game process; prints "<label>: <cpu seconds> s in <seconds> s = <pct>% of one core".
measure() {
  local label=$1 pid=$2 hz before after
  hz=$(getconf CLK_TCK)
  sleep "$settle"
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  awk -v l="$label" -v b="$before" -v a="$after" -v hz="$hz" -v s="$seconds" \
    'BEGIN { cpu = (a - b) / hz; printf "%s: %.2f s of CPU in %d s = %.2f%% of one core\n", l, cpu, s, 100 * cpu / s }'
}

# The window, on a virtual X server.
display=":$((90 + $$ % 100))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
(cd "$play" && DISPLAY="$display" SDL_AUDIODRIVER=dummy exec "$game" --display=sdl "$world") >/dev/null 2>&1 &
game_pid=$!
sleep "$settle"
# The window that stays open is the last one made (a renderer may open and close a probe first).
window=$(DISPLAY="$display" xdotool search --sync --pid "$game_pid" 2>/dev/null | tail -1)
for key in k c Escape p; do
  DISPLAY="$display" xdotool windowfocus --sync "$window" key --window "$window" "$key"
  sleep 1
done
if [ -n "${IDLE_SHOT:-}" ] && command -v import >/dev/null; then
  DISPLAY="$display" import -window root "$IDLE_SHOT"
fi
measure "sdl (Xvfb)" "$game_pid"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""

# The terminal, in a tmux pane of 80x25 (plus its status line).
tmux -L "$tmux_socket" new-session -d -x 80 -y 26 "cd '$play' && exec '$game' --display=terminal '$world'"
game_pid=$(tmux -L "$tmux_socket" list-panes -F '#{pane_pid}' | head -1)
sleep "$settle"
for key in c Escape p; do
  tmux -L "$tmux_socket" send-keys "$key"
  sleep 1
done
tmux -L "$tmux_socket" capture-pane -p | grep -q 'Health' || echo "terminal: the game does not seem to be in play" >&2
measure "terminal (tmux)" "$game_pid"

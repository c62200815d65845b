# shellcheck shell=bash disable=SC2154 # build, seconds and settle are the caller's
# What the idle CPU scripts share: the tools they need, a folder of the bundled files, a virtual
# X server, a tmux server, and reading a process's CPU time over a period. Sourced, not run.
#
# The caller sets build, seconds and settle (read here), then calls idle_setup; it starts the program with
# idle_start_window or idle_start_terminal, gives keys with idle_window_keys or
# idle_terminal_keys, and prints a figure with idle_measure.

idle_install_tools() {
  local need=()
  command -v Xvfb >/dev/null || need+=(xvfb)
  command -v tmux >/dev/null || need+=(tmux)
  command -v xdotool >/dev/null || need+=(xdotool)
  [ ${#need[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y "${need[@]}" || { $sudo apt-get update && $sudo apt-get install -y "${need[@]}"; }
}

idle_cleanup() {
  if [ -n "${idle_pid:-}" ]; then kill "$idle_pid" 2>/dev/null || true; fi
  if [ -n "${idle_xvfb_pid:-}" ]; then kill "$idle_xvfb_pid" 2>/dev/null || true; fi
  tmux -L "$idle_tmux_socket" kill-server 2>/dev/null || true
  rm -rf "$idle_folder"
}

# A fresh folder holding the bundled worlds and data, the X server's display name and the tmux
# server's socket name, all removed again on exit.
idle_setup() {
  idle_install_tools
  idle_folder=$(mktemp -d)
  idle_xvfb_pid=""
  idle_pid=""
  idle_tmux_socket="ovv-idle-$$"
  idle_display=":$((90 + $$ % 100))"
  trap idle_cleanup EXIT
  cp "$build"/share/ovvek/* "$idle_folder/" 2>/dev/null || true
}

# CPU time (user + system, all threads) of a process, in clock ticks.
idle_cpu_ticks() {
  [ -r "/proc/$1/stat" ] || { echo "the program (pid $1) is no longer running" >&2; exit 1; }
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}

# Prints "<label>: <cpu seconds> s of CPU in <seconds> s = <pct>% of one core" for the running
# program, after a settling pause.
idle_measure() {
  local label=$1 hz before after
  hz=$(getconf CLK_TCK)
  sleep "$settle"
  before=$(idle_cpu_ticks "$idle_pid")
  sleep "$seconds"
  after=$(idle_cpu_ticks "$idle_pid")
  awk -v l="$label" -v b="$before" -v a="$after" -v hz="$hz" -v s="$seconds" \
    'BEGIN { cpu = (a - b) / hz; printf "%s: %.2f s of CPU in %d s = %.2f%% of one core\n", l, cpu, s, 100 * cpu / s }'
}

# The program in the window, on a virtual X server (started once): idle_start_window PROGRAM [ARG...]
idle_start_window() {
  if [ -z "$idle_xvfb_pid" ]; then
    Xvfb "$idle_display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    idle_xvfb_pid=$!
    sleep 1
  fi
  (cd "$idle_folder" && DISPLAY="$idle_display" SDL_AUDIODRIVER=dummy exec "$1" --display=sdl "${@:2}") >/dev/null 2>&1 &
  idle_pid=$!
  sleep "$settle"
  # The window that stays open is the last one made (a renderer may open and close a probe first).
  idle_window=$(DISPLAY="$idle_display" xdotool search --sync --pid "$idle_pid" 2>/dev/null | tail -1)
}

# xdotool key names, one a second.
idle_window_keys() {
  local key
  for key in "$@"; do
    DISPLAY="$idle_display" xdotool windowfocus --sync "$idle_window" key --window "$idle_window" "$key"
    sleep 1
  done
}

# With IDLE_SHOT=FILE the screen of the X server is saved as a picture (ImageMagick's import).
idle_window_shot() {
  if [ -n "${IDLE_SHOT:-}" ] && command -v import >/dev/null; then
    DISPLAY="$idle_display" import -window root "$IDLE_SHOT"
  fi
}

idle_stop() {
  kill "$idle_pid" 2>/dev/null || true
  wait "$idle_pid" 2>/dev/null || true
  idle_pid=""
}

# The program in a tmux pane of 80x25 (plus its status line): idle_start_terminal PROGRAM [ARG...]
idle_start_terminal() {
  local line
  line=$(printf '%q ' "$1" --display=terminal "${@:2}")
  tmux -L "$idle_tmux_socket" new-session -d -x 80 -y 26 "cd $(printf '%q' "$idle_folder") && exec $line"
  idle_pid=$(tmux -L "$idle_tmux_socket" list-panes -F '#{pane_pid}' | head -1)
  sleep "$settle"
}

# tmux key names, one a second.
idle_terminal_keys() {
  local key
  for key in "$@"; do
    tmux -L "$idle_tmux_socket" send-keys "$key"
    sleep 1
  done
}

idle_terminal_screen() { tmux -L "$idle_tmux_socket" capture-pane -p; }

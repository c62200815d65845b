#!/usr/bin/env bash
# Sets up, builds and starts the world editor. Extra arguments go to the editor (e.g.
# --display=terminal, or a world file).
#
# The editor works in the game's folder ($OVVEK_HOME, by default ~/.local/share/ovvek), so that
# the worlds made in it are there to play with ./play.sh. A world named by a path that exists
# (./edit.sh ~/worlds/TOWN.OVV) is edited in its own folder instead.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
home=$("$here/scripts/game_home.sh")

folder=$home
args=()
takes_value=no
takes_file=no
# File names given on the command line are made absolute before the editor changes folder.
absolute() { case "$1" in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
for arg in "$@"; do
  if [ "$takes_value" = yes ]; then
    args+=("$arg")
    takes_value=no
    continue
  fi
  if [ "$takes_file" = yes ]; then
    args+=("$(absolute "$arg")")
    takes_file=no
    continue
  fi
  case "$arg" in
    --display|--seed) args+=("$arg"); takes_value=yes ;;
    --script|--font) args+=("$arg"); takes_file=yes ;;
    --script=*|--font=*) args+=("${arg%%=*}=$(absolute "${arg#*=}")") ;;
    -*) args+=("$arg") ;;
    *)
      # A world that is there is edited in its own folder, under its bare name.
      if [ -f "$arg" ]; then
        folder=$(cd "$(dirname "$arg")" && pwd)
        arg=$(basename "$arg")
      fi
      args+=("$arg")
      ;;
  esac
done
cd "$folder"
exec "$here/build/apps/vekto-launch" "${args[@]}"

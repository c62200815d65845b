#!/usr/bin/env bash
# Sets up, builds and starts the game on the bundled world. Extra arguments go to the game (e.g.
# --display=terminal, or the name of another world).
#
# The game plays in its own folder ($OVVEK_HOME, by default ~/.local/share/ovvek): saved games,
# high scores and worlds made in the editor stay there. The bundled worlds are copied in when
# they are missing; a copy that is already there is never overwritten.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
home=$("$here/scripts/game_home.sh")

# File names given on the command line are made absolute before the game changes folder. A
# world named by a path that exists (./play.sh ~/worlds/TOWN.OVV) is played in its own folder.
absolute() { case "$1" in /*) printf '%s' "$1" ;; *) printf '%s/%s' "$PWD" "$1" ;; esac; }
args=()
named_world=no
expect_file=no
for arg in "$@"; do
  if [ "$expect_file" = yes ]; then
    args+=("$(absolute "$arg")")
    expect_file=no
    continue
  fi
  case "$arg" in
    --script|--font) args+=("$arg"); expect_file=yes ;;
    --script=*|--font=*) args+=("${arg%%=*}=$(absolute "${arg#*=}")") ;;
    -*) args+=("$arg") ;;
    # A path from the top names a world (the game plays it in its folder); other "/" words are
    # the game's switches.
    /*/*) args+=("$arg"); named_world=yes ;;
    /*) args+=("$arg"); [ -f "$arg" ] && named_world=yes ;;
    *)
      [ -f "$arg" ] && arg=$(absolute "$arg")  # a world file that is there, not one in the folder
      args+=("$arg")
      named_world=yes
      ;;
  esac
done
[ "$named_world" = yes ] || args+=(BELLMOOR)
cd "$home"
exec "$here/build/apps/ovvek" "${args[@]}"

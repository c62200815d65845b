#!/usr/bin/env bash
# Sets up, builds and starts the game on the bundled world. Extra arguments go to the game (e.g.
# --display=terminal, or the name of another world).
#
# The game plays in its own folder ($OVVEK_HOME, by default ~/.local/share/ovvek): saved games,
# high scores and worlds made in the editor stay there. The bundled worlds are copied in when
# they are missing; a copy that is already there is never overwritten.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" "$here/build"

home=${OVVEK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/ovvek}
mkdir -p "$home"
for world in "$here"/build/share/ovvek/*.OVV; do
  [ -e "$home/$(basename "$world")" ] || cp "$world" "$home/"
done

named_world=no
for arg in "$@"; do
  case "$arg" in
    -*|/*) ;;
    *) named_world=yes ;;
  esac
done
cd "$home"
if [ "$named_world" = yes ]; then
  exec "$here/build/apps/ovvek" "$@"
fi
exec "$here/build/apps/ovvek" "$@" BELLMOOR

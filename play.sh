#!/usr/bin/env bash
# Sets up, builds and starts the game on the bundled world. Extra arguments go to the game (e.g.
# --display=terminal, or the name of another world).
#
# The game plays in its own folder ($OVVEK_HOME, by default ~/.local/share/ovvek): saved games,
# high scores and worlds made in the editor stay there. The bundled worlds are copied in when
# they are missing; a copy that is already there is never overwritten. A world or saved game
# named by a path that exists is played in its own folder. (All this is the game's --home, which
# its menu entry uses too.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" "$here/build" >&2
exec "$here/build/apps/ovvek" --home "$@"

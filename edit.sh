#!/usr/bin/env bash
# Sets up, builds and starts the world editor through its launcher. Extra arguments go to the
# editor (e.g. --display=terminal, or a world file).
#
# The editor works in the game's folder ($OVVEK_HOME, by default ~/.local/share/ovvek), so that
# the worlds made in it are there to play with ./play.sh. A world named by a path that exists
# (./edit.sh ~/worlds/TOWN.OVV) is edited in its own folder instead. (All this is the editor's
# --home, which its menu entry uses too.)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" "$here/build" >&2
exec "$here/build/apps/vekto" --home "$@"

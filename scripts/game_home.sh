#!/usr/bin/env bash
# Builds (through setup.sh) and prepares the folder the game and the editor work in
# ($OVVEK_HOME, by default ~/.local/share/ovvek), then prints its path. The bundled worlds are
# copied in when they are missing; a copy that is already there is never overwritten.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" "$here/build" >&2
home=${OVVEK_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/ovvek}
mkdir -p "$home"
for world in "$here"/build/share/ovvek/*.OVV; do
  [ -e "$home/$(basename "$world")" ] || cp "$world" "$home/"
done
printf '%s\n' "$home"

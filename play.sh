#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game (e.g. --display=terminal).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" "$here/build"
exec "$here/build/apps/ovvek" "$@"

#!/usr/bin/env bash
# Installs what the web build needs, builds the game and the world editor as one web page and
# serves it on this computer: open http://localhost:8080/ (or the port given). The built folder
# (printed first) is the whole site: copy it to any static file server.
#
#   ./web.sh            build and serve on port 8080
#   ./web.sh 9000       on another port
#   ./web.sh --build    build only
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$("$here/scripts/web_build.sh")
echo "The page is built in $page"
[ "${1:-}" = "--build" ] && exit 0
port=${1:-8080}
echo "Serving it on http://localhost:$port/ (Ctrl+C ends)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"

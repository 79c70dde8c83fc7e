#!/usr/bin/env bash
# Builds the release game and runs it. Extra arguments go to the game (e.g. --headless).
#   ./run.sh --web [PORT]   builds the web page instead and serves it on 127.0.0.1 (port 8029
#                           by default); open the printed address in a browser.
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  port=${2:-8029}
  tools/install-deps.sh web
  HITCH_NATIVE_PRESET=release tools/web/build-site.sh
  echo "Hitch in a browser: http://127.0.0.1:${port}/  (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hitch
exec build/release/hitch "$@"

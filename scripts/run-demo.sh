#!/usr/bin/env bash
# The demo's run, shared by scripts/demo and the CTest demo run:
#   run-demo.sh BIN_DIR WORK_DIR [client options...]
# Packs content/demo into WORK_DIR/demo-data; packs the next content version (content/demo with
# content/demo-patch laid over it, one version number up) and the patch between the two into
# WORK_DIR/demo-update, with one single bundle of the content beside it; starts BIN_DIR/dev-server on
# loopback, on ports the system picks, as the update server serving that tree and as the game server
# (over TCP and over WebSocket); then runs BIN_DIR/client on the data folder, told the ports with
# --set demo.updateUrl=... --set demo.gamePort=... --set demo.wsPort=..., and the given client options.
# Writes nothing outside WORK_DIR (its two folders are made anew). dev-server is stopped on every way
# out and its log (WORK_DIR/demo-update/dev-server.log) is printed after the client's. Exits with the
# client's status, or 1 when the packing or the servers failed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: run-demo.sh BIN_DIR WORK_DIR [client options...]" >&2
  exit 2
fi
bin=$1
work=$2
shift 2

data="$work/demo-data"
update="$work/demo-update"
rm -rf "$data" "$update"
mkdir -p "$work"
"$bin/bundle-pack" "$root/content/demo" "$data"

# The next version: the same content with the patch's files laid over it, one version number up.
mkdir -p "$update/source"
cp -R "$root/content/demo/." "$update/source/"
cp -R "$root/content/demo-patch/." "$update/source/"
shipped=$(cut -d'&' -f2 "$data/StreamingAssets/Android/UpdateVersion.txt")
"$bin/bundle-pack" "$update/source" "$update/data" --version $((shipped + 1))
# The tree under the address the client builds: channel 0 and application version 902, as the demo's
# start scene authors them.
"$bin/bundle-pack" --patch "$data" "$update/data" "$update/server" --channel 0 --app-version 902
# One single bundle on the update server besides the patch, which the demo downloads by URL.
cp "$data/StreamingAssets/Android/AssetBundles/units/crystal" "$update/server/units-crystal.bundle"

log="$update/dev-server.log"
"$bin/dev-server" --update-root "$update/server" --game-port any --ws-port any 2>"$log" &
server=$!
stop_server() {
  kill "$server" 2>/dev/null || true
  wait "$server" 2>/dev/null || true
  cat "$log"
}
trap stop_server EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

for _ in $(seq 200); do
  grep -q '^dev-server: ready$' "$log" && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! grep -q '^dev-server: ready$' "$log"; then
  echo "run-demo: dev-server did not get ready" >&2
  exit 1
fi
update_port=$(sed -n 's/^dev-server: update server on 127\.0\.0\.1:\([0-9][0-9]*\) .*/\1/p' "$log")
game_port=$(sed -n 's/^dev-server: game server on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$log")
ws_port=$(sed -n 's/^dev-server: websocket server on 127\.0\.0\.1:\([0-9][0-9]*\)$/\1/p' "$log")
if [ -z "$update_port" ] || [ -z "$game_port" ] || [ -z "$ws_port" ]; then
  echo "run-demo: dev-server named no update, game or websocket port" >&2
  exit 1
fi

"$bin/client" --data "$data" --set "demo.updateUrl=http://127.0.0.1:$update_port" \
  --set "demo.gamePort=$game_port" --set "demo.wsPort=$ws_port" "$@"

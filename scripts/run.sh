#!/usr/bin/env bash
# Installs what is missing, builds, makes the demo game when it is not there yet, starts the
# local turn mailbox beside the viewer and opens the demo game's newest turn.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build
if ! ls demo/Turns/OV001D*A.OVT >/dev/null 2>&1; then
  mkdir -p demo
  build/tools/gen/ovgen demo demo
fi

# The local mailbox serves its own copy of the demo game to demo@orvanta.test over HTTPS on
# loopback, with a certificate for 127.0.0.1 that the viewer is told to trust.
server=demo/server
if ! ls "$server"/Turns/OV001D*A.OVT >/dev/null 2>&1; then
  mkdir -p "$server"
  build/tools/gen/ovgen demo "$server" >/dev/null
fi
if ! openssl x509 -checkend 86400 -noout -in "$server/cert.pem" >/dev/null 2>&1; then
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 \
    -keyout "$server/key.pem" -out "$server/cert.pem" -subj /CN=127.0.0.1 \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" >/dev/null 2>&1
fi
log="$server/mailboxd.log"
build/tools/mailboxd/mailboxd --folder "$server/Turns" --port 0 \
  --cert "$server/cert.pem" --key "$server/key.pem" >"$log" 2>&1 &
mailbox=$!
trap 'kill "$mailbox" 2>/dev/null || true; kill "${follow:-}" 2>/dev/null || true' EXIT
url=
for _ in $(seq 100); do
  url=$(sed -n 's/^mailboxd: listening on \(https:[^ ]*\).*/\1/p' "$log")
  [ -n "$url" ] && break
  kill -0 "$mailbox" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$url" ]; then
  printf '[Web]\nUrl=%s\nCaFile=%s\n' "$url" "$PWD/$server/cert.pem" >build/src/shell/orvanta-viewer.ini
  echo "Turn mailbox at $url: sign in as demo@orvanta.test with the code printed below."
  tail -n +2 -f "$log" &
  follow=$!
else
  echo "The local turn mailbox did not start (see $log); the viewer opens without it." >&2
fi

newest=$(ls demo/Turns/OV001D*P03A.OVT | sort | tail -n 1)
build/src/shell/orvanta-viewer demo "$newest"

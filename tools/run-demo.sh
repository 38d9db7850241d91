#!/usr/bin/env bash
# Runs the app against the demo school web service on loopback: starts the service with the
# demo student, points the app at it, and opens the app in a window when there is a display
# (or --window); otherwise plays play/tour.play headless and prints where its screenshots are.
# LUMORA_PLAY_SCRIPTS (paths, blank-separated) plays those instead, one after the other on the
# same app data folder, each into its own folder under LUMORA_TOUR_OUT (default out/tour).
# Every other option goes to the app (lumora-app run, or play for the tour: --size, --seed ...).
set -euo pipefail

usage() { echo "usage: tools/run-demo.sh BUILD_DIR [--window|--headless] [APP OPTIONS]" >&2; exit 2; }
[[ $# -ge 1 ]] || usage
BUILD=$(cd "$1" && pwd)
shift
MODE=auto
APP_OPTIONS=()
PLAY_OPTIONS=()
for arg in "$@"; do
  case "$arg" in
    --window|--headless) MODE=$arg ;;
    # Window-only switches mean nothing to the headless tour.
    --fullscreen|--software|--gpu) APP_OPTIONS+=("$arg") ;;
    *) APP_OPTIONS+=("$arg"); PLAY_OPTIONS+=("$arg") ;;
  esac
done

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
SERVER="$BUILD/tools/school-server/lumora-school-server"
APP="$BUILD/app/main/lumora-app"
for program in "$SERVER" "$APP"; do
  [[ -x "$program" ]] || { echo "run-demo: $program is not built" >&2; exit 1; }
done

# The demo student; the README gives the same pair.
DEMO_USER=demo
DEMO_PASSWORD=estrela76

WORK=$(mktemp -d -t lumora-demo.XXXXXX)
SCHOOL="$WORK/school"
SERVER_PID=""
stop_server() {
  if [[ -n "$SERVER_PID" ]]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap stop_server EXIT

mkdir -p "$SCHOOL"
"$SERVER" add-student --data "$SCHOOL" --user "$DEMO_USER" --password "$DEMO_PASSWORD" --books 76,73 >/dev/null
"$SERVER" serve --data "$SCHOOL" --port 0 >"$WORK/server.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 100); do
  [[ -s "$SCHOOL/port" ]] && break
  kill -0 "$SERVER_PID" 2>/dev/null || { cat "$WORK/server.log" >&2; echo "run-demo: the school service did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$SCHOOL/port" ]] || { echo "run-demo: the school service wrote no port" >&2; exit 1; }
PORT=$(cat "$SCHOOL/port")
CA=$("$SERVER" ca-path --data "$SCHOOL")

# No internet here: the probe asks the demo service itself. Its certificate names 127.0.0.1.
SETTINGS="$WORK/settings.json"
cat >"$SETTINGS" <<JSON
{"webService": {"host": "127.0.0.1", "port": $PORT},
 "probeUrl": "https://127.0.0.1:$PORT/",
 "caBundle": "$CA"}
JSON
echo "run-demo: school service on https://127.0.0.1:$PORT (user \"$DEMO_USER\", password \"$DEMO_PASSWORD\")"

if [[ "$MODE" == "--window" || ( "$MODE" == "auto" && -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ) ]]; then
  # The app keeps its own data folder between runs, so a child who logged in once goes straight
  # to the main menu next time (log off from the options box to see the login form again).
  "$APP" run --settings "$SETTINGS" ${APP_OPTIONS[@]+"${APP_OPTIONS[@]}"}
else
  OUT=${LUMORA_TOUR_OUT:-$ROOT/out/tour}
  rm -rf "$OUT"
  read -r -a SCRIPTS <<<"${LUMORA_PLAY_SCRIPTS:-$ROOT/play/tour.play}"
  for script in "${SCRIPTS[@]}"; do
    target="$OUT"
    [[ ${#SCRIPTS[@]} -gt 1 ]] && target="$OUT/$(basename "$script" .play)"
    if ! "$APP" play "$script" --out "$target" --settings "$SETTINGS" --data "$WORK/app" \
        ${PLAY_OPTIONS[@]+"${PLAY_OPTIONS[@]}"}; then
      echo "run-demo: $script failed; see $target/report.txt" >&2
      exit 1
    fi
  done
  echo "run-demo: screenshots and reports in $OUT"
fi

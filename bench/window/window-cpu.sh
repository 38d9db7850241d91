#!/usr/bin/env bash
# The CPU a scene costs in a window: starts a virtual X display, opens the app on the scene,
# lets it settle, then reports the app's CPU time over a number of seconds as a percentage of
# one core (user + system, every thread), with the frames it drew meanwhile when it logs them.
#
#   bench/window/window-cpu.sh [--app BIN] [--scene NAME] [--seconds N] [--settle N]
#                              [--screen WxH] [--runs N]
#
# Defaults: build/release/app/main/lumora-app, the animation sample, 10 s after 2 s of settling,
# a 1920x1080 display, 3 runs (the median is reported last).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
app=$root/build/release/app/main/lumora-app
scene=AmostraAnimacoes
seconds=10
settle=2
screen=1920x1080
runs=3
while [ $# -gt 0 ]; do
  case $1 in
    --app) app=$2 ;;
    --scene) scene=$2 ;;
    --seconds) seconds=$2 ;;
    --settle) settle=$2 ;;
    --screen) screen=$2 ;;
    --runs) runs=$2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

scratch=$(mktemp -d)
xvfb=""
appPid=""
cleanup() {
  [ -n "$appPid" ] && kill "$appPid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A display of our own: Xvfb picks a free number and writes it to the pipe.
exec {displayFd}<> <(:)
Xvfb -displayfd "$displayFd" -screen 0 "${screen}x24" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 -u "$displayFd" number
export DISPLAY=:$number

ticks=$(getconf CLK_TCK)
# utime + stime of the process, all threads, in clock ticks.
cpuTicks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

results=()
for run in $(seq "$runs"); do
  "$app" run --scene "$scene" --data "$scratch/data" --software >"$scratch/app.log" 2>&1 &
  appPid=$!
  sleep "$settle"
  if ! kill -0 "$appPid" 2>/dev/null; then
    echo "the app ended early:" >&2
    cat "$scratch/app.log" >&2
    exit 1
  fi
  before=$(cpuTicks "$appPid")
  started=$(date +%s.%N)
  sleep "$seconds"
  after=$(cpuTicks "$appPid")
  ended=$(date +%s.%N)
  kill "$appPid"
  wait "$appPid" 2>/dev/null || true
  appPid=""
  percent=$(awk -v a="$after" -v b="$before" -v t="$ticks" -v s="$started" -v e="$ended" \
    'BEGIN { printf "%.1f", 100 * (a - b) / t / (e - s) }')
  echo "run $run: $scene $percent % of a core over ${seconds} s"
  results+=("$percent")
done
median=$(printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
echo "median: $scene $median % of a core (display $screen, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg))"

#!/usr/bin/env bash
# Runs every fuzz target of BUILD_DIR for SECONDS each, seeded from the shipped files.
# New inputs stay in BUILD_DIR/corpus/<target> for the next run; a crash is written to
# BUILD_DIR/crashes/ and makes the script exit non-zero (after every target has had its turn).
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${1:?usage: fuzz.sh BUILD_DIR SECONDS}
SECONDS_EACH=${2:-60}
[[ "$SECONDS_EACH" =~ ^[0-9]+$ ]] || { echo "fuzz: SECONDS must be a whole number" >&2; exit 2; }

# seeds TARGET FILE...: the target's seed folder, filled afresh from the given files.
seeds() {
  local dir="$BUILD/seeds/$1"; shift
  rm -rf "$dir"
  mkdir -p "$dir"
  local n=0 file
  for file in "$@"; do
    [ -f "$file" ] && cp "$file" "$dir/$((n++))-$(basename "$file")"
  done
  echo "$dir"
}

json_files() { find "$@" -name '*.json' -type f | sort; }

failed=()
# run TARGET SEED_DIR [libFuzzer options...]
run() {
  local target=$1 seedDir=$2; shift 2
  local corpus="$BUILD/corpus/$target" log="$BUILD/logs/$target.log"
  mkdir -p "$corpus" "$BUILD/crashes" "$BUILD/logs"
  "$BUILD/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/crashes/$target-" "$@" "$corpus" "$seedDir" >"$log" 2>&1
  local status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  if [ $status -eq 0 ]; then
    echo "fuzz: $target: ${runs:-?} inputs in ${SECONDS_EACH} s, corpus $(ls "$corpus" | wc -l), no crash"
  else
    echo "fuzz: $target: FAILED after ${runs:-?} inputs (exit $status); see $log" >&2
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | head -5 >&2
    failed+=("$target")
  fi
}

JSON=(-dict="$ROOT/fuzz/json.dict" -max_len=131072)
run fuzz_answers "$ROOT/fuzz/seeds/answers" -max_len=4096
run fuzz_school_requests "$ROOT/fuzz/seeds/requests" -max_len=4096
run fuzz_scene_loader "$(seeds scene_loader $(json_files "$ROOT/content/scenes" "$ROOT/content/resources"))" "${JSON[@]}"
run fuzz_pixel_table "$(seeds pixel_table "$ROOT/content/data/PixelFiguras.json")" "${JSON[@]}"
run fuzz_settings "$(seeds settings "$ROOT/content/settings.json")" "${JSON[@]}"
# Each rejected number costs an exception: shorter scripts keep the executions coming.
run fuzz_play_script "$(seeds play_script "$ROOT"/play/*.play "$ROOT"/tests/app/scenarios/*.play)" -max_len=4096
# The small shipped pictures: the decoder's quick path and the general one both get inputs.
run fuzz_png_decode "$(seeds png_decode $(find "$ROOT/content" "$ROOT/packaging" -name '*.png' -size -6k -type f | sort))" -max_len=8192

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: crashes in ${failed[*]}; inputs in $BUILD/crashes/" >&2
  exit 1
fi

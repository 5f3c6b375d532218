#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR for SECONDS each, seeded from
# fuzz/corpus/TARGET where such a folder exists. A failing target prints
# its report and the input that made it fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-20}
shopt -s nullglob
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  work=$(mktemp -d)
  mkdir "$work/corpus"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  echo "-- $name (${seconds}s)"
  if "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/" "$work/corpus" "${seeds[@]}" > "$work/log" 2>&1; then
    tail -n 1 "$work/log"
    rm -rf "$work"
  else
    grep -v '^#[0-9]' "$work/log" | tail -n 60
    echo "fuzz target $name failed; its input is kept in $work" >&2
    exit 1
  fi
done

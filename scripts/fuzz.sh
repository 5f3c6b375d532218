#!/usr/bin/env bash
# Runs every fuzz target in BUILD_DIR for SECONDS each, starting from its
# seed inputs in fuzz/corpus/TARGET (every target has them, so that a short
# run starts from real inputs). A failing target prints its report and the
# input that made it fail.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-20}
shopt -s nullglob
for source in "$root"/fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  seeds=$root/fuzz/corpus/$name
  if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
    echo "fuzz target $name has no seed inputs in fuzz/corpus/$name" >&2
    exit 1
  fi
  work=$(mktemp -d)
  mkdir "$work/corpus"
  echo "-- $name (${seconds}s)"
  if "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/" "$work/corpus" "$seeds" > "$work/log" 2>&1; then
    grep '^#[0-9].*cov:' "$work/log" | tail -n 1  # the edges reached
    tail -n 1 "$work/log"
    rm -rf "$work"
  else
    grep -v '^#[0-9]' "$work/log" | tail -n 60
    echo "fuzz target $name failed; its input is kept in $work" >&2
    exit 1
  fi
done

#!/usr/bin/env bash
# Builds and runs every test: the normal build, the same tests under the
# address and undefined-behaviour sanitizers, the terminal tests in tmux,
# and short bounded runs of the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests
jobs=$(nproc)

echo "== build and test"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure --no-tests=error -j "$jobs"

echo "== sanitizer build (address, undefined)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEVERDECK_SANITIZE=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure --no-tests=error -j "$jobs" -LE terminal

echo "== fuzz targets (bounded runs)"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DEVERDECK_FUZZ=ON -DEVERDECK_TESTS=OFF -DEVERDECK_BENCH=OFF >/dev/null
cmake --build "$root/build-fuzz" -j "$jobs"
"$root/scripts/fuzz.sh" "$root/build-fuzz" 20
echo "All tests passed."

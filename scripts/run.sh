#!/usr/bin/env bash
# Builds Everdeck and runs it on fresh copies of the bundled sample card
# files, so the samples themselves stay clean. Arguments go to everdeck;
# with none, it opens PHONE.EDK.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target everdeck make_samples >/dev/null
scratch="$root/scratch"
mkdir -p "$scratch"
cp "$root"/examples/*.EDK "$scratch"/
cd "$scratch"
if [ $# -eq 0 ]; then set -- PHONE; fi
exec "$root/build/everdeck" "$@"

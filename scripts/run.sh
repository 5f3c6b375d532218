#!/usr/bin/env bash
# Builds Everdeck and runs it in scratch/ on copies of the bundled sample
# card files, so the samples themselves stay clean. A sample is copied only
# when scratch/ does not have it yet, so cards saved there are kept from run
# to run; --fresh (as the first argument) copies every sample anew.
# The other arguments go to everdeck; with none, it opens PHONE.EDK.
# It says what it does at each step: the first build takes a while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fresh=false
if [ "${1-}" = --fresh ]; then
  fresh=true
  shift
fi
say() { echo "run.sh: $*"; }
say "checking the packages that building and running need"
"$root/scripts/setup.sh"
say "configuring the build in build/"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
say "building everdeck (about 20 s the first time, a moment after that)"
cmake --build "$root/build" --target everdeck make_samples >/dev/null
scratch="$root/scratch"
mkdir -p "$scratch"
for sample in "$root"/examples/*.EDK; do
  copy="$scratch/$(basename "$sample")"
  if $fresh || [ ! -e "$copy" ]; then cp "$sample" "$copy"; fi
done
cd "$scratch"
if [ $# -eq 0 ]; then set -- PHONE; fi
say "starting everdeck $* in scratch/"
exec "$root/build/everdeck" "$@"

#!/usr/bin/env bash
# Runs of the real binary beside each other in one directory, killed, and on
# a full disk: two imports at once each give the file that one alone gives,
# and what a killed or failed run leaves is gone after the next run, while
# the card files stay whole.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

fail() {
  echo "FAIL: $*" >&2
  ls -la >&2
  exit 1
}

# ROWS rows of four columns, each name once, in scrambled order.
rows() {
  python3 - "$1" "$2" <<'EOF'
import sys
count, name = int(sys.argv[1]), sys.argv[2]
print("Name,Street,City,Note", end="\r\n")
for i in range(count):
    print(f"{name} {i * 7919 % count:06d},{i} Long Street Name Avenue,Some City Of Places,note {i} of {name}", end="\r\n")
EOF
}

# Utility files of this program, and the records of its runs.
utility_files() { find . -maxdepth 1 \( -name '*.$$$' -o -name '.everdeck-run.*' \) -printf '%f\n'; }
no_utility_files() { [ -z "$(utility_files)" ]; }

rows 100000 Apex >a.csv
rows 100000 Alpha >a0.csv
rows 1500 Bold >b.csv
rows 1500 Beta >b0.csv
"$EVERDECK" import A0 a0.csv
"$EVERDECK" import B0 b0.csv

# What each import gives alone, one after the other.
mkdir alone
cp A0.EDK alone/A.EDK
cp B0.EDK alone/B.EDK
(cd alone && "$EVERDECK" import A ../a.csv && "$EVERDECK" import B ../b.csv)

# The small import runs while the large one is in its merge: both use
# utility files of the same names at the same time.
for try in 1 2 3; do
  cp A0.EDK A.EDK
  cp B0.EDK B.EDK
  "$EVERDECK" import A a.csv &
  large=$!
  while [ ! -e '$SRTTMP$.$$$' ] && kill -0 "$large" 2>/dev/null; do :; done
  "$EVERDECK" import B b.csv || fail "the small import, try $try: status $?"
  wait "$large" || fail "the large import, try $try: status $?"
  cmp A.EDK alone/A.EDK || fail "try $try: A is not what the import alone gives"
  cmp B.EDK alone/B.EDK || fail "try $try: B is not what the import alone gives"
  no_utility_files || fail "try $try: utility files left: $(utility_files)"
done
rm A.* B.*

# Killed at the moment NAME appears (tried again when the run had gone
# past it): what it leaves must be gone after the next run of the card
# file, which is an export here.
kill_when_there() {
  local name=$1
  shift
  for _ in 1 2 3 4 5; do
    "$EVERDECK" "$@" &
    local run=$!
    while [ ! -e "$name" ] && kill -0 "$run" 2>/dev/null; do :; done
    kill -9 "$run" 2>/dev/null || true
    wait "$run" 2>/dev/null || true
    [ -e "$name" ] && return 0
  done
  fail "never killed with $name there"
}

cp A0.EDK A.EDK
kill_when_there 'TMP3.$$$' import A a.csv
[ "$(utility_files | wc -l)" -ge 4 ] || fail "a killed import in its sort left only: $(utility_files)"
"$EVERDECK" export A >/dev/null
no_utility_files || fail "after a killed import: $(utility_files)"
cmp A.EDK A0.EDK || fail "a killed import changed A"

kill_when_there 'NEWF.$$$' import newf a.csv
rm -f NEWF.EDK  # the file when the kill came after it was complete
status=0
"$EVERDECK" export newf >/dev/null 2>&1 || status=$?
[ "$status" = 3 ] || fail "an export of a card file never made: status $status"
no_utility_files || fail "after a killed import into a new file: $(utility_files)"

# On a full disk (here a limit on the size of a file) an import ends with
# status 4 and takes its utility files with it.
for card_file in A NEWF; do
  status=0
  (trap '' XFSZ && ulimit -f 4000 && exec "$EVERDECK" import "$card_file" a.csv) 2>err || status=$?
  [ "$status" = 4 ] || fail "$card_file on a full disk: status $status, $(cat err)"
  no_utility_files || fail "$card_file on a full disk left: $(utility_files)"
done
cmp A.EDK A0.EDK || fail "a failed import changed A"
[ ! -e NEWF.EDK ] || fail "a failed import made NEWF"
echo "runs side by side: all checks passed"

#!/usr/bin/env bash
# export --output takes its name only when the output is whole: a full
# disk or a kill leaves the old output as it was, and nothing beside it;
# an output never takes the place of a card file.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

no_leftover() {
  local left
  left=$(find . -name '.out.csv.*')
  [ -z "$left" ] || fail "$1: left $left"
}

# A card file of 20,000 cards, and an output of it from before.
{
  echo Name
  for i in $(seq 1 20000); do echo "Person $i"; done
} >many.csv
"$EVERDECK" import many many.csv
printf 'Name\r\nOld Output\r\n' >out.csv
cp out.csv before.csv
chmod 640 out.csv

# A full disk (a file-size limit; the signal it sends is ignored, so the
# write fails as on a full disk).
status=0
(trap '' XFSZ; ulimit -f 64; exec "$EVERDECK" export many --output out.csv) 2>err || status=$?
[ "$status" = 4 ] || fail "full disk: status $status, $(cat err)"
[ "$(cat err)" = "everdeck: cannot write out.csv: File too large" ] || fail "full disk: $(cat err)"
cmp out.csv before.csv || fail "the old output was changed by a failed export"
no_leftover "full disk"
status=0
(trap '' XFSZ; ulimit -f 64; exec "$EVERDECK" export many) >/dev/full 2>err || status=$?
[ "$status" = 4 ] && [ "$(cat err)" = "everdeck: cannot write standard output: No space left on device" ] ||
  fail "full standard output: status $status, $(cat err)"

# Killed at any moment: the output is the old one or the whole new one.
"$EVERDECK" export many --output whole.csv
for delay in 0.005 0.02 0.05 0.1; do
  cp before.csv out.csv
  "$EVERDECK" export many --output out.csv &
  sleep "$delay"
  kill -9 $! 2>/dev/null || true
  wait $! 2>/dev/null || true
  cmp -s out.csv before.csv || cmp -s out.csv whole.csv || fail "killed after $delay s: a partial output"
done
find . -name '.out.csv.*' -delete

# A complete export replaces the old output and keeps its permissions.
cp before.csv out.csv
chmod 640 out.csv
"$EVERDECK" export many --output out.csv
cmp out.csv whole.csv || fail "the output is not the export"
[ "$(stat -c %a out.csv)" = 640 ] || fail "the permissions of the output changed: $(stat -c %a out.csv)"
no_leftover "complete export"
# A link to the output stays a link; the file it leads to is replaced.
ln -s out.csv link.csv
"$EVERDECK" export many --format json --output link.csv
[ -L link.csv ] || fail "the link was replaced"
head -c 1 out.csv | grep -q '{' || fail "the file behind the link was not written"

# Never over a card file, under any name.
"$EVERDECK" import other many.csv
cp OTHER.EDK other.before
status=0
"$EVERDECK" export many --output OTHER.EDK 2>err || status=$?
[ "$status" = 1 ] && [ "$(cat err)" = "everdeck: cannot write OTHER.EDK: it is a card file" ] ||
  fail "over a card file: status $status, $(cat err)"
cmp OTHER.EDK other.before || fail "the card file was changed"
"$EVERDECK" export many --output /dev/null || fail "an output to /dev/null failed"
echo "export --output: all checks passed"

#!/usr/bin/env bash
# export and import as a script runs them: no terminal, pipes both ways,
# messages on standard error with the exit statuses; the vCard of a few
# Name cards against the hand-checked names.vcf, read back by an
# address-book library that is not ours.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

input=$DATA/names.csv run import names - --type name
[ "$status" = 0 ] && [ -z "$out$err" ] || fail "import from a pipe: status $status, $err"
"$EVERDECK" export names --format vcard </dev/null | cmp - "$DATA/names.vcf" || fail "the vCard differs from names.vcf"
"$EVERDECK" export names --output names.vcf
/usr/bin/python3 "$DATA/read_vcards.py" names.vcf "$DATA/names.csv" >/dev/null || fail "the vCard reader disagrees"

# One card file through a pipe into another: the same CSV comes out.
"$EVERDECK" export names | "$EVERDECK" import copy - --type name || fail "export | import: status $?"
cmp <("$EVERDECK" export names) <("$EVERDECK" export copy) || fail "the copy exports other cards"

# Rows into an existing file: added in order, the old version kept.
cp NAMES.EDK before.edk
printf 'Name\r\nZoe Young\r\n' >more.csv
run import names more.csv
[ "$status" = 0 ] && [ -z "$out$err" ] || fail "import into an existing file: status $status, $err"
cmp NAMES.BAK before.edk || fail "the backup is not the version before the import"
[ "$("$EVERDECK" export names | tail -n 1 | cut -d, -f1)" = "Zoe Young" ] || fail "Zoe Young is not the last card"

# Faults: the status, one message on standard error, nothing on standard output.
printf 'Name\r\nJos\xe9\r\n' >bad.csv
run import other bad.csv
[ "$status" = 1 ] && [ -z "$out" ] || fail "bad input: status $status, out: $out"
[ "$err" = "everdeck: bad.csv, line 2, column 4: invalid UTF-8
everdeck: the file is not all UTF-8: convert it first (for one, iconv -f WINDOWS-1252 -t UTF-8)" ] || fail "bad input: $err"
[ ! -e OTHER.EDK ] || fail "a card file was made of bad input"
run export nothing
[ "$status" = 3 ] && [ "$err" = "everdeck: cannot open the card file C:\\NOTHING.EDK" ] || fail "no file: $status $err"
run export
[ "$status" = 2 ] || fail "export without a name: status $status"
[[ "$err" == "everdeck: export: needs one card file"$'\n'"Usage: everdeck "* ]] || fail "usage: $err"
run import names names.vcf --format xml
[ "$status" = 2 ] && [[ "$err" == "everdeck: import: --format takes csv, json, vcard, not 'xml'"* ]] || fail "$err"
# Memory that runs out is status 5 with the program's message (not under
# the sanitizers, which need the address space for themselves).
if ! grep -q __asan_init "$EVERDECK"; then
  { echo Name; head -c 80000000 /dev/zero | tr '\0' a; } >huge.csv
  status=0
  (ulimit -v 60000; exec "$EVERDECK" import big huge.csv) 2>err || status=$?
  [ "$status" = 5 ] && [ "$(cat err)" = "everdeck: Insufficient memory" ] || fail "out of memory: $status $(cat err)"
  [ ! -e BIG.EDK ] || fail "a card file was made without memory"
fi
echo "export and import: all checks passed"

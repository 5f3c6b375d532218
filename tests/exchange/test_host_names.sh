#!/usr/bin/env bash
# Host file names that are not DOS names through every command: each one
# reads or writes its own file under its alias (long, dotted, mixed case,
# the second of two spellings, a name whose cut form is another file, a
# hidden name without an extension as git's), or is refused; no other file
# is ever read or written.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

# One card file per host name, its one card named after the file.
declare -A first=(
  [CONTACTS.EDK]=Short [contacts-home.edk]=Home [Contacts-Work.EDK]=Work [phone.book.edk]=Dotted
  [NOTES.EDK]=Upper [notes.edk]=Lower [.merge_file_Ab12Cd]=Hidden
)
mkdir made
for host in "${!first[@]}"; do
  printf 'Name\n%-10s\n' "${first[$host]}" >one.csv  # one outline for all: lines of 10
  (cd made && "$EVERDECK" import new ../one.csv && mv NEW.EDK "../$host")
done
rm one.csv
snapshot() { for f in *.* .merge_file_*; do printf '%s %s\n' "$f" "$(md5sum <"$f")"; done; }
before=$(snapshot)

while read -r given expected; do
  out=$("$EVERDECK" export "$given" --format text) || fail "export $given: status $?"
  [ "$out" = "Name: $expected" ] || fail "export $given gave $out"
  out=$("$EVERDECK" query "$given" "$expected") || fail "query $given: status $?"
  [ "$out" = "Name: $expected" ] || fail "query $given gave $out"
  out=$("$EVERDECK" export "$PWD/$given" --format text) || fail "export $PWD/$given: status $?"
  [ "$out" = "Name: $expected" ] || fail "export $PWD/$given gave $out"
done <<'NAMES'
contacts-home.edk Home
contacts-home Home
CONTACTS-HOME.EDK Home
Contacts-Work.EDK Work
phone.book.edk Dotted
notes.edk Lower
NOTES.EDK Upper
notes Upper
contacts Short
.merge_file_Ab12Cd Hidden
NAMES
[ "$(snapshot)" = "$before" ] || fail "reading changed a file"

# A name that is no DOS name and names no file, whose cut form is another
# file: refused, nothing made.
for command in "export contacts-hom.edk" "query contacts-hom.edk x"; do
  status=0
  err=$("$EVERDECK" $command 2>&1 >/dev/null) || status=$?
  [ "$status" = 3 ] && [ "$err" = "everdeck: contacts-hom.edk names no file and is not a DOS name" ] ||
    fail "$command: $status $err"
done
printf 'Name\nX\n' >"$WORK/made/x.csv"
status=0
err=$("$EVERDECK" import contacts-new.edk made/x.csv 2>&1) || status=$?
[ "$status" = 4 ] && [ "$err" = "everdeck: contacts-new.edk names no file and is not a DOS name" ] || fail "import: $status $err"
rm made/x.csv
[ "$(snapshot)" = "$before" ] || fail "a refused name changed a file: $(diff <(echo "$before") <(snapshot))"

# Writing: an import into a long name changes that file alone (its backup
# gets the alias's name), and so does a merge into git's hidden name.
printf 'Name\nHome 2\n' >"$WORK/made/more.csv"
"$EVERDECK" import contacts-home.edk made/more.csv
[ "$("$EVERDECK" export contacts-home.edk --format text)" = $'Name: Home\n\nName: Home 2' ] || fail "import"
cp CONTAC~2.BAK backup.edk
[ "$("$EVERDECK" export backup --format text)" = "Name: Home" ] || fail "the backup"
rm backup.edk
: >base.edk  # git's base when both sides added the file
"$EVERDECK" merge-file .merge_file_Ab12Cd base.edk contacts-home.edk || fail "merge-file: status $?"
[ "$("$EVERDECK" export .merge_file_Ab12Cd --format text)" = $'Name: Hidden\n\nName: Home\n\nName: Home 2' ] ||
  fail "merge-file: $("$EVERDECK" export .merge_file_Ab12Cd --format text)"
rm base.edk CONTAC~2.BAK
for host in CONTACTS.EDK Contacts-Work.EDK phone.book.edk NOTES.EDK notes.edk; do
  grep -q "^$host $(md5sum <"$host")\$" <<<"$before" || fail "$host was changed"
done
[ "$(ls -A | sort | tr '\n' ' ')" = ".merge_file_Ab12Cd CONTACTS.EDK Contacts-Work.EDK NOTES.EDK contacts-home.edk made notes.edk phone.book.edk " ] ||
  fail "files left: $(ls -A)"
echo "host names: all checks passed"

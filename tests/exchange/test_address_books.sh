#!/usr/bin/env bash
# The exports people bring, in the shapes real programs write them (made-up
# people): Google Contacts, Outlook and Thunderbird CSV; vCard 2.1 from a
# phone, 3.0 with a photo, 4.0 from a CardDAV server; names in many
# scripts; a CSV without a header row. Each into a new file and into a copy
# of the sample Name file, against the hand-checked cards in
# fixtures/expected; each refusal with its message and the card file and
# its backup unchanged; the vCard round trip; the vCards of imported cards
# read back by an address-book library that is not ours.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

FIXTURES=$DATA/fixtures
SAMPLE=$SOURCE_DIR/examples/PHONE.EDK

cp "$SAMPLE" PHONE.EDK
"$EVERDECK" export phone >phone.csv

# A fixture into a new file, and into a copy of PHONE.EDK: the cards it
# adds there (the CSV rows that PHONE.EDK did not have).
imported=()
declare -A new_file  # each fixture's new card file, under a DOS name
import_both() {
  local name=$1 file=$FIXTURES/$2
  shift 2
  new_file[$name]=new${#imported[@]}
  run import "${new_file[$name]}" "$file" "$@"
  [ "$status" = 0 ] || fail "$file into a new file: status $status, $err"
  "$EVERDECK" export "${new_file[$name]}" | cmp - "$FIXTURES/expected/$name.new.csv" || fail "$file: the new file's cards differ"
  cp "$SAMPLE" COPY.EDK
  run import copy "$file" "$@"
  [ "$status" = 0 ] || fail "$file into PHONE.EDK: status $status, $err"
  "$EVERDECK" export copy | grep -vxF -f phone.csv | cmp - "$FIXTURES/expected/$name.phone.csv" ||
    fail "$file: the cards added to PHONE.EDK differ"
  cmp COPY.BAK "$SAMPLE" || fail "$file: the backup is not the sample"
  rm -f COPY.EDK COPY.BAK
  imported+=("$name")
}
import_both google google.csv --transliterate
import_both outlook outlook.csv
import_both thunderbird thunderbird.csv
import_both phone21 phone21.vcf --transliterate
import_both apple30 apple30.vcf
import_both carddav40 carddav40.vcf
import_both scripts scripts.csv --transliterate --map Name=Name --map "Address 2=City" --map Notes=Notes

# Names in other scripts: refused value by value without --transliterate,
# given nearest forms with it, and said so.
run import scripts "$FIXTURES/scripts.csv"
[ "$status" = 1 ] && [ ! -e SCRIPTS.EDK ] || fail "scripts: status $status"
grep -qxF 'everdeck: '"$FIXTURES"'/scripts.csv, line 3, column 11: the character "ő" (U+0151) is not in code page 437' err ||
  fail "scripts: $err"
grep -qx 'everdeck: --transliterate gives each such character its nearest form' err || fail "scripts: no advice: $err"
run import scripts "$FIXTURES/scripts.csv" --transliterate
[ "$status" = 0 ] && [[ "$err" == "everdeck: 15 values were given nearest forms in code page 437:"* ]] ||
  fail "transliterated: $status $err"

# Twenty-five bad values: twenty of them by their place, then a count.
{
  echo Name
  for i in $(seq 1 25); do echo "Łucja $i"; done
} >many.csv
run import many many.csv
[ "$status" = 1 ] && [ "$(grep -c 'column 1: the character "Ł"' err)" = 20 ] || fail "many: $err"
grep -qx 'everdeck: \.\.\. and 5 more values the cards cannot hold' err || fail "many: no count: $err"

# The first row of data is no header; --map numbers the columns.
run import people "$FIXTURES/headerless.csv"
[ "$status" = 1 ] && [ ! -e PEOPLE.EDK ] || fail "headerless: status $status"
[ "$err" = "everdeck: $FIXTURES/headerless.csv, line 1, column 17: the first row holds data, not column names (\"0117 496 0021\"): --map LINE=NUMBER reads a file without a header row (--map Name=1)" ] ||
  fail "headerless: $err"
run import people "$FIXTURES/headerless.csv" --map Name=1 --map Phone=2 --map E-mail=3 --dry-run
[ "$status" = 0 ] && [ ! -e PEOPLE.EDK ] || fail "dry run: status $status, $err"
[ "$out" = "would make C:\\PEOPLE.EDK, a subject file of 2 cards with the lines Name, Phone, E-mail
  Amelia Hartwell
  Benjamin O'Rourke" ] || fail "dry run: $out"
cp "$SAMPLE" COPY.EDK
run import copy "$FIXTURES/headerless.csv" --map Name=1 --map "bus. phone=2" --map Notes=3
[ "$status" = 0 ] || fail "headerless into PHONE.EDK: $err"
[ "$("$EVERDECK" export copy | grep -vxF -f phone.csv | head -n 1)" = $'Amelia Hartwell,,,,,,0117 496 0021,,amelia@example.org,,,,,,,\r' ] ||
  fail "headerless into PHONE.EDK: the card differs"
rm -f COPY.EDK COPY.BAK

# Refusals: status 1, one message, the card file and its backup as they were.
cp "$SAMPLE" PHONE.EDK
cp "$SAMPLE" PHONE.BAK
printf 'PK\003\004 a spreadsheet' >book.xlsx
cp "$FIXTURES/apple30.vcf" cards.csv
cp "$FIXTURES/google.csv" google.vcf
refusals=(
  "cards.csv|everdeck: cards.csv: the file holds vCards, not CSV (--format vcard reads it)"
  "google.vcf|everdeck: google.vcf: the file holds no vCard: its first line is not BEGIN:VCARD"
  "book.xlsx|everdeck: book.xlsx: the file is not text (a spreadsheet, an archive or another binary file): save it as CSV first"
  "$FIXTURES/outlook.csv --map Name=Nom|everdeck: --map Name=Nom: the file has no column \"Nom\""
  "$FIXTURES/outlook.csv --map Nom=Company|everdeck: --map Nom=Company: the card file has no line \"Nom\""
)
for entry in "${refusals[@]}"; do
  arguments=${entry%%|*}
  # shellcheck disable=SC2086
  run import phone $arguments
  [ "$status" = 1 ] && [ "$err" = "${entry#*|}" ] || fail "$arguments: status $status, $err"
  cmp PHONE.EDK "$SAMPLE" && cmp PHONE.BAK "$SAMPLE" || fail "$arguments: the card file or its backup changed"
done
run import phone "$FIXTURES/apple30.vcf" --map Name=1
[ "$status" = 2 ] && [[ "$err" == "everdeck: import: --map is for CSV and JSON"* ]] || fail "--map with vCard: $err"

# A file without a known extension is read as what it holds.
cp "$FIXTURES/carddav40.vcf" contacts
run import fromvcf contacts
[ "$status" = 0 ] && [ "$("$EVERDECK" export fromvcf | sed -n 2p | cut -d, -f1)" = "Nadia Petrova" ] || fail "contacts: $err"

# Round trip: the cards of every new file above go out as vCards and come
# back the same, into a new file and into a file of the CSV's own outline.
# The card file's header alone: an empty file of the same outline.
empty_copy() {
  local size
  size=$(od -An -tu2 -j1 -N2 "$1" | tr -d ' ')
  [ "$size" -ge 510 ] || size=510
  head -c "$size" "$1" >"$2"
}
for name in "${imported[@]}"; do
  [ "$name" != scripts ] || continue  # not a Name file's outline: below, into its own
  "$EVERDECK" export "${new_file[$name]}" --output "$name.vcf"
  run import "again${new_file[$name]#new}" "$name.vcf"
  [ "$status" = 0 ] || fail "$name.vcf: $err"
  cmp <("$EVERDECK" export "${new_file[$name]}") <("$EVERDECK" export "again${new_file[$name]#new}") || fail "$name: the round trip changed cards"
  /usr/bin/python3 -c 'import sys, vobject; list(vobject.readComponents(open(sys.argv[1], encoding="utf-8").read()))' \
    "$name.vcf" || fail "$name.vcf: the vCard reader refuses it"
done
"$EVERDECK" import names "$DATA/names.csv" --type name
for name in names scripts; do  # outlines of their own
  empty_copy "${name^^}.EDK" EMPTY.EDK
  "$EVERDECK" export "$name" --format vcard | "$EVERDECK" import empty - --format vcard
  cmp <("$EVERDECK" export "$name") <("$EVERDECK" export empty) || fail "$name: the round trip changed cards"
  rm -f EMPTY.EDK EMPTY.BAK
done
echo "address books: all checks passed"

#!/usr/bin/env bash
# everdeck query as a script and a mail program run it: the text found as
# the search finds it (case not counting unless --match-case), every
# format, the mail programs' query format strictly, and the statuses.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

cat >cards.csv <<'CSV'
Name,E-mail,Phone,Notes
Anna Weiss,anna@example.org,555-1234,"work a.weiss@work.example.com, anna@example.org."
Bob Müller,,555-9999,no mail here
Carl Weissmann,<carl@weiss.example>,,
CSV
"$EVERDECK" import phone cards.csv --type name

run query phone WEISS
[ "$status" = 0 ] && [ -z "$err" ] || fail "text: status $status, $err"
[ "$out" = "Name: Anna Weiss; E-mail: anna@example.org; Phone: 555-1234; Notes: work a.weiss@work.example.com, anna@example.org.
Name: Carl Weissmann; E-mail: <carl@weiss.example>" ] || fail "text: $out"

run query phone weiss --format mutt
[ "$status" = 0 ] || fail "mutt: status $status"
expected=$(printf '3 addresses found\nanna@example.org\tAnna Weiss\tE-mail\na.weiss@work.example.com\tAnna Weiss\tNotes\ncarl@weiss.example\tCarl Weissmann\tE-mail')
[ "$out" = "$expected" ] || fail "mutt: $out"

# aerc takes every line for an address: no first line.
run query phone weiss --format aerc
[ "$status" = 0 ] && [ "$out" = "$(printf '%s\n' "$expected" | tail -n +2)" ] || fail "aerc: $status $out"
run query phone nobody --format aerc
[ "$status" = 1 ] && [ -z "$out$err" ] || fail "aerc, nothing: $status $out $err"

# A card that holds the text but no address, and a text on no card: status
# 1, the first line says so.
for text in müller nobody; do
  run query phone "$text" --format mutt
  [ "$status" = 1 ] && [ "$out" = "No address found" ] && [ -z "$err" ] || fail "mutt, $text: $status $out $err"
done
run query phone WEISS --match-case
[ "$status" = 1 ] && [ -z "$out" ] || fail "--match-case: status $status, $out"
run query phone Weiss --match-case --format csv
[ "$status" = 0 ] && [ "$(printf '%s\n' "$out" | wc -l)" = 3 ] || fail "csv: $status $out"
[ "$(printf '%s\n' "$out" | head -n 1)" = $'Name,E-mail,Phone,Notes\r' ] || fail "csv header: $out"
# The text goes into code page 437 as typed text does: composed (u and a
# combining diaeresis are ü), a character the code page lacks in its
# nearest form (ű is ü).
for text in "$(printf 'bob mu\xcc\x88ller')" "$(printf 'bob m\xc5\xb1ller')"; do
  run query phone "$text"
  [ "$status" = 0 ] && [[ "$out" == "Name: Bob Müller;"* ]] || fail "$text: $status $out"
done
run query phone 555-9999 --format json
[ "$status" = 0 ] && [[ "$out" == *'"Name": "Bob Müller"'* ]] && [[ "$out" != *Weiss* ]] || fail "json: $out"
run query phone "$(printf '\xf0\x9f\x98\x80')"  # a character with no form in code page 437 is on no card
[ "$status" = 1 ] && [ -z "$out$err" ] || fail "no code page character: $status $out $err"

# Usage and a missing file.
run query phone
[ "$status" = 2 ] && [[ "$err" == "everdeck: query: needs a card file and the text to find"* ]] || fail "usage: $err"
run query phone x --format vcard
[ "$status" = 2 ] || fail "--format vcard: $status"
run query nothing x --format mutt
[ "$status" = 3 ] && [ -z "$out" ] && [ "$err" = "everdeck: cannot open the card file C:\\NOTHING.EDK" ] || fail "$err"
echo "query: all checks passed"

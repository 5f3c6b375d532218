#!/usr/bin/env bash
# "export" and "import" are commands only as the first argument: after "--"
# (or in capitals) they name card files, which open on the terminal as
# before; and a file imported from CSV opens on the card form.
source "$(dirname "$0")/lib.sh"

copy_samples
cp "$WORK/PHONE.EDK" "$WORK/EXPORT.EDK"
start_everdeck -- export
wait_for "File: C:\\EXPORT.EDK"
[[ "$(pane_row 23)" == *"Card: 1"*"Type: Name"* ]] || fail "status row: $(pane_row 23)"
keys q
wait_for_exit
tmx kill-session -t "$SESSION"
rm -f "$WORK/exit-code"

printf 'Title,Author\r\nDubliners,James Joyce\r\n' >"$WORK/books.csv"
(cd "$WORK" && "$EVERDECK" import READING books.csv) || fail "import: status $?"
start_everdeck reading
wait_for "File: C:\\READING.EDK"
pane | grep -qF "Type: Subject" || fail "no Subject file"
pane | grep -qF "    Title    │Dubliners" || fail "the card: $(pane)"
pane | grep -qF "    Author   │James Joyce" || fail "the card: $(pane)"
keys q
wait_for_exit
echo "ok"

#!/usr/bin/env bash
# Opens a sample card file, pages with PgDn and End, and reads the pane.
source "$(dirname "$0")/lib.sh"

copy_samples
start_everdeck phone
wait_for "File: C:\\PHONE.EDK"
[[ "$(pane_row 23)" == *"Card: 1"*"Type: Name"* ]] || fail "status row: $(pane_row 23)"
[[ "$(pane_row 3)" == *"│     Name    │"* || "$(pane_row 3)" == *"║     Name    │"* ]] || fail "label row: $(pane_row 3)"
keys PageDown
wait_for "Card: 2"
keys End
past_card_2() { [[ "$(pane_row 23)" =~ Card:\ ([0-9]+) ]] && [ "${BASH_REMATCH[1]}" -gt 2 ]; }
wait_until "End shows a card past card 2" past_card_2
last=$(pane_row 23)
[[ "$last" =~ Card:\ ([0-9]+) ]] || fail "no card number: $last"
[ "${BASH_REMATCH[1]}" -gt 2 ] || fail "End did not reach the last card: $last"
keys PageDown
wait_for "Card: 1 "
keys q
wait_for_exit
echo "ok"

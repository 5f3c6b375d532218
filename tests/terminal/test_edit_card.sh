#!/usr/bin/env bash
# Edits the first card of a sample file with typed text, a Ctrl key and an
# Alt key, and reads the card back from the pane.
source "$(dirname "$0")/lib.sh"

today=$(LC_ALL=C date +%d-%b-%Y)

copy_samples
start_everdeck phone
wait_for "File: C:\\PHONE.EDK"
keys E
wait_for "Line Insert On"
keys C-y                # the first line becomes blank
keys -l "Zed abc"
keys Home C-t           # deletes the word at the cursor
keys End Space M-d      # the date at the cursor
wait_for "$today"
row=$(pane_row 3)
[[ "$row" == *"│ abc $today "* ]] || fail "first card line: $row"
[[ "$(pane_row 24)" == *"F2=Save    F10=Delete    Line Insert On    Esc=Quit"* ]] || fail "keys row: $(pane_row 24)"
keys Escape
wait_for "E=edit"
keys q                  # the edits were not saved: Q asks first
wait_for "The card has changed. Save it (Y/N)?"
keys n
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
echo "ok"

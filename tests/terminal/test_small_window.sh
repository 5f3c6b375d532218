#!/usr/bin/env bash
# Below 80 x 24 a notice says what the window needs and how to leave; keys
# do nothing there and do not wait for the window to grow; Q and Ctrl-C
# leave, asking first about a changed card, whose question the notice
# shows and takes the answer to.
source "$(dirname "$0")/lib.sh"

resize() { tmx resize-window -t "$SESSION" -x "$1" -y "$2"; }

copy_samples
COLUMNS_ROWS="60 20" start_everdeck phone
wait_for "60 x 20."
pane | grep -qF "Ctrl-C to leave." || fail "the notice: $(pane)"
keys PageDown E x
wait_until "the keys at the notice are read" keys_read
resize 80 25
wait_for "File: C:\\PHONE.EDK"
wait_for "Q=quit"
[[ "$(pane_row 23)" == *"Card: 1 "* ]] || fail "keys at the notice acted: $(pane_row 23)"

keys E
wait_for "Line Insert On"
keys -l "Zed"
resize 70 22
wait_for "70 x 22."
keys q
wait_for "The card has changed. Save it (Y/N)?"
keys y
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
[ -f "$WORK/PHONE.BAK" ] || fail "the card was not saved"
tmx kill-session -t "$SESSION"
rm -f "$WORK/exit-code"

COLUMNS_ROWS="40 10" start_everdeck phone
wait_for "40 x 10."
keys C-c
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code after Ctrl-C $(cat "$WORK/exit-code")"
[ "$(tmx display-message -p -t "$SESSION" '#{alternate_on}')" = 0 ] || fail "alternate screen still on"
echo "ok"

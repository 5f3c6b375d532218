#!/usr/bin/env bash
# A change not saved, in the real terminal: the "Changed" mark, the save
# question on PgDn (main screen) and Ctrl-PgDn (editor), Esc keeping the
# change, Y saving it with its notice, and the key after the notice acting.
source "$(dirname "$0")/lib.sh"

copy_samples
start_everdeck phone
wait_for "File: C:\\PHONE.EDK"
keys E Down
keys -l "Q"
wait_for "Changed"
[[ "$(pane_row 22)" == "   Changed╚"* ]] || fail "the mark beside the bottom border: $(pane_row 22)"
keys C-PageDown
wait_for "The card has changed. Save it (Y/N)?"
[[ "$(pane_row 24)" == "           Esc=quit" ]] || fail "keys row: $(pane_row 24)"
keys Escape             # stays in the editor with the change
wait_for "Line Insert On"
[[ "$(pane_row 5)" == *"│Q901 Elm Street"* ]] || fail "the change stays: $(pane_row 5)"
keys Escape
wait_for "E=edit"
keys PageDown
wait_for "The card has changed. Save it (Y/N)?"
keys y
wait_for "Card saved."
[[ "$(pane_row 23)" == *"Card: 2 "* ]] || fail "PgDn went on after the save: $(pane_row 23)"
[[ "$(pane_row 22)" != *"Changed"* ]] || fail "the mark stays after the save: $(pane_row 22)"
keys PageUp             # clears the notice and acts
wait_until "the notice is cleared" bash -c "! tmux -L $SOCKET capture-pane -p -t $SESSION | grep -qF 'Card saved.'"
wait_for "Card: 1 "
[[ "$(pane_row 5)" == *"│Q901 Elm Street"* ]] || fail "the saved card: $(pane_row 5)"
keys q
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
"$BUILD_DIR/everdeck" export "$WORK/phone" | grep -qF "Q901 Elm Street" || fail "the file does not hold the change"
echo "ok"

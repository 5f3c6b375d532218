#!/usr/bin/env bash
# F8 on a generated file of 30,000 cards: the list, a jump by typing, Enter
# and Esc, as the terminal shows them.
source "$(dirname "$0")/lib.sh"

"$BUILD_DIR/make_samples" --names 30000 "$WORK"
start_everdeck names
wait_for "File: C:\\NAMES.EDK"
keys F8
wait_for "Jump to:"
[[ "$(pane_row 3)" == *"    1   Ann Aaaa" ]] || fail "first row: $(pane_row 3)"
keys -l mil
wait_for "Jump to: mil"
# Last names step by 15 through the alphabet: card 14441 is "Miku", 14442
# the first at or after "mil".
[[ "$(pane_row 3)" == *"14442   Ann Milj" ]] || fail "found row: $(pane_row 3)"
highlighted=$(pane_with_colours | sed -n 4p)
[[ "$highlighted" == *$'\e[34m\e[47m 14442   Ann Milj'* ]] || fail "highlight: $highlighted"
wait_until "a second clears the typing" bash -c "! tmux -L $SOCKET capture-pane -p -t $SESSION | grep -qF 'Jump to: mil'"
keys Enter
wait_for "Card: 14442"
[[ "$(pane_row 3)" == *"│Ann Milj "* ]] || fail "card form: $(pane_row 3)"
keys F8
wait_for "Jump to:"
keys End
wait_for "30000   Ann "
keys Escape
wait_for "E=edit"
[[ "$(pane_row 3)" == *"│Ann Milj "* ]] || fail "after Esc: $(pane_row 3)"
[[ "$(pane_row 23)" == *"Card: 14442"* ]] || fail "status after Esc: $(pane_row 23)"
keys q
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
echo "ok"

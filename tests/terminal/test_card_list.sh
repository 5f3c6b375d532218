#!/usr/bin/env bash
# F8 on a generated file of 30,000 cards: the list, a jump by typing, Enter
# and Esc, as the terminal shows them; the list fills the window at 80 x 25,
# at 80 x 24, at 132 x 43 and after each resize.
source "$(dirname "$0")/lib.sh"

export LC_ALL=C.UTF-8  # ${#line} counts characters

resize() { tmx resize-window -t "$SESSION" -x "$1" -y "$2"; }
# Every row of the pane as wide as the window; the keys on the top row, the
# card `$3` on the bottom one.
expect_filled() {
  local line rows=0
  while IFS= read -r line; do
    [ "${#line}" = "$1" ] || fail "a row of ${#line} cells at $1 x $2: $line"
    rows=$((rows + 1))
  done < <(tmx capture-pane -p -N -t "$SESSION")
  [ "$rows" = "$2" ] || fail "$rows rows at $1 x $2"
  [[ "$(pane_row 0)" == " F1=help Enter=show card F9=tag Esc=back  Jump to:"* ]] || fail "keys row: $(pane_row 0)"
  [[ "$(pane_row $(($2 - 1)))" == *" $3   Ann "* ]] || fail "bottom row at $1 x $2: $(pane_row $(($2 - 1)))"
}

"$BUILD_DIR/make_samples" --names 30000 "$WORK"
start_everdeck names
wait_for "File: C:\\NAMES.EDK"
keys F8
wait_for "Jump to:"
[[ "$(pane_row 1)" == "     1   Ann Aaaa "*"  1 High Street" ]] || fail "first row: $(pane_row 1)"
expect_filled 80 25 24
keys -l mil
wait_for "Jump to: mil"
# Last names step by 15 through the alphabet: card 14441 is "Miku", 14442
# the first at or after "mil".
[[ "$(pane_row 1)" == " 14442   Ann Milj "* ]] || fail "found row: $(pane_row 1)"
# Blue on grey (tmux leaves out the grey the keys row set already), and the
# next row back in yellow on black.
highlighted=$(pane_with_colours | sed -n 2p)
[[ "$highlighted" == $'\e[34m 14442   Ann Milj'* ]] || fail "highlight: $highlighted"
[[ "$(pane_with_colours | sed -n 3p)" == $'\e[93m\e[40m 14443'* ]] || fail "next row: $(pane_with_colours | sed -n 3p)"
wait_until "a second clears the typing" bash -c "! tmux -L $SOCKET capture-pane -p -t $SESSION | grep -qF 'Jump to: mil'"

resize 132 43
wait_until "the list at 132 x 43" bash -c "[ \$(tmux -L $SOCKET capture-pane -p -t $SESSION | wc -l) = 43 ] && tmux -L $SOCKET capture-pane -p -t $SESSION | grep -qF ' 14483   Ann '"
expect_filled 132 43 14483
[[ "$(pane_row 1)" == " 14442   Ann Milj "*"  484 High Street  Springfield" ]] || fail "the lines beside the first at 132: $(pane_row 1)"
resize 80 24
wait_until "the list at 80 x 24" bash -c "[ \$(tmux -L $SOCKET capture-pane -p -t $SESSION | wc -l) = 24 ] && tmux -L $SOCKET capture-pane -p -t $SESSION | grep -qF ' 14464   Ann '"
expect_filled 80 24 14464
resize 80 25
wait_until "the list at 80 x 25" bash -c "[ \$(tmux -L $SOCKET capture-pane -p -t $SESSION | wc -l) = 25 ] && tmux -L $SOCKET capture-pane -p -t $SESSION | grep -qF ' 14465   Ann '"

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
tmx kill-session -t "$SESSION"
rm -f "$WORK/exit-code"

# Opened in a window of 80 x 24, the list takes its 24 rows.
COLUMNS_ROWS="80 24" start_everdeck names
wait_for "File: C:\\NAMES.EDK"
keys F8
wait_for "Jump to:"
expect_filled 80 24 23
keys Escape
wait_for "E=edit"
keys q
wait_for_exit
echo "ok"

#!/usr/bin/env bash
# A window of 80 x 24 shows 24 of the screen's 25 rows: the blank one is
# left out, and where all 25 are in use (the sixteen-line sample, a card of
# 19 lines) the prompt, the questions and the cursor stay in view.
source "$(dirname "$0")/lib.sh"

export LC_ALL=C.UTF-8

resize() { tmx resize-window -t "$SESSION" -x "$1" -y "$2"; }
# The pane must be the 80 x 25 pane $1 without its first (or last) row.
without_first_row() { pane_is "$(tail -n 24 <<<"$1")"; }
without_last_row() { pane_is "$(head -n 24 <<<"$1")"; }

copy_samples

# The sample Name file uses every row: the prompt row (0) is blank on the
# main screen, so the view starts at the message row and keeps the keys.
start_everdeck phone
wait_for "File: C:\\PHONE.EDK"
wait_for "Q=quit"
at25=$(pane)
resize 80 24
wait_until "rows 1 to 24 at 80 x 24" without_first_row "$at25"
keys S
wait_for "Find:"
[[ "$(pane_row 0)" == *"Find:"* ]] || fail "the search prompt is not on top: $(pane_row 0)"
[ "$(cursor | cut -d' ' -f1,3)" = "1 0" ] || fail "the cursor is not on the prompt: $(cursor)"
keys Escape
wait_until "the keys row again" without_first_row "$at25"
keys q
wait_for_exit
tmx kill-session -t "$SESSION"
rm -f "$WORK/exit-code"

# A smaller card leaves rows 0 and 24 blank: the screen shows from its top.
start_everdeck books
wait_for "File: C:\\BOOKS.EDK"
wait_for "Q=quit"
at25=$(pane)
resize 80 24
wait_until "rows 0 to 23 at 80 x 24" without_last_row "$at25"
keys q
wait_for_exit
tmx kill-session -t "$SESSION"
rm -f "$WORK/exit-code"

# A card of 19 lines, made by import (one line a column), at 80 x 24 from
# the start: the go-to prompt and the save question on row 0 and the
# cursor on the card's last line, each in view.
columns=$(seq -s, 1 19 | sed 's/[0-9]\+/L&/g')
printf '%s\r\n%s\r\n' "$columns" "$(seq -s, 1 19 | sed 's/[0-9]\+/line & of a tall card/g')" >"$WORK/tall.csv"
(cd "$WORK" && "$EVERDECK" import TALL tall.csv) || fail "import: status $?"
COLUMNS_ROWS="80 24" start_everdeck tall
wait_for "File: C:\\TALL.EDK"
wait_for "Q=quit"
[[ "$(pane_row 1)" == *"╔"* ]] || fail "the top border is not on the second row: $(pane_row 1)"
keys F6
wait_for "Go to card number:"
[[ "$(pane_row 0)" == *"Go to card number:"* ]] || fail "the go-to prompt: $(pane_row 0)"
[ "$(cursor | cut -d' ' -f1,3)" = "1 0" ] || fail "the cursor is not on the prompt: $(cursor)"
keys Escape
wait_for "Q=quit"
keys E
wait_for "Line Insert On"
for _ in $(seq 18); do keys Down; done
keys -l "x"
wait_for "xline 19 of a tall car"
[ "$(cursor | cut -d' ' -f1,3)" = "1 20" ] || fail "the cursor is not on the last card line: $(cursor)"
[[ "$(pane_row 23)" == *"Line Insert On"* ]] || fail "the editor's keys: $(pane_row 23)"
keys C-PageDown
wait_for "The card has changed. Save it (Y/N)?"
[[ "$(pane_row 0)" == *"The card has changed. Save it (Y/N)?"* ]] || fail "the question: $(pane_row 0)"
keys Escape
wait_for "Line Insert On"
[ "$(cursor | cut -d' ' -f1,3)" = "1 20" ] || fail "the cursor is not back on the card line: $(cursor)"
keys Escape
wait_for "E=edit"
keys q
wait_for "The card has changed. Save it (Y/N)?"
keys n
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
echo "ok"

#!/usr/bin/env bash
# The title box in its colours, the no-file screen, and Q leaving with the
# terminal as it was; a key during the title box ends it at once and is
# not passed on.
source "$(dirname "$0")/lib.sh"

start_everdeck
wait_for "Everdeck"
row=$(pane_row 7)
[[ "$row" == *"║          Version 1.88          ║"* ]] || fail "version row: $row"
[[ "$(pane_row 4)" == *"╔════════════════════════════════╗"* ]] || fail "title top border"
# White on red: tmux carries colours over from earlier cells, so every
# foreground set up to the version row must be bright white (97), and that
# row must be on red (41).
codes=$(pane_with_colours | head -n 8 | grep -o $'\e\\[[0-9;]*m' | tr -d '\033[m' | tr ';' '\n')
foregrounds=$(grep -E '^(3[0-9]|9[0-7])$' <<<"$codes" | sort -u | tr '\n' ' ')
[ "$foregrounds" = "97 " ] || fail "title foregrounds: $foregrounds"
pane_with_colours | sed -n 8p | grep -q $'\e\\[41m' || fail "title background"

wait_for "Enter file name:"
keys Escape
wait_for "No file present."
wait_for "F3=load or create a file"
keys q
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
# Back on the normal screen with the cursor shown.
[ "$(tmx display-message -p -t "$SESSION" '#{alternate_on}')" = 0 ] || fail "alternate screen still on"
[ "$(tmx display-message -p -t "$SESSION" '#{cursor_flag}')" = 1 ] || fail "cursor still hidden"
tmx kill-session -t "$SESSION"
rm -f "$WORK/exit-code"

start_everdeck
wait_for "Version 1.88"
keys x
wait_for_within 1.5 "Enter file name:"
[[ "$(pane_row 0)" != *x* ]] || fail "the key reached the name prompt: $(pane_row 0)"
keys Escape
wait_for "No file present."
keys q
wait_for_exit
echo "ok"

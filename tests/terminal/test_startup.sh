#!/usr/bin/env bash
# The title box in its colours, the no-file screen, and Q leaving with the
# terminal as it was.
source "$(dirname "$0")/lib.sh"

start_everdeck
wait_for "Everdeck"
row=$(pane_row 7)
[[ "$row" == *"║          Version 1.88          ║"* ]] || fail "version row: $row"
[[ "$(pane_row 4)" == *"╔════════════════════════════════╗"* ]] || fail "title top border"
# White on red: bright white foreground (97) on red background (41).
pane_with_colours | sed -n 7p | grep -q $'\e\\[[0-9;]*97[0-9;]*m\\|\e\\[[0-9;]*41[0-9;]*m' \
  || fail "title colours: $(pane_with_colours | sed -n 7p | cat -v)"

wait_for "No file present."
keys Escape 2>/dev/null || true
wait_for "F3=load or create a file"
keys q
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
# Back on the normal screen with the cursor shown.
[ "$(tmx display-message -p -t "$SESSION" '#{alternate_on}')" = 0 ] || fail "alternate screen still on"
[ "$(tmx display-message -p -t "$SESSION" '#{cursor_flag}')" = 1 ] || fail "cursor still hidden"
echo "ok"

#!/usr/bin/env bash
# A key that changes nothing on the screen sends nothing to the terminal;
# the next one that does is drawn at once.
source "$(dirname "$0")/lib.sh"

copy_samples
start_everdeck phone
wait_for "File: C:\\PHONE.EDK"
sent="$WORK/sent"
tmx pipe-pane -o -t "$SESSION" "cat > $(printf '%q' "$sent")"
keys z z z   # no command: the main screen draws the same cells again
wait_until "the keys are read" keys_read
nothing_sent() { [ ! -s "$sent" ]; }
stays_true 0.3 "an unchanged screen sends nothing" nothing_sent
keys PageDown
wait_for "Card: 2"
wait_until "the frame reaches the pipe" test -s "$sent"
tmx pipe-pane -t "$SESSION"
keys q
wait_for_exit
echo "ok"

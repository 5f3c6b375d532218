#!/usr/bin/env bash
# A fatal error shows its message as before, then gives the terminal back,
# writes "everdeck: MESSAGE" to standard error and exits with the status of
# its kind; a normal end leaves standard error empty and exits 0.
source "$(dirname "$0")/lib.sh"

# Starts everdeck in $WORK with standard error kept in $WORK/err.
start_keeping_stderr() {
  tmx -f /dev/null new-session -d -s "$SESSION" -x 80 -y 25 \
    "cd $(printf '%q' "$WORK") && TERM=xterm-256color $(printf '%q' "$EVERDECK") $* 2>err; echo \$? > exit-code; sleep 30"
  tmx set-option -t "$SESSION" status off >/dev/null
}

printf 'not a card file' > "$WORK/BAD.EDK"
start_keeping_stderr bad
wait_for "Cannot read data file: Aborting program!"
keys x
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 3 ] || fail "exit status $(cat "$WORK/exit-code")"
[ "$(cat "$WORK/err")" = "everdeck: Cannot read data file" ] || fail "stderr: $(cat "$WORK/err")"
pane | grep -q "Aborting program" && fail "the program's screen is still shown"

tmx kill-server
rm -f "$WORK/exit-code"
copy_samples
start_keeping_stderr phone
wait_for "File: C:\\PHONE.EDK"
keys q
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit status $(cat "$WORK/exit-code") after q"
[ -s "$WORK/err" ] && fail "stderr after q: $(cat "$WORK/err")"
echo "ok"

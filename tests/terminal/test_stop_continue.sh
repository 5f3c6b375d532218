#!/usr/bin/env bash
# Stops and continues from outside, with everdeck a job of an interactive
# bash: STOP, CONT, then fg; TSTP, then fg; TSTP, bg, then fg. Each time it
# must come back in raw mode with the screen redrawn, and never stop itself;
# while it is stopped the terminal reports no mouse to the shell.
source "$(dirname "$0")/lib.sh"

copy_samples
start_shell
shell_command "./everdeck phone"
wait_for_everdeck
wait_for "File: C:\\PHONE.EDK"
card_one=$(pane)
terminal_is_raw || fail "the terminal is not in raw mode at start"
mouse_reported || fail "the mouse is not reported at start"

# The whole screen as it was, keys that reach the program (a cooked
# terminal would echo them), and the program in front.
expect_resumed() {
  wait_until "the screen is redrawn ($1)" pane_is "$card_one"
  terminal_is_raw || fail "the terminal is not in raw mode ($1)"
  keys PageDown
  wait_for "Card: 2"
  keys PageUp
  wait_until "card 1 is back ($1)" pane_is "$card_one"
  everdeck_in_front || fail "not running in front ($1): $(process_state)"
  mouse_reported || fail "the mouse is not reported again ($1)"
}

expect_stopped_behind_the_shell() {
  wait_until "everdeck is stopped ($1)" everdeck_stopped
  wait_until "the shell has the terminal ($1)" shell_in_front
  wait_until "the mouse is released ($1)" mouse_released
}

# SIGSTOP cannot be caught: the shell prints on the program's screen, and
# the continue reaches it in the background.
kill -STOP "$PID"
expect_stopped_behind_the_shell "STOP"
kill -CONT "$PID"
wait_until "everdeck runs behind the shell" everdeck_running_behind
shell_command fg
expect_resumed "STOP, CONT, fg"

kill -TSTP "$PID"
expect_stopped_behind_the_shell "TSTP"
terminal_is_cooked || fail "a stop did not give the terminal back"
[ "$(tmx display-message -p -t "$SESSION" '#{alternate_on}')" = 0 ] || fail "the alternate screen stayed on"
shell_command fg
expect_resumed "TSTP, fg"

kill -TSTP "$PID"
expect_stopped_behind_the_shell "TSTP before bg"
shell_command bg
wait_until "everdeck runs in the background" everdeck_running_behind
stays_true 0.3 "it runs on in the background, not stopping itself" everdeck_running_behind
shell_command fg
expect_resumed "TSTP, bg, fg"

keys q
wait_until "everdeck has ended" everdeck_ended
wait_until "the shell is back" shell_in_front
terminal_is_cooked || fail "the terminal was not put back"
echo "ok"

#!/usr/bin/env bash
# Started with & from an interactive bash, everdeck leaves the terminal to
# the shell and keeps running until fg hands it over; then it draws its
# screen in raw mode, and on leaving puts back the shell's settings.
source "$(dirname "$0")/lib.sh"

copy_samples
start_shell
shell_command "./everdeck phone &"
wait_for_everdeck
wait_until "everdeck runs in the background" everdeck_running_behind
stays_true 0.3 "it runs on in the background" everdeck_running_behind
[ "$(tmx display-message -p -t "$SESSION" '#{alternate_on}')" = 0 ] || fail "it took the screen from the background"
shell_command fg
wait_for "File: C:\\PHONE.EDK"
[[ "$(pane)" != *'$ '* ]] || fail "the screen was not drawn in full"
terminal_is_raw || fail "the terminal is not in raw mode"
keys PageDown
wait_for "Card: 2"
everdeck_in_front || fail "not running in front: $(process_state)"
keys q
wait_until "everdeck has ended" everdeck_ended
wait_until "the shell is back" shell_in_front
terminal_is_cooked || fail "the terminal was not put back"
echo "ok"

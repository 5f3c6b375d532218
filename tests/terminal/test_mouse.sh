#!/usr/bin/env bash
# The mouse, as the terminal reports it: the wheel pages the cards on the
# form, a click on the keys row acts as its key; in the list a click
# highlights, a double click shows the card, the wheel scrolls. The reports
# are on only while the program has the terminal (not in the command
# shell, not after it ends), and --no-mouse or EVERDECK_MOUSE=off leave
# them off.
source "$(dirname "$0")/lib.sh"

copy_samples
EVERDECK_ENV="COMSPEC=/bin/sh" start_everdeck phone
wait_for "File: C:\\PHONE.EDK"
wait_until "the mouse is reported" mouse_reported
wheel_down 40 10
wait_for "Card: 2 "
click 40 24            # PgDn=next card
wait_for "Card: 3 "
wheel_up 40 10
wait_for "Card: 2 "

keys F8
wait_for "Jump to:"
[[ "$(pane_row 1)" == "  2 "* ]] || fail "the list opens at card 2: $(pane_row 1)"
click 30 5
wait_until "card 6 highlighted" bash -c "tmux -L $SOCKET capture-pane -p -e -t $SESSION | sed -n 6p | grep -qF $'\e[34m\e[47m  6 '"
wheel_down 30 5
wait_until "three rows on" bash -c "tmux -L $SOCKET capture-pane -p -t $SESSION | sed -n 2p | grep -q '^  5 '"
click 30 5
click 30 5             # card 9, shown by the double click
wait_for "Card: 9 "
[ "$(tmx display-message -p -t "$SESSION" '#{alternate_on}')" = 1 ] || fail "not on the program's screen"

keys M-x               # the command shell has the terminal: no reports
wait_until "the mouse is released in the shell" mouse_released
keys -l "exit"
keys Enter
wait_for "E=edit"
wait_until "the mouse is reported again" mouse_reported
click 72 24            # Q=quit
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
mouse_released || fail "the mouse is still reported after the end"
tmx kill-session -t "$SESSION"
rm -f "$WORK/exit-code"

for way in "--no-mouse" "EVERDECK_MOUSE=off"; do
  if [ "$way" = --no-mouse ]; then
    EVERDECK_ENV="" start_everdeck --no-mouse phone
  else
    EVERDECK_ENV="$way" start_everdeck phone
  fi
  wait_for "File: C:\\PHONE.EDK"
  keys PageDown          # past a key wait, where the reports would be on
  wait_for "Card: 2 "
  mouse_released || fail "the mouse is reported with $way"
  keys q
  wait_for_exit
  tmx kill-session -t "$SESSION"
  rm -f "$WORK/exit-code"
done
echo "ok"

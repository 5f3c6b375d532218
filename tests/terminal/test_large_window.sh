#!/usr/bin/env bash
# In a window larger than 80 x 25 the screen is drawn centred, every other
# cell a blank on black, and a resize redraws it: the pane must then hold
# what it held at 80 x 25, shifted by the margin, and keys must keep
# drawing there (cells and the cursor).
source "$(dirname "$0")/lib.sh"

export LC_ALL=C.UTF-8  # ${#line} counts characters

# The 80 x 25 pane text $1 as a terminal of $2 x $3 must show it.
centred() {
  local left=$(( ($2 - 80) / 2 )) top=$(( ($3 - 25) / 2 )) margin line row
  margin=$(printf '%*s' "$left" '')
  for ((row = 0; row < top; ++row)); do echo; done
  while IFS= read -r line; do
    if [ -n "$line" ]; then echo "$margin$line"; else echo; fi
  done <<<"$1"
  for ((row = top + 25; row < $3; ++row)); do echo; done
}

# Every cell of the pane has been written, none in the terminal's own
# colours, and the top left one is a blank on black.
expect_painted_margin() {
  local line
  while IFS= read -r line; do
    [ "${#line}" = "$1" ] || fail "a row of ${#line} cells written at $1 x $2"
  done < <(tmx capture-pane -p -N -t "$SESSION")
  [[ "$(pane_with_colours)" != *$'\e['[34]9m* ]] || fail "cells in the terminal's own colours at $1 x $2"
  [[ "$(pane_with_colours | head -n 1)" == $'\e[37m\e[40m' ]] || fail "top margin row: $(pane_with_colours | head -n 1 | cat -v)"
}

copy_samples
start_everdeck phone
wait_for "File: C:\\PHONE.EDK"
card_one=$(pane)
keys PageDown
wait_for "Card: 2"
card_two=$(pane)
keys E
wait_for "Line Insert On"
editor=$(pane)
read -r shown column row <<<"$(cursor)"
[ "$shown" = 1 ] || fail "no cursor in the editor"
keys Escape
wait_for "E=edit"
keys PageUp
wait_until "card 1 at 80 x 25" pane_is "$card_one"

for size in "100 30" "132 43"; do
  read -r columns rows <<<"$size"
  tmx resize-window -t "$SESSION" -x "$columns" -y "$rows"
  wait_until "card 1 is centred at $size" pane_is "$(centred "$card_one" $columns $rows)"
  expect_painted_margin $columns $rows
  keys PageDown
  wait_until "card 2 is centred at $size" pane_is "$(centred "$card_two" $columns $rows)"
  keys E
  wait_until "the editor is centred at $size" pane_is "$(centred "$editor" $columns $rows)"
  expected_cursor="1 $((column + (columns - 80) / 2)) $((row + (rows - 25) / 2))"
  [ "$(cursor)" = "$expected_cursor" ] || fail "cursor at $(cursor), not $expected_cursor"
  keys Escape
  wait_for "E=edit"
  keys PageUp
  wait_until "card 1 again at $size" pane_is "$(centred "$card_one" $columns $rows)"
done

tmx resize-window -t "$SESSION" -x 80 -y 25
wait_until "card 1 at 80 x 25 again" pane_is "$card_one"
keys q
wait_for_exit
echo "ok"

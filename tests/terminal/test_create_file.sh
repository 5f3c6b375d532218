#!/usr/bin/env bash
# Creates a card file from scratch with an outline of its own, saves a card
# into it, quits, and checks the file's bytes.
source "$(dirname "$0")/lib.sh"

start_everdeck
wait_for "Enter file name:"
keys -l "recipes"
keys Enter
wait_for "C:\\RECIPES.EDK does not exist. Create a new file (Y/N)?"
keys y
wait_for "File type:"
keys m
wait_for "File type is M (Modified Subject Alphabetization)."
keys C-y
keys -l "Dish"
# Four rows of 30 columns, the divider on row 4 kept: 3 text lines.
for _ in $(seq 15); do keys F9; done
for _ in $(seq 20); do keys F7; done
keys F2
wait_for "File: C:\\RECIPES.EDK"
[[ "$(pane)" == *"Type: M-Subj."* ]] || fail "file type on the status row"
keys e
wait_for "Line Insert On"
keys -l "Apple pie"
keys F2
wait_for "Card: 1"
keys Escape
wait_for "E=edit"
keys q
wait_for_exit

file="$WORK/RECIPES.EDK"
[ -f "$file" ] || fail "RECIPES.EDK was not written"
size=$(stat -c %s "$file")
# 3 lines of 31 bytes: a 93-byte record after a 510-byte header.
[ "$size" = $((510 + 93)) ] || fail "file size $size"
header=$(od -An -tx1 -N4 "$file" | tr -d ' \n')
[ "$header" = "535d0001" ] || fail "header start $header"
[ "$(od -An -tx1 -j 494 -N4 "$file" | tr -d ' \n')" = "19360306" ] || fail "position bytes"
[ "$(dd if="$file" bs=1 skip=510 count=9 2>/dev/null)" = "Apple pie" ] || fail "card text"
[ ! -e "$WORK/RECIPES.BAK" ] || fail "the header-only backup was left behind"
echo "ok"

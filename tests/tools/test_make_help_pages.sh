#!/usr/bin/env bash
# The help page tool refuses a page that would not fit the help box, names
# the line, and writes nothing; a page that fits comes out padded.
#   $1 = the make_help_pages binary
set -euo pipefail

TOOL=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# refuses NAME EXPECTED-MESSAGE: the page text comes on standard input.
refuses() {
  cat >"$WORK/$1.txt"
  if "$TOOL" "$WORK/$1.txt" "$WORK/$1.inc" 2>"$WORK/$1.err"; then fail "$1: accepted"; fi
  grep -qF -- "$2" "$WORK/$1.err" || fail "$1: said $(cat "$WORK/$1.err")"
  [ ! -e "$WORK/$1.inc" ] || fail "$1: wrote an output"
}

wide=$(printf '%047d' 0)
refuses wide "wide.txt:3: the line is 47 cells wide; the box holds 46" <<EOF2
@pages Pages
@page Title
$wide
EOF2

refuses long "long.txt:18: the page \"Title\" has 16 lines; the box holds 15" < <(
  printf '@pages Pages\n@page Title\n'
  for i in $(seq 16); do echo "line $i"; done)

refuses glyph "glyph.txt:3: character 8 has no code page 437 form" <<'EOF2'
@pages Pages
@page Title
 Costs €5.
EOF2

refuses tab "tab.txt:3: character 1 has no code page 437 form" < <(printf '@pages Pages\n@page Title\n\tindented\n')

refuses block "block.txt:3: no block Shared is defined above" <<'EOF2'
@pages Pages
@page Title
@insert Shared
EOF2

# A shared block, an arrow, quotes, and a line exactly as wide as the box.
cat >"$WORK/fits.txt" <<'EOF2'
@define Shared
 Press ↑ and "\".
@end
@pages Pages
@page Title
@insert Shared
0000000000000000000000000000000000000000000000
EOF2
"$TOOL" "$WORK/fits.txt" "$WORK/fits.inc" || fail "fits: refused"
grep -qF '" Press \030 and \"\\\".                             ",' "$WORK/fits.inc" || fail "fits: $(cat "$WORK/fits.inc")"
grep -qF '"0000000000000000000000000000000000000000000000",' "$WORK/fits.inc" || fail "fits: the full line"
[ "$(grep -c '^        "' "$WORK/fits.inc")" = 15 ] || fail "fits: not 15 lines"
echo "ok"

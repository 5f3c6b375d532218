#!/usr/bin/env bash
# No message on standard error carries a control byte or broken UTF-8 of a
# name or a value, whatever the command line and the input hold: each
# comes out escaped, and only the final line end is a control byte.
#   $1 = the everdeck binary, $2 = the source directory.
source "$(dirname "$0")/lib.sh"

# The bytes of standard error hold no C0 or DEL byte but line ends, no
# C1 character, and are well-formed UTF-8.
check_clean() {
  local what=$1
  [ -s err ] || fail "$what: nothing on standard error"
  if LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' err; then fail "$what: a control byte: $(od -c err | head -5)"; fi
  if LC_ALL=C grep -qP '\xc2[\x80-\x9f]' err; then fail "$what: a C1 character"; fi
  iconv -f UTF-8 -t UTF-8 err >/dev/null 2>&1 || fail "$what: not UTF-8: $(od -c err | head -5)"
}

names=($'esc\e]0;PWN\a' $'cr\rlf\nx' $'del\x7f' $'c1\xc2\x9b2J' $'bad\xe9\xff')
for name in "${names[@]}"; do
  "$EVERDECK" export "$name" >out 2>err && fail "export of a missing file succeeded"
  check_clean "export $(printf %q "$name")"
  "$EVERDECK" import cards "$name" >out 2>err && fail "import of a missing input succeeded"
  check_clean "import $(printf %q "$name")"
  "$EVERDECK" export cards "--format=$name" >out 2>err && fail "a bad option value was taken"
  check_clean "usage $(printf %q "$name")"
  "$EVERDECK" "--$name" >out 2>err && fail "an unknown option was taken"
  check_clean "option $(printf %q "$name")"
done

# A value of an input names the bad character it holds.
printf 'Name\r\nA\x1b[2Jb\r\n' >bad.csv
"$EVERDECK" import cards bad.csv >out 2>err && fail "a control character was imported"
check_clean "import of a control character"
grep -q 'U+001B' err || fail "the message does not show the character: $(cat err)"

# A fatal error of a command: a card file that is no card file.
printf 'not a card file' >BROKEN.EDK
"$EVERDECK" export broken >out 2>err && fail "a broken card file was exported"
check_clean "fatal error"
echo "messages: all checks passed"

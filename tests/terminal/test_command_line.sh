#!/usr/bin/env bash
# The options: -h and -V beside --help and --version, an unknown option
# refused with a usage on standard error and status 2, and "--" ending the
# options so that a card file named with a leading "-" opens, and is created.
source "$(dirname "$0")/lib.sh"

# Runs everdeck off the terminal; sets status, out and err.
run_plain() {
  status=0
  "$EVERDECK" "$@" </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
  out=$(cat "$WORK/out")
  err=$(cat "$WORK/err")
}

for short_and_long in "-h --help" "-V --version"; do
  read -r short long <<<"$short_and_long"
  run_plain "$long"
  long_out=$out
  [ "$status" = 0 ] && [ -z "$err" ] || fail "$long: status $status, stderr: $err"
  run_plain "$short"
  [ "$status" = 0 ] && [ -z "$err" ] || fail "$short: status $status, stderr: $err"
  [ "$out" = "$long_out" ] || fail "$short does not print what $long prints"
done
run_plain --help
[[ "$out" == "Usage: everdeck [--no-mouse] [--] [NAME] [/M]"* ]] || fail "--help starts: ${out%%$'\n'*}"
run_plain -V
[[ "$out" =~ ^everdeck\ [0-9]+\.[0-9]+$ ]] || fail "-V says: $out"

# Unknown options, also after a name or /M; "-" alone is one too.
for arguments in "--bogus" "-x" "phone -M" "/M --keys=1" "-"; do
  read -r -a words <<<"$arguments"
  run_plain "${words[@]}"
  unknown=${words[${#words[@]}-1]}
  [ "$status" = 2 ] || fail "everdeck $arguments: status $status"
  [ -z "$out" ] || fail "everdeck $arguments wrote to standard output: $out"
  [[ "$err" == "everdeck: unknown option '$unknown'"$'\n'"Usage: everdeck "* ]] || fail "everdeck $arguments: $err"
done

end_session() {
  tmx kill-session -t "$SESSION"
  rm -f "$WORK/exit-code"
}

# After "--" a leading "-" is a name, and /M still counts.
copy_samples
cp "$WORK/PHONE.EDK" "$WORK/-PHONE.EDK"
start_everdeck -- -phone /M
wait_for "File: C:\\-PHONE.EDK"
[[ "$(pane_row 23)" == *"Card: 1"*"Type: Name"* ]] || fail "status row: $(pane_row 23)"
keys q
wait_for_exit
[ "$(cat "$WORK/exit-code")" = 0 ] || fail "exit code $(cat "$WORK/exit-code")"
end_session

# Even an option's spelling is a name after "--": creates --HELP.EDK.
start_everdeck -- --help
wait_for "C:\\--HELP.EDK does not exist. Create a new file (Y/N)?"
keys y
wait_for "File type:"
keys b
wait_for "File type is B (Basic - No sorting)."
keys F2
wait_for "File: C:\\--HELP.EDK"
keys q
wait_for_exit
[ -f "$WORK/--HELP.EDK" ] || fail "--HELP.EDK was not created"
echo "ok"

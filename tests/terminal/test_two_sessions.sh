#!/usr/bin/env bash
# One session per card file: a second Everdeck is refused the file the
# first one has loaded, and can load it once the first has quit or has
# been killed with SIGKILL (the claim never outlives its process).
source "$(dirname "$0")/lib.sh"

# Starts everdeck on PHONE in its own tmux session; its pid goes to WORK/pid.NAME.
start_named() {
  local name=$1
  tmx -f /dev/null new-session -d -s "$name" -x 80 -y 25 \
    "cd $(printf '%q' "$WORK") && echo \$\$ > pid.$name && TERM=xterm-256color exec $(printf '%q' "$EVERDECK") phone"
  tmx set-option -t "$name" status off >/dev/null
}
pane_of() { tmx capture-pane -p -t "$1"; }
wait_in() {
  for _ in $(seq 100); do
    pane_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  echo "--- $1 ---" >&2
  pane_of "$1" >&2
  fail "timed out waiting in $1 for: $2"
}

copy_samples
start_named first
wait_in first "File: C:\\PHONE.EDK"
start_named second
wait_in second "C:\\PHONE.EDK is open in another Everdeck."
tmx send-keys -t second x
wait_in second "Enter file name:"

tmx send-keys -t first q
for _ in $(seq 100); do tmx has-session -t first 2>/dev/null || break; sleep 0.1; done
tmx send-keys -t second -l phone
tmx send-keys -t second Enter
wait_in second "File: C:\\PHONE.EDK"

# The second now holds the file; killed outright, it leaves no claim behind.
kill -9 "$(cat "$WORK/pid.second")"
start_named third
wait_in third "File: C:\\PHONE.EDK"
echo "ok"

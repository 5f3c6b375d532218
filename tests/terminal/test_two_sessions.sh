#!/usr/bin/env bash
# One session per card file: a second Everdeck is refused the file the
# first one has loaded, and can load it once the first has quit or has
# been killed with SIGKILL (the claim never outlives its process).
source "$(dirname "$0")/lib.sh"

copy_samples
start_named first phone
wait_in first "File: C:\\PHONE.EDK"
start_named second phone
wait_in second "C:\\PHONE.EDK is open in another Everdeck."
tmx send-keys -t second x
wait_in second "Enter file name:"

tmx send-keys -t first q
wait_until "the first session ends" session_ended first
tmx send-keys -t second -l phone
tmx send-keys -t second Enter
wait_in second "File: C:\\PHONE.EDK"

# The second now holds the file; killed outright, it leaves no claim behind.
kill -9 "$(cat "$WORK/pid.second")"
start_named third phone
wait_in third "File: C:\\PHONE.EDK"
echo "ok"
